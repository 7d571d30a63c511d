// MyHelpers: the one road of the back key, whichever way a press comes (keyboard, the Java side,
// the desktop host): who in front takes it.
#include "MyHelpers.h"

#include <algorithm>
#include <vector>

#include "LoadingScene.h"
#include "MyBasePopup.h"
#include "Toast.h"
#include "ToastMessage.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"

namespace {

bool isToast(const engine::Node* node) {
  return dynamic_cast<const ToastMessage*>(node) != nullptr || dynamic_cast<const Toast*>(node) != nullptr;
}

bool isQueued(const engine::Node* node) {
  return std::ranges::any_of(
      MyHelpers::sPopups, [node](const MyHelpers::PopupEntry& entry) { return entry.second.get() == node; });
}

// A toast shown with its back-key block somewhere on the scene holds every press while it is up.
bool blockingToastOnScreen(const engine::Node* node) {
  if (node == nullptr || !node->isVisible()) return false;
  if (const auto* toast = dynamic_cast<const ToastMessage*>(node)) return toast->blockBackKey;
  return std::ranges::any_of(node->getChildren(),
                             [](const engine::Node* child) { return blockingToastOnScreen(child); });
}

// The child of `scene` that holds `node` (or is it); null when the node is elsewhere.
const engine::Node* sceneChildHolding(const engine::Node* node, const engine::Scene* scene) {
  while (node != nullptr && node->getParent() != scene) node = node->getParent();
  return node;
}

// The popup in front: the queue's popup on screen, or a popup laid on the running scene outside
// the queue (the menus' error popup) when it lies over it; toasts and the overlay do not count.
engine::Layer* frontPopupFor(engine::Scene* running) {
  engine::Layer* queued = MyHelpers::frontPopup();
  if (running == nullptr) return queued;
  const engine::Node* queuedAt = queued != nullptr ? sceneChildHolding(queued, running) : nullptr;
  const std::vector<engine::Node*>& children = running->getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (*it == queuedAt) return queued;
    auto* outside = dynamic_cast<MyBasePopup*>(*it);
    if (outside != nullptr && outside->isVisible() && !isToast(outside) && !isQueued(outside)) return outside;
  }
  // A queued popup not on the running scene yet (carried into it next frame) is still the front.
  return queued;
}

// The loading overlay when nothing but toasts lies over it.
LoadingScene* overlayOnTop(engine::Scene* running) {
  LoadingScene* overlay = LoadingScene::findInstance(running);
  if (overlay == nullptr || overlay->getParent() == nullptr) return nullptr;
  const std::vector<engine::Node*>& siblings = overlay->getParent()->getChildren();
  auto above = std::ranges::find(siblings, overlay);
  const bool covered =
      std::any_of(above + 1, siblings.end(), [](const engine::Node* n) { return !isToast(n); });
  return covered ? nullptr : overlay;
}

// The screen: the running scene's front-most child that is no popup, toast or overlay, when that
// is a screen.
MyBaseScene* screenFor(engine::Scene* running) {
  if (running == nullptr) return nullptr;
  const std::vector<engine::Node*>& children = running->getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (isToast(*it) || dynamic_cast<MyBasePopup*>(*it) != nullptr ||
        dynamic_cast<LoadingScene*>(*it) != nullptr)
      continue;
    return dynamic_cast<MyBaseScene*>(*it);
  }
  return nullptr;
}

}  // namespace

void MyHelpers::deliverBackKey() {
  engine::Scene* running = engine::Runtime::instance().runningScene();
  if (blockingToastOnScreen(running)) return;
  if (engine::Layer* front = frontPopupFor(running)) {
    engine::Ref<engine::Layer> alive(front);
    if (auto* popup = dynamic_cast<MyBaseScene*>(front)) {
      popup->onBackKey();
    } else {
      removePopupLayer(nullptr);
    }
    return;
  }
  if (LoadingScene* overlay = overlayOnTop(running)) {
    overlay->onBackKey();
    return;
  }
  // A screen paused by something lying over it (the drop-down list) hears no key from the keyboard,
  // so it takes none from the platform either.
  engine::Ref<MyBaseScene> screen(screenFor(running));
  if (!screen) return;
  if (screen->isActive()) {
    screen->onBackKey();
    return;
  }
  // A layer the paused screen holds in front of itself (the pause menu) runs alone: it is in front.
  if (screen->getChildrenCount() == 0) return;
  engine::Ref<MyBaseScene> front(dynamic_cast<MyBaseScene*>(screen->getChildren().back()));
  if (front && front->isActive()) front->onBackKey();
}
