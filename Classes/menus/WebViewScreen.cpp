// The shared steps of the web-view screens.
#include "WebViewScreen.h"

#include <utility>

#include "Classes/foundation/AdService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/GameThread.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace webscreen {

// Opens a native web view over a node of the layout and ties its callbacks to the life of the
// screen. sceneOf builds the scene and runs the screen's onLoad; openPage then measures the web
// area, creates the view and installs a link filter and a load-end callback. Both work with a live
// check, so work that arrives after forget has run is dropped before it touches the screen.
// Leaving by button, back key or scene exit goes through forget.
std::string languageCode() {
  return engine::Device::languageCode() == "ja" ? "ja" : "en";
}

std::string withLanguage(const std::string& pattern) {
  std::string text = pattern;
  // Only the first "%s" is replaced, so "help_%s" becomes "help_ja" or "help_en"; a pattern
  // without one comes back unchanged.
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, languageCode());
  return text;
}

}  // namespace webscreen

namespace {

constexpr const char* kFile = "WebViewScreen.cpp";
constexpr const char* kFunction = "bindMember";

// The service's own roots, as the link decisions compare them.
std::vector<std::string> ownRoots() {
  std::vector<std::string> roots;
  for (const std::string* root : {&Constant::WAPI::BASE_URL_HTTP, &Constant::WAPI::BASE_URL_SECURE}) {
    if (!root->empty()) roots.push_back(*root);
  }
  return roots;
}

void growOverBanner(engine::Node* webParent) {
  if (webParent == nullptr || GameUser::getInstance()->bannerUse) return;
  // Down by 50 and taller by 50: an unscaled node anchored at its bottom, at y 100 with height
  // 400, goes to y 50 with height 450, and its top edge stays at 500.
  webParent->setPosition(webParent->getPosition() + engine::Vec2(0, -50));
  const engine::Size size = webParent->getContentSize();
  webParent->setContentSize(engine::Size(size.width, size.height + 50));
}

// The world position of the lower-left corner of the node's bounding box.
engine::Vec2 worldOrigin(engine::Node* webParent) {
  if (webParent == nullptr) return {};
  const engine::Rect box = webParent->getBoundingBox();
  engine::Node* parent = webParent->getParent();
  // A bounding box is given in the parent's space, so the parent converts it, not the node itself.
  return parent ? parent->convertToWorldSpace(box.origin) : box.origin;
}

}  // namespace

engine::Scene* WebViewScene::sceneOf(WebViewScene* screen, const char* file) {
  if (screen == nullptr) return nullptr;
  engine::Scene* scene = MyHelpers::createSceneWithCcbi(file, screen);
  if (scene == nullptr) return nullptr;
  MyHelpers::localizeStringAndFont(scene);
  MyHelpers::adjustLabelPosition(scene);
  // The foundation finds a scene's screen as its last child.
  scene->addChild(screen);
  // Runs last, when the layout has been read and the screen already sits in its scene.
  screen->onLoad();
  return scene;
}

void WebViewScene::openPage(Page page) {
  // Must come before the origin and size are measured, or the view would open at the old place and
  // height.
  if (page.growOverBanner) growOverBanner(webParent);
  if (loading != nullptr) LoadingScene::anime(loading);
  const engine::Vec2 origin = worldOrigin(webParent);
  engine::Size size;
  if (webParent != nullptr)
    size = page.boundingBoxSize ? webParent->getBoundingBox().size : webParent->getContentSize();
  // Roots and current page are set here for each page opened, replacing whatever the caller put in
  // those two fields.
  page.context.ownRoots = ownRoots();
  page.context.currentPage = page.address;
  mViewState = std::make_shared<weblinks::ViewState>(std::move(page.context));

  // NOTE: the platform asks on its own thread; only the decision is made there.
  std::shared_ptr<weblinks::ViewState> state = mViewState;
  const weblinks::ViewState::Decider decider = page.decider;
  const std::function<bool()> alive = liveCheck();
  WebViewScene* self = this;
  auto filter = [state, decider, alive, self](unsigned long, const std::string& link) {
    const weblinks::Decision decision = state->decide(decider, link);
    if (decision.command != weblinks::Command::None) {
      engine::GameThread::post([alive, self, decision] {
        // Checked on the game thread just before use, because the screen may have left between the
        // post and this call.
        if (alive()) self->perform(decision);
      });
    }
    return decision.loadInPlace;
  };
  const int id = MyOSService::createWebView(page.address, origin, size, true, filter);
  webViewId = static_cast<unsigned long>(id);
  if (page.clearBackground) MyOSService::setbackGroundColor(id, engine::Color4B(0, 0, 0, 0));
  MyOSService::setWebViewLoadEndCallback(id, [alive, self](unsigned long, bool) {
    // A failed load hides the spinner just the same. NOTE: the delay runs on the screen itself, not
    // on the running scene: a page that loads at once may end before the screen's scene is running,
    // while the scene it replaces lies paused under a popup and would never run the delay.
    engine::GameThread::runOrPost([alive, self] {
      if (!alive()) return;
      MyHelpers::delay(
          0,
          [alive, self] {
            // Checked again, since the screen may also leave during the delay.
            if (alive()) self->hideSpinner();
          },
          self);
    });
  });
  sendScreenAnalyze();
  // Optional: a layout that binds no backgroundParent loads no sheet and gets no tiles.
  if (backgroundParent != nullptr) {
    engine::FrameAtlas::instance().addSheet("png4444_2.plist");
    MyHelpers::addTiledBackground(backgroundParent, "bg_result");
  }
}

