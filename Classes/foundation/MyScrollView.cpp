// The tap-aware scroll view.
#include "MyScrollView.h"

#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/device/Device.h"
#include "engine/scene/Listener.h"

namespace {

// Pixels per design point of the game view (1 without a view).
float viewScale() {
  engine::View* view = engine::Runtime::instance().view();
  if (view == nullptr) return 1.0f;
  // The mean of both axes, since a distance may run in any direction: scales of 2.0 and 1.5 give
  // 1.75.
  return (view->scaleX() + view->scaleY()) * 0.5f;
}

}  // namespace

MyScrollView* MyScrollView::create(const engine::Size& viewSize, engine::Node* container) {
  return engine::createAutoreleased<MyScrollView>(viewSize, container);
}

void MyScrollView::setTapCallback(TapCallback callback) {
  tapCallback = std::move(callback);
}

engine::Node* MyScrollView::findChild(engine::Vec2 point) const {
  engine::Node* content = getContainer();
  if (content == nullptr) return nullptr;
  for (engine::Node* child : content->getChildren()) {
    if (child->isVisible() && child->getBoundingBox().containsPoint(point)) return child;
  }
  return nullptr;
}

bool MyScrollView::onTouchBegan(engine::Touch* touch) {
  const bool claimed = engine::ScrollPane::onTouchBegan(touch);
  touchStart = touch->getLocation();
  return claimed;
}

void MyScrollView::onTouchMoved(engine::Touch* touch) {
  engine::ScrollPane::onTouchMoved(touch);
  // Once marked as a scroll, a touch stays one, even if the finger returns to its start.
  if (touchStart.x == -1) return;
  const float points = touch->getLocation().distance(touchStart);
  const float dpi = engine::Device::dpi();
  // Without a usable density the distance cannot be judged, so the touch can still count as a tap.
  if (dpi <= 0) return;
  const float inches = points * viewScale() / dpi;
  // At 320 dpi the limit is 14 pixels, so with a scale of 1.5 a move of 10 points is already a
  // scroll.
  if (inches >= kTapSlopInches) touchStart = engine::Vec2(-1, -1);
}

void MyScrollView::onTouchEnded(engine::Touch* touch) {
  engine::ScrollPane::onTouchEnded(touch);
  if (!tapCallback || touchStart.x < 0) return;
  // Subtracting the scroll offset gives content coordinates: (50, 30) with an offset of (0, -200)
  // becomes (50, 230).
  const engine::Vec2 point = convertToNodeSpace(touchStart) - getContentOffset();
  if (engine::Node* child = findChild(point)) tapCallback(touchStart, child);
}
