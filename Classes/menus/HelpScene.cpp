// HelpScene: the page, the close button and the banner.
#include "HelpScene.h"

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "Classes/menus/WebViewScreen.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

HelpScene* HelpScene::sInstance = nullptr;

namespace {
constexpr const char* kFile = "HelpScene.cpp";
constexpr const char* kFunction = "bindMember";
}  // namespace

HelpScene* HelpScene::create() {
  return engine::createAutoreleased<HelpScene>();
}

HelpScene::~HelpScene() {
  if (sInstance == this) sInstance = nullptr;
}

engine::Scene* HelpScene::createScene(const std::string& url, bool pushed) {
  HelpScene* layer = create();
  if (layer == nullptr) return nullptr;
  layer->url = url;
  layer->pushed = pushed;
  layer->mRulePage = !url.empty();
  engine::Scene* scene = MyHelpers::createSceneWithCcbi("Help.ccbi", layer);
  if (scene == nullptr) return nullptr;
  MyHelpers::localizeStringAndFont(scene);
  MyHelpers::adjustLabelPosition(scene);
  scene->addChild(layer);
  layer->onLoad();
  return scene;
}

void HelpScene::onLoad() {
  sInstance = this;
  webscreen::growOverBanner(webParent);
  if (loading != nullptr) LoadingScene::anime(loading);
  const engine::Vec2 origin = webscreen::worldOrigin(webParent);
  const engine::Size size = webParent ? webParent->getContentSize() : engine::Size();
  std::string address = webscreen::withLanguage(Constant::HELP_URL);
  if (!url.empty()) {
    address = url;
    if (title != nullptr) MyHelpers::replaceTexture("rules_title_" + webscreen::languageCode(), title);
  }
  mViewState =
      std::make_shared<weblinks::ViewState>(weblinks::Context{webscreen::ownRoots(), address, {}, {}});
  HelpScene* self = this;
  webViewId = webscreen::openView(
      address, origin, size, mViewState, &weblinks::decideHelpLink, [self] { return sInstance == self; },
      [self](const weblinks::Decision& decision) { self->perform(decision); },
      [self] { self->hideSpinner(); });
  sendScreenAnalyze();
  webscreen::tileBackground(backgroundParent);
}

void HelpScene::hideSpinner() {
  if (loading != nullptr) {
    loading->stopAllActions();
    loading->setVisible(false);
  }
  if (loadingBack != nullptr) loadingBack->setVisible(false);
}

void HelpScene::onExit() {
  MyBaseScene::onExit();
  if (sInstance == this) sInstance = nullptr;
  webscreen::closeView(webViewId);
  webViewId = 0;
}

void HelpScene::onBackKey() {
  onClickClose();
}

void HelpScene::createAd() {
  webscreen::placeBanner(adParent);
}

void HelpScene::onClickClose() {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  leave();
}

void HelpScene::leave() {
  if (sInstance == this) sInstance = nullptr;
  if (pushed) {
    engine::Runtime::instance().popScene();
    return;
  }
  MyHelpers::replaceScene(PlayScene::createScene());
}

void HelpScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(analyticsScreenName());
}

std::string HelpScene::analyticsScreenName() const {
  return mRulePage ? GoogleAnalyticsService::SCREEN_NAME_RULE : GoogleAnalyticsService::SCREEN_NAME_HELP;
}

engine::ControlHandler HelpScene::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this || name != "onClickClose") return {};
  return [this](engine::Object*, engine::ButtonEvent) { onClickClose(); };
}

bool HelpScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  if (name == "webParent") return engine::bindTyped(node, webParent, kFile, kFunction, __LINE__);
  if (name == "adParent") return engine::bindTyped(node, adParent, kFile, kFunction, __LINE__);
  if (name == "backgroundParent")
    return engine::bindTyped(node, backgroundParent, kFile, kFunction, __LINE__);
  if (name == "title") return engine::bindTyped(node, title, kFile, kFunction, __LINE__);
  if (name == "loading") return engine::bindTyped(node, loading, kFile, kFunction, __LINE__);
  if (name == "loadingBack") return engine::bindTyped(node, loadingBack, kFile, kFunction, __LINE__);
  return false;
}
