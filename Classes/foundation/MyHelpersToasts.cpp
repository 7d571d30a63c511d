// MyHelpers: the plain text toast and the top-toast queue (one message toast at a time, sliding
// down from the top edge, holding, and sliding back).
#include "MyHelpers.h"

#include <utility>

#include "Toast.h"
#include "ToastMessage.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {

constexpr const char* kTag = "MyHelpers";
constexpr float kSlideSeconds = 0.3f;
constexpr float kIconShare = 0.7f;

// A message toast's icon: the picture, shrunk to 70 % of the frame's height when taller; hidden
// when there is none.
void dressIcon(ToastMessage* toast, const std::string& icon) {
  if (toast->image == nullptr) return;
  if (icon.empty()) {
    toast->image->setVisible(false);
    return;
  }
  MyHelpers::replaceTexture(icon, toast->image);
  if (toast->frame == nullptr) return;
  const float iconHeight = toast->image->getBoundingBox().size.height;
  const float limit = kIconShare * toast->frame->getBoundingBox().size.height;
  if (iconHeight > limit && iconHeight > 0) {
    const float k = limit / iconHeight;
    toast->image->setScaleX(toast->image->getScaleX() * k);
    toast->image->setScaleY(toast->image->getScaleY() * k);
  }
}

// How long the clean-up watch of a queued toast waits per round; any length does.
constexpr float kWatchSeconds = 60.0f;

// A queued toast carries an endless idle action on its node: clean-up (its scene was popped or
// replaced) drops it with every other action, which is how a dead entry is told from one waiting
// for a scene that has not started yet (its actions wait for the entry) or a covered one (kept).
void watchForCleanup(engine::Node* toastNode) {
  toastNode->runAction(engine::act::forever(engine::act::wait(kWatchSeconds)));
}

bool isLive(const MyHelpers::ToastItem& item) {
  return item.node->getNumberOfRunningActions() > 0 || item.panel->getNumberOfRunningActions() > 0;
}

// Drops the entries whose scene has gone; answers whether the front one changed.
bool dropDeadToasts() {
  auto& queue = MyHelpers::sToasts;
  if (queue.empty()) return false;
  const engine::Node* front = queue.front().node.get();
  std::erase_if(queue, [](const MyHelpers::ToastItem& item) { return !isLive(item); });
  return queue.empty() || queue.front().node.get() != front;
}

// Starts the front entry; a toast that follows another is always placed with the banner offset.
void showFrontToast() {
  if (MyHelpers::sToasts.empty()) return;
  MyHelpers::ToastItem next = MyHelpers::sToasts.front();
  MyHelpers::toastTopForceImpl(next.parent, next.node, next.panel, next.seconds, true);
}

}  // namespace

std::vector<MyHelpers::ToastItem> MyHelpers::sToasts;

void MyHelpers::toast(engine::Node* parent, const std::string& text, float seconds) {
  Toast* toast = Toast::createToast();
  if (toast == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "toast: the toast could not be made");
    return;
  }
  toast->show(parent, text, seconds);
}

void MyHelpers::toastTop(engine::Node* parent, const std::string& title, const std::string& detail,
                         const std::string& icon, float seconds, bool bannerOffset, bool blockBackKey) {
  ToastMessage* toast = ToastMessage::createLayer();
  if (toast == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "toastTop: the message toast could not be made");
    return;
  }
  if (toast->titleLabel != nullptr) toast->titleLabel->setText(title);
  if (toast->detailLabel != nullptr) toast->detailLabel->setText(detail);
  dressIcon(toast, icon);
  toast->blockBackKey = blockBackKey;
  engine::Node* panel = toast->frame;
  if (panel == nullptr) {
    engine::log(engine::LogPriority::Warn, kTag,
                "toastTop: the message toast has no frame; the whole toast slides");
    panel = toast;
  }
  toastTop(parent, toast, panel, seconds, bannerOffset);
}

void MyHelpers::toastTop(engine::Node* parent, engine::Node* toastNode, engine::Node* panel, float seconds,
                         bool bannerOffset) {
  if (parent == nullptr || toastNode == nullptr || panel == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "toastTop: no parent, toast or panel; ignored");
    return;
  }
  // NOTE: a toast on screen whose scene left without a scene change of ours (a pop) never ends by
  // itself; it and its scene's other entries go here, so the new toast does not wait behind them.
  const bool frontChanged = dropDeadToasts();
  sToasts.push_back(ToastItem{parent, toastNode, panel, seconds});
  toastNode->setVisible(false);
  if (toastNode->getParent() == nullptr) parent->addChild(toastNode);
  watchForCleanup(toastNode);
  if (sToasts.size() == 1) {
    toastTopForceImpl(parent, toastNode, panel, seconds, bannerOffset);
  } else if (frontChanged) {
    showFrontToast();
  }
}

void MyHelpers::toastTopForceImpl(engine::Node* parent, engine::Node* toastNode, engine::Node* panel,
                                  float seconds, bool bannerOffset) {
  (void)parent;
  if (toastNode == nullptr || panel == nullptr) return;
  toastNode->setVisible(true);
  const engine::Size window = engine::Runtime::instance().windowSize();
  float y = window.height;
  if (bannerOffset) {
    const Neighbours& outer = neighbours();
    const bool banner = outer.bannerUse && outer.bannerUse();
    y = window.height - (banner ? 50.0f : 0.0f) - 20.0f;
  }
  panel->stopAllActions();
  panel->setPosition(window.width / 2, y);
  const float height = panel->getBoundingBox().size.height;
  // Raw pointers are safe here: the actions run on the panel, which lies inside the toast.
  auto slideBack = engine::act::call([panel, toastNode, height] {
    panel->runAction(
        engine::act::chain({engine::act::glideBy(kSlideSeconds, engine::Vec2(0, height)),
                            engine::act::call([toastNode] { showNextQueuedToast(toastNode); })}));
  });
  panel->runAction(engine::act::chain({engine::act::glideBy(kSlideSeconds, engine::Vec2(0, -height)),
                                       engine::act::wait(seconds), slideBack}));
}

void MyHelpers::showNextQueuedToast(engine::Node* toastNode) {
  engine::Ref<engine::Node> keep(toastNode);
  toastNode->removeFromParentAndCleanup(true);
  if (sToasts.empty()) return;
  if (sToasts.front().node.get() == toastNode) sToasts.erase(sToasts.begin());
  dropDeadToasts();
  showFrontToast();
}

void MyHelpers::cancelToastTop() {
  sToasts.clear();
}
