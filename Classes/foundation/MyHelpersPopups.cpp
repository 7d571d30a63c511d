// MyHelpers: the popup queue (one popup on screen, the screen beneath paused) and the scene change
// that keeps the queues sound.
#include "MyHelpers.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Constant.h"
#include "MyBaseScene.h"
#include "Sound.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace {

constexpr const char* kTag = "MyHelpers";
constexpr int kCampaignButtonTag = 501;
constexpr float kSlideInSeconds = 0.15f;
constexpr float kSlideOutSeconds = 0.1f;

// The sliding panel of a popup: the second child of its first child; null when the layout
// does not follow that rule.
engine::Node* popupPanel(engine::Node* popup) {
  if (popup == nullptr || popup->getChildrenCount() == 0) return nullptr;
  engine::Node* first = popup->getChildren().front();
  if (first->getChildrenCount() < 2) return nullptr;
  return first->getChildren()[1];
}

bool playScreenExists() {
  const MyHelpers::Neighbours& outer = MyHelpers::neighbours();
  return outer.playScreenExists && outer.playScreenExists();
}

void afterLastPopupClosed() {
  if (!playScreenExists()) return;
  MyHelpers::Neighbours& outer = MyHelpers::neighbours();
  if (outer.resumeTimer) outer.resumeTimer();
  const bool playing = outer.gameInPlay && outer.gameInPlay();
  if (playing && !Sound::getInstance()->isBGMPlaying())
    Sound::getInstance()->playBGM(Constant::BGM::PLAY_NORMAL);
}

// Erases the queue entry of the popup being closed. NOTE: only that popup's entry: a slide-out
// that ends after a scene change dropped its entry must not erase the popup that follows.
void eraseEntryOf(engine::Layer* popup) {
  auto& queue = MyHelpers::sPopups;
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (it->second.get() == popup) {
      queue.erase(it);
      return;
    }
  }
}

// A close whose slide-out is under way. NOTE: the slide runs on the popup's scene, and a scene
// change cleans that scene up with the slide; the change finishes these closes itself, so no
// close is lost and no closed popup is carried into the new scene.
struct PendingClose {
  uint64_t id = 0;
  engine::Ref<engine::Layer> popup;
  std::function<void()> callback;
};

std::vector<PendingClose>& pendingCloses() {
  static std::vector<PendingClose> closes;
  return closes;
}

bool isClosing(const engine::Layer* popup) {
  return std::ranges::any_of(pendingCloses(),
                             [popup](const PendingClose& c) { return c.popup.get() == popup; });
}

// Runs the close of that id unless it already ran; taken out of the list first, so a close its
// callback starts is a new one.
void finishClose(uint64_t id) {
  auto& closes = pendingCloses();
  auto it = std::ranges::find(closes, id, &PendingClose::id);
  if (it == closes.end()) return;
  PendingClose close = std::move(*it);
  closes.erase(it);
  MyHelpers::closePopupLayerCommon(close.popup, close.callback);
}

// Finishes every close under way but those sliding out on `stays` (null: none stays).
void finishPendingCloses(const engine::Scene* stays = nullptr) {
  std::vector<uint64_t> ids;
  for (const PendingClose& close : pendingCloses()) {
    if (stays == nullptr || close.popup->getScene() != stays) ids.push_back(close.id);
  }
  for (uint64_t id : ids) finishClose(id);
}

}  // namespace

std::vector<MyHelpers::PopupEntry> MyHelpers::sPopups;
std::function<void()> MyHelpers::closePopupCallback;

MyHelpers::Neighbours& MyHelpers::neighbours() {
  static Neighbours outer;
  return outer;
}

void MyHelpers::addPopupLayer(engine::Node* parent, engine::Layer* popup) {
  if (popup == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "addPopupLayer: no popup; ignored");
    return;
  }
  const Neighbours& outer = neighbours();
  const bool guidance = outer.firstFlow && outer.firstFlow() != 0;
  if (isUnder4InchDevice() || guidance) {
    if (engine::Node* slot = findByTag(popup, kCampaignButtonTag)) slot->removeFromParent();
  }
  const bool wasEmpty = sPopups.empty();
  sPopups.emplace_back(engine::Ref<engine::Node>(parent), engine::Ref<engine::Layer>(popup));
  if (wasEmpty) showPopupLayerNow(parent, popup);
}

void MyHelpers::showPopupLayerNow(engine::Node* parent, engine::Layer* popup) {
  engine::Node* host = parent != nullptr ? parent : engine::Runtime::instance().runningScene();
  if (host == nullptr) {
    // NOTE: left at the front, a popup with nowhere to go would hold back every later one.
    engine::log(engine::LogPriority::Error, kTag,
                "showPopupLayerNow: no scene to show the popup on; dropped");
    engine::Ref<engine::Layer> keep(popup);
    eraseEntryOf(popup);
    if (!sPopups.empty()) showPopupLayerNow(sPopups.front().first, sPopups.front().second);
    return;
  }
  Neighbours& outer = neighbours();
  if (playScreenExists() && outer.pauseTimer) outer.pauseTimer();
  engine::Node* root = host->getParent() != nullptr ? host->getParent() : host;
  pauseAll(root, nullptr);
  host->addChild(popup);
  if (parent == nullptr) return;
  engine::Node* panel = popupPanel(popup);
  if (panel == nullptr) {
    engine::log(engine::LogPriority::Warn, kTag, "showPopupLayerNow: the popup has no sliding panel");
    return;
  }
  const engine::Vec2 target = panel->getPosition();
  panel->setPosition(root->getBoundingBox().size.width / 2, -panel->getBoundingBox().size.height / 2);
  panel->runAction(engine::act::glideTo(kSlideInSeconds, target));
}

