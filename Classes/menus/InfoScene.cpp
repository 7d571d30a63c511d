// InfoScene: the page, its buttons and its links.
#include "InfoScene.h"

#include <utility>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/Sound.h"
#include "Classes/menus/WebViewScreen.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextLabel.h"

InfoScene* InfoScene::sInstance = nullptr;

namespace {
constexpr const char* kFile = "InfoScene.cpp";
constexpr const char* kFunction = "bindMember";

// The social network's page roots that lead to the maker's own page there instead.
std::vector<std::string> socialRoots() {
  return {"https://www.facebook.com", "http://www.facebook.com", "https://m.facebook.com",
          "http://m.facebook.com"};
}
}  // namespace

InfoScene* InfoScene::create() {
  return engine::createAutoreleased<InfoScene>();
}

InfoScene::~InfoScene() {
  if (sInstance == this) sInstance = nullptr;
}

engine::Scene* InfoScene::createScene(bool pushed) {
  InfoScene* layer = create();
  if (layer == nullptr) return nullptr;
  layer->pushed = pushed;
  engine::Scene* scene = MyHelpers::createSceneWithCcbi("Info.ccbi", layer);
  if (scene == nullptr) return nullptr;
  MyHelpers::localizeStringAndFont(scene);
  MyHelpers::adjustLabelPosition(scene);
  scene->addChild(layer);
  layer->onLoad();
  return scene;
}

void InfoScene::onLoad() {
  sInstance = this;
  webscreen::growOverBanner(webParent);
  if (versionLabel != nullptr) versionLabel->setText("Ver. " + MyOSService::getAppVersion());
  if (loading != nullptr) LoadingScene::anime(loading);
  const engine::Vec2 origin = webscreen::worldOrigin(webParent);
  const engine::Size size = webParent ? webParent->getBoundingBox().size : engine::Size();
  const std::string address =
      engine::Device::languageCode() == "ja" ? Constant::INFO_URL_JA : Constant::INFO_URL_US;
  weblinks::Context context{webscreen::ownRoots(), address, {}, socialRoots()};
  mViewState = std::make_shared<weblinks::ViewState>(std::move(context));
  InfoScene* self = this;
  webViewId = webscreen::openView(
      address, origin, size, mViewState, &weblinks::decideInfoLink, [self] { return sInstance == self; },
      [self](const weblinks::Decision& decision) { self->perform(decision); },
      [self] { self->hideSpinner(); });
  sendScreenAnalyze();
  webscreen::tileBackground(backgroundParent);
}

void InfoScene::hideSpinner() {
  if (loading != nullptr) {
    loading->stopAllActions();
    loading->setVisible(false);
  }
  if (loadingBack != nullptr) loadingBack->setVisible(false);
}

void InfoScene::onExit() {
  MyBaseScene::onExit();
  if (sInstance == this) sInstance = nullptr;
  webscreen::closeView(webViewId);
  webViewId = 0;
}

void InfoScene::onBackKey() {
  onClickClose();
}

void InfoScene::createAd() {
  webscreen::placeBanner(adParent);
}

void InfoScene::onClickClose() {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  if (sInstance == this) sInstance = nullptr;
  if (pushed) {
    engine::Runtime::instance().popScene();
    return;
  }
  MyHelpers::replaceScene(PlayScene::createScene());
}

void InfoScene::onClickAppStore() {
  MyOSService::openURL(Constant::APPSTORE_ACCOUNT_URL);
}

void InfoScene::onClickWebSite() {
  MyOSService::openURL(Constant::WEB_SITE_URL);
}

void InfoScene::onClickLogo() {
  MyOSService::openURL(Constant::APPSTORE_URL);
}

void InfoScene::onClickReview() {
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  MyOSService::showSupportReviewAlert(Constant::APPSTORE_URL);
}

void InfoScene::menuCloseCallback() {
  engine::Runtime::instance().popScene();
}

void InfoScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(analyticsScreenName());
}

std::string InfoScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_INFO;
}

void InfoScene::perform(const weblinks::Decision& decision) {
  using weblinks::Command;
  switch (decision.command) {
    case Command::SupportMail:
      Sound::getInstance()->playSE(Constant::SE::OK_L);
      MyOSService::openSupportMail();
      return;
    case Command::OpenSocialPage:
      if (!MyOSService::openURL(Constant::ZEV_APP_FACEBOOK_URL)) MyOSService::openURL(decision.argument);
      return;
    case Command::OpenOutside:
      MyOSService::openURL(decision.argument);
      return;
    case Command::None:
    case Command::Close:
    case Command::Tutorial:
    case Command::PlayDemo:
    case Command::Review:
    case Command::Backup:
    case Command::CampaignDownload:
      return;
  }
}

engine::ControlHandler InfoScene::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this) return {};
  using Click = void (InfoScene::*)();
  static const std::pair<const char*, Click> kButtons[] = {{"onClickClose", &InfoScene::onClickClose},
                                                           {"onClickAppStore", &InfoScene::onClickAppStore},
                                                           {"onClickWebSite", &InfoScene::onClickWebSite},
                                                           {"onClickLogo", &InfoScene::onClickLogo},
                                                           {"onClickReview", &InfoScene::onClickReview}};
  for (const auto& [handler, click] : kButtons) {
    if (name == handler)
      return [this, click = click](engine::Object*, engine::ButtonEvent) { (this->*click)(); };
  }
  return {};
}

bool InfoScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  if (name == "versionLabel") return engine::bindTyped(node, versionLabel, kFile, kFunction, __LINE__);
  if (name == "webParent") return engine::bindTyped(node, webParent, kFile, kFunction, __LINE__);
  if (name == "adParent") return engine::bindTyped(node, adParent, kFile, kFunction, __LINE__);
  if (name == "backgroundParent")
    return engine::bindTyped(node, backgroundParent, kFile, kFunction, __LINE__);
  if (name == "loading") return engine::bindTyped(node, loading, kFile, kFunction, __LINE__);
  if (name == "loadingBack") return engine::bindTyped(node, loadingBack, kFile, kFunction, __LINE__);
  return false;
}
