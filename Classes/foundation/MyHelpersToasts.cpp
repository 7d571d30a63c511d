// MyHelpers: the plain text toast and the top-toast queue (one message toast at a time, sliding
// down from the top edge, holding, and sliding back).
#include <utility>

#include "MyHelpers.h"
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
    engine::log(engine::LogPriority::Warn, kTag, "toastTop: the message toast has no frame; the whole toast slides");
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
  sToasts.push_back(ToastItem{parent, toastNode, panel, seconds});
  toastNode->setVisible(false);
  if (toastNode->getParent() == nullptr) parent->addChild(toastNode);
  if (sToasts.size() == 1) toastTopForceImpl(parent, toastNode, panel, seconds, bannerOffset);
}

void MyHelpers::toastTopForceImpl(engine::Node* parent, engine::Node* toastNode, engine::Node* panel, float seconds,
                                  bool bannerOffset) {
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
    panel->runAction(engine::act::chain({engine::act::glideBy(kSlideSeconds, engine::Vec2(0, height)),
                                         engine::act::call([toastNode] { showNextQueuedToast(toastNode); })}));
  });
  panel->runAction(engine::act::chain({engine::act::glideBy(kSlideSeconds, engine::Vec2(0, -height)),
                                       engine::act::wait(seconds), slideBack}));
}

void MyHelpers::showNextQueuedToast(engine::Node* toastNode) {
  engine::Ref<engine::Node> keep(toastNode);
  toastNode->removeFromParentAndCleanup(true);
  if (sToasts.empty()) return;
  if (sToasts.front().node.get() == toastNode) {
    sToasts.erase(sToasts.begin());
    if (sToasts.empty()) return;
  }
  ToastItem next = sToasts.front();
  toastTopForceImpl(next.parent, next.node, next.panel, next.seconds, true);
}

void MyHelpers::cancelToastTop() {
  sToasts.clear();
}
