// CampaignScene: the screen, its page and what the page's links do.
#include "CampaignScene.h"

#include <utility>

#include "Classes/foundation/AdService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/Sound.h"
#include "Classes/menus/WebViewScreen.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

CampaignScene* CampaignScene::sInstance = nullptr;

namespace {
constexpr const char* kFile = "CampaignScene.cpp";
constexpr const char* kFunction = "bindMember";
}  // namespace

CampaignScene* CampaignScene::create() {
  return engine::createAutoreleased<CampaignScene>();
}

CampaignScene::~CampaignScene() {
  if (sInstance == this) sInstance = nullptr;
}

engine::Scene* CampaignScene::createScene() {
  CampaignScene* layer = create();
  if (layer == nullptr) return nullptr;
  layer->url = webscreen::withLanguage(Constant::CAMPAIGN::TOP) +
               MyHelpers::formatString("?dummy=%lf", MyHelpers::getCurrentTime());
  engine::Scene* scene = MyHelpers::createSceneWithCcbi("Campaign.ccbi", layer);
  if (scene == nullptr) return nullptr;
  MyHelpers::localizeStringAndFont(scene);
  MyHelpers::adjustLabelPosition(scene);
  scene->addChild(layer);
  layer->onLoad();
  return scene;
}

void CampaignScene::onLoad() {
  sInstance = this;
  const engine::Vec2 origin = webscreen::worldOrigin(webParent);
  const engine::Size size = webParent ? webParent->getContentSize() : engine::Size();
  if (loading != nullptr) LoadingScene::anime(loading);
  weblinks::Context context{webscreen::ownRoots(), url, Constant::CAMPAIGN::BASE_URL, {}};
  mViewState = std::make_shared<weblinks::ViewState>(std::move(context));
  CampaignScene* self = this;
  webViewId = webscreen::openView(
      url, origin, size, mViewState, &weblinks::decideCampaignLink, [self] { return sInstance == self; },
      [self](const weblinks::Decision& decision) { self->perform(decision); },
      [self] { self->hideSpinner(); });
  sendScreenAnalyze();
  webscreen::tileBackground(backgroundParent);
}

void CampaignScene::hideSpinner() {
  if (loading != nullptr) {
    loading->stopAllActions();
    loading->setVisible(false);
  }
  if (loadingBack != nullptr) loadingBack->setVisible(false);
}

void CampaignScene::onExit() {
  MyBaseScene::onExit();
  if (sInstance == this) sInstance = nullptr;
  webscreen::closeView(webViewId);
  webViewId = 0;
  if (sAdhandle != 0) AdService::showAd(sAdhandle, true);
}

void CampaignScene::onClickClose() {
  onBackKey();
}

void CampaignScene::onBackKey() {
  if (ignoreClick()) return;
  leave();
}

void CampaignScene::leave() {
  if (sInstance == this) sInstance = nullptr;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  // Through the toolkit, so that the popup queue and toasts of this screen are cleared with it.
  MyHelpers::replaceScene(PlayScene::createScene());
}

void CampaignScene::createAd() {
  if (!GameUser::getInstance()->bannerUse || sAdhandle == 0 || adParent == nullptr) return;
  const engine::Rect box = adParent->getBoundingBox();
  AdService::moveAd(sAdhandle, box.origin, box.size);
  AdService::showAd(sAdhandle, false);
}

void CampaignScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(analyticsScreenName());
}

std::string CampaignScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_CAMPAIGN;
}

void CampaignScene::perform(const weblinks::Decision& decision) {
  using weblinks::Command;
  switch (decision.command) {
    case Command::Close:
      onBackKey();
      return;
    case Command::CampaignDownload:
      if (isDownloading() || downloadJustFinished) return;
      startDownload(MyHelpers::parseUrlParams(decision.argument));
      GoogleAnalyticsService::sendEvent("Campaign", "CampDL", "CampKey_" + campaignKey);
      return;
    case Command::OpenOutside:
      GoogleAnalyticsService::sendEvent("Campaign", "OpenURL", decision.argument);
      MyOSService::openURL(decision.argument);
      return;
    case Command::None:
    case Command::Tutorial:
    case Command::PlayDemo:
    case Command::Review:
    case Command::SupportMail:
    case Command::Backup:
    case Command::OpenSocialPage:
      return;
  }
}

engine::ControlHandler CampaignScene::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this || name != "onClickClose") return {};
  return [this](engine::Object*, engine::ButtonEvent) { onClickClose(); };
}

bool CampaignScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  if (name == "webParent") return engine::bindTyped(node, webParent, kFile, kFunction, __LINE__);
  if (name == "adParent") return engine::bindTyped(node, adParent, kFile, kFunction, __LINE__);
  if (name == "backgroundParent")
    return engine::bindTyped(node, backgroundParent, kFile, kFunction, __LINE__);
  if (name == "loading") return engine::bindTyped(node, loading, kFile, kFunction, __LINE__);
  if (name == "loadingBack") return engine::bindTyped(node, loadingBack, kFile, kFunction, __LINE__);
  if (name == "title") return engine::bindTyped(node, title, kFile, kFunction, __LINE__);
  return false;
}