void MyHelpers::removePopupLayer(engine::Layer* popup) {
  removePopupLayer(popup, closePopupCallback);
}

void MyHelpers::removePopupLayer(engine::Layer* popup, std::function<void()> callback) {
  if (popup == nullptr) popup = frontPopup();
  if (popup == nullptr) return;
  // A second close during the slide (a double tap, the back key meanwhile) has no further effect.
  if (isClosing(popup)) return;
  static uint64_t lastId = 0;
  const uint64_t id = ++lastId;
  pendingCloses().push_back(PendingClose{id, engine::Ref<engine::Layer>(popup), std::move(callback)});
  auto close = engine::act::call([id] { finishClose(id); });
  engine::Node* panel = popupPanel(popup);
  if (panel == nullptr || panel->getParent() == nullptr) {
    popup->runAction(engine::act::chain({engine::act::wait(kSlideOutSeconds), close}));
    return;
  }
  const engine::Vec2 target(panel->getParent()->getBoundingBox().size.width / 2,
                            -0.6f * panel->getBoundingBox().size.height);
  panel->runAction(engine::act::chain({engine::act::glideTo(kSlideOutSeconds, target), close}));
}

void MyHelpers::closePopupLayerCommon(engine::Layer* popup, const std::function<void()>& callback) {
  engine::Ref<engine::Layer> keep(popup);  // the queue's reference may be the last one
  // NOTE: a popup whose entry a scene change already dropped was not on screen in the queue's
  // sense any more: the popups carried into the new scene are shown by the scene change itself.
  const bool wasFront = frontPopup() == popup;
  eraseEntryOf(popup);
  std::erase_if(pendingCloses(), [popup](const PendingClose& c) { return c.popup.get() == popup; });
  if (engine::Node* parent = popup->getParent()) {
    resumeAll(parent->getParent() != nullptr ? parent->getParent() : parent);
  }
  popup->removeFromParentAndCleanup(true);
  removeUnusedSpriteFrame();
  if (!sPopups.empty()) {
    if (wasFront) {
      PopupEntry next = sPopups.front();
      showPopupLayerNow(next.first, next.second);
    }
  } else {
    afterLastPopupClosed();
  }
  if (callback) callback();
}

void MyHelpers::cancelPopupLayer() {
  for (size_t i = sPopups.size(); i-- > 0;) {
    if (sPopups[i].first) sPopups.erase(sPopups.begin() + static_cast<long>(i));
  }
}

void MyHelpers::dropPopupLayer(engine::Layer* popup) {
  eraseEntryOf(popup);
}

bool MyHelpers::isPopuplayerDisplayed() {
  return !sPopups.empty();
}

engine::Layer* MyHelpers::frontPopup() {
  return sPopups.empty() ? nullptr : sPopups.front().second.get();
}

bool MyHelpers::canAddPopupScene(engine::Scene* scene) {
  MyBaseScene* screen = MyBaseScene::lastChildScreen(scene);
  return screen != nullptr && !screen->isExistNativeView();
}

void MyHelpers::replaceScene(engine::Scene* scene) {
  if (scene == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "replaceScene: no scene; ignored");
    return;
  }
  cancelPopupLayer();
  engine::Runtime::instance().replaceScene(scene);
  // While the old scene still stands, so the callbacks find what they knew.
  finishPendingCloses();
  removeUnusedSpriteFrame();
  // Toasts queued on the old scene's nodes go with it; the one on screen would never end.
  std::erase_if(sToasts,
                [scene](const ToastItem& item) { return !item.parent || item.parent->getScene() != scene; });
  // A toast already queued for the new scene waited behind the one on screen: it is the front now.
  if (!sToasts.empty() && !sToasts.front().node->isVisible()) {
    const ToastItem next = sToasts.front();
    toastTopForceImpl(next.parent, next.node, next.panel, next.seconds, true);
  }
  if (sPopups.empty()) return;
  scene->runAction(engine::act::chain({engine::act::wait(0), engine::act::call([scene] {
                                         finishPendingCloses(scene);
                                         if (sPopups.empty()) return;
                                         engine::Ref<engine::Layer> popup = sPopups.front().second;
                                         if (popup->getParent() == scene) return;  // shown by a close
                                         if (popup->getParent() != nullptr)
                                           popup->removeFromParentAndCleanup(false);
                                         showPopupLayerNow(scene, popup);
                                       })}));
}

void MyHelpers::resetPopupsAndToasts() {
  sPopups.clear();
  pendingCloses().clear();
  sToasts.clear();
  closePopupCallback = nullptr;
  neighbours() = Neighbours();
}