void WebViewScene::hideSpinner() {
  if (loading != nullptr) {
    loading->stopAllActions();
    loading->setVisible(false);
  }
  if (loadingBack != nullptr) loadingBack->setVisible(false);
}

void WebViewScene::onExit() {
  MyBaseScene::onExit();
  // Clears the live pointer before the view is removed, so commands already posted to the game
  // thread find the check false and are dropped.
  forget();
  if (webViewId != 0) MyOSService::removeFromSuperview(static_cast<int>(webViewId));
  // Back to 0, the mark for no view, so another exit does not remove the same id twice.
  webViewId = 0;
  // No callback may reach a screen that is gone.
  MyOSService::setWebViewCallbackFunc(nullptr);
  MyOSService::setWebViewLoadEndCallbackFunc(nullptr);
}

void WebViewScene::onBackKey() {
  onClickClose();
}

void WebViewScene::onClickClose() {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  leaveBack();
}

void WebViewScene::leaveBack() {
  // From here on, pending link commands and load-end steps are ignored, even before the scene has
  // changed.
  forget();
  if (pushed) {
    engine::Runtime::instance().popScene();
    return;
  }
  MyHelpers::replaceScene(PlayScene::createScene());
}

void WebViewScene::createAd() {
  if (adParent == nullptr || !GameUser::getInstance()->bannerUse) return;
  const engine::Rect box = adParent->getBoundingBox();
  // A handle other than 0 means a banner already exists: it is moved to this screen's place and no
  // second one is created.
  if (sAdhandle != 0) {
    AdService::moveAd(sAdhandle, box.origin, box.size);
    return;
  }
  sAdhandle = AdService::createAd(AdService::AD_BANNER, box.origin, box.size);
}

void WebViewScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(analyticsScreenName());
}

engine::ControlHandler WebViewScene::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this) return {};
  // Taken before the screen's own handlers, so resolveOwnControl is not asked for this name; a
  // screen changes the close step by overriding onClickClose.
  if (name == "onClickClose") return [this](engine::Object*, engine::ButtonEvent) { onClickClose(); };
  return resolveOwnControl(name);
}

engine::ControlHandler WebViewScene::resolveOwnControl(const std::string& /*name*/) {
  return {};
}

bool WebViewScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  if (name == "webParent") return engine::bindTyped(node, webParent, kFile, kFunction, __LINE__);
  if (name == "adParent") return engine::bindTyped(node, adParent, kFile, kFunction, __LINE__);
  if (name == "backgroundParent")
    return engine::bindTyped(node, backgroundParent, kFile, kFunction, __LINE__);
  if (name == "title") return engine::bindTyped(node, title, kFile, kFunction, __LINE__);
  if (name == "loading" || name == "loadingBack") {
    engine::Node*& member = name == "loading" ? loading : loadingBack;
    if (!mSpinnerSprites) return engine::bindTyped(node, member, kFile, kFunction, __LINE__);
    // bindTyped checks against the pointer type it is given, so a Sprite pointer is bound first
    // and then stored as a Node. mSpinnerSprites must therefore be set before the layout is read.
    engine::Sprite* sprite = nullptr;
    const bool bound = engine::bindTyped(node, sprite, kFile, kFunction, __LINE__);
    member = sprite;
    return bound;
  }
  return bindOwnMember(name, node);
}

bool WebViewScene::bindOwnMember(const std::string& /*name*/, engine::Node* /*node*/) {
  return false;
}
