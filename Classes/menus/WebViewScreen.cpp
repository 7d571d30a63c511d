// The shared steps of the web-view screens.
#include "WebViewScreen.h"

#include <utility>

#include "Classes/foundation/AdService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyBaseScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/player/GameUser.h"
#include "engine/core/GameThread.h"
#include "engine/device/Device.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Node.h"

namespace webscreen {

std::string languageCode() {
  return engine::Device::languageCode() == "ja" ? "ja" : "en";
}

std::string withLanguage(const std::string& pattern) {
  std::string text = pattern;
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, languageCode());
  return text;
}

void growOverBanner(engine::Node* webParent) {
  if (webParent == nullptr || GameUser::getInstance()->bannerUse) return;
  webParent->setPosition(webParent->getPosition() + engine::Vec2(0, -50));
  const engine::Size size = webParent->getContentSize();
  webParent->setContentSize(engine::Size(size.width, size.height + 50));
}

engine::Vec2 worldOrigin(engine::Node* webParent) {
  if (webParent == nullptr) return {};
  const engine::Rect box = webParent->getBoundingBox();
  engine::Node* parent = webParent->getParent();
  return parent ? parent->convertToWorldSpace(box.origin) : box.origin;
}

std::vector<std::string> ownRoots() {
  std::vector<std::string> roots;
  for (const std::string* root : {&Constant::WAPI::BASE_URL_HTTP, &Constant::WAPI::BASE_URL_SECURE}) {
    if (!root->empty()) roots.push_back(*root);
  }
  return roots;
}

unsigned long openView(const std::string& address, engine::Vec2 origin, engine::Size size,
                       std::shared_ptr<weblinks::ViewState> state, weblinks::ViewState::Decider decider,
                       std::function<bool()> alive, std::function<void(const weblinks::Decision&)> perform,
                       std::function<void()> hideSpinner) {
  // NOTE: the platform asks on its own thread; only the decision is made there.
  auto filter = [state, decider, alive, perform](unsigned long, const std::string& link) {
    const weblinks::Decision decision = state->decide(decider, link);
    if (decision.command != weblinks::Command::None) {
      engine::GameThread::post([alive, perform, decision] {
        if (alive()) perform(decision);
      });
    }
    return decision.loadInPlace;
  };
  const int id = MyOSService::createWebView(address, origin, size, true, filter);
  MyOSService::setbackGroundColor(id, engine::Color4B(0, 0, 0, 0));
  MyOSService::setWebViewLoadEndCallback(id, [alive, hideSpinner](unsigned long, bool) {
    engine::GameThread::runOrPost([alive, hideSpinner] {
      MyHelpers::delay(0, [alive, hideSpinner] {
        if (alive()) hideSpinner();
      });
    });
  });
  return static_cast<unsigned long>(id);
}

void closeView(unsigned long viewId) {
  if (viewId != 0) MyOSService::removeFromSuperview(static_cast<int>(viewId));
  MyOSService::setWebViewCallbackFunc(nullptr);
  MyOSService::setWebViewLoadEndCallbackFunc(nullptr);
}

void placeBanner(engine::Node* adParent) {
  if (adParent == nullptr || !GameUser::getInstance()->bannerUse) return;
  const engine::Rect box = adParent->getBoundingBox();
  if (MyBaseScene::sAdhandle != 0) {
    AdService::moveAd(MyBaseScene::sAdhandle, box.origin, box.size);
    return;
  }
  MyBaseScene::sAdhandle = AdService::createAd(AdService::AD_BANNER, box.origin, box.size);
}

void tileBackground(engine::Node* backgroundParent) {
  if (backgroundParent == nullptr) return;
  engine::FrameAtlas::instance().addSheet("png4444_2.plist");
  MyHelpers::addTiledBackground(backgroundParent, "bg_result");
}

}  // namespace webscreen
