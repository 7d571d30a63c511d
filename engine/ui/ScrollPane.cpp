// The scroll pane: its container, the offset bounds, and the drag that moves the content.
#include "engine/ui/ScrollPane.h"

#include <algorithm>

namespace engine {

// Scrolls by moving one container node inside a pane of fixed view size; the container's position
// is the content offset. A touch records its start point and the offset at that time, and each
// later move computes the offset afresh from those two, limits it by direction and bounds, and
// passes it to setContentOffset, which tells the delegate. Public child calls are sent on to the
// container, so code here that means the pane's own children or size must call the Node versions
// by name. Most methods use mContainer unchecked and rely on attachContainer having run.
ScrollPane::ScrollPane() = default;
ScrollPane::~ScrollPane() = default;

ScrollPane* ScrollPane::create(const Size& viewSize, Node* container) {
  return createAutoreleased<ScrollPane>(viewSize, container);
}

ScrollPane* ScrollPane::create() {
  return createAutoreleased<ScrollPane>();
}

bool ScrollPane::init() {
  return init(Size(), nullptr);
}

bool ScrollPane::init(const Size& viewSize, Node* container) {
  if (!Node::init()) return false;
  // Must not be setContentSize, which is overridden to size the container.
  setViewSize(viewSize);
  mListener = SingleTouchListener::create();
  mListener->setSwallowTouches(true);
  mListener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
  mListener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
  mListener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
  mListener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
  addListener(mListener);
  attachContainer(container);
  return true;
}

// --- View and content ---------------------------------------------------------------------

void ScrollPane::setViewSize(const Size& size) {
  Node::setContentSize(size);
}

void ScrollPane::setContainer(Node* container) {
  // Setting the same node again does nothing, but null always goes on and brings in a fresh
  // container.
  if (container && container == mContainer.get()) return;
  if (Ref<Node> old = mContainer) {
    mContainer = nullptr;
    if (old->getParent() == this) Node::removeChild(old, true);
  }
  attachContainer(container);
}

void ScrollPane::attachContainer(Node* container) {
  // The reference keeps the node alive when its former parent lets go of it on the next line.
  Ref<Node> next = container ? container : Node::create();
  if (next->getParent()) next->removeFromParentAndCleanup(false);
  // With this anchor the position is the container's lower left corner, which the offset bounds
  // assume.
  next->setAnchorPoint(Vec2(0, 0));
  mContainer = next;
  // The pane's own addChild would put the container into itself.
  Node::addChild(next, 0);
}

void ScrollPane::setContentSize(const Size& size) {
  // Tolerates a pane whose container is not attached yet.
  if (mContainer) mContainer->setContentSize(size);
}

const Size& ScrollPane::getContentSize() const {
  return mContainer->getContentSize();
}

Vec2 ScrollPane::getContentOffset() const {
  return mContainer->getPosition();
}

void ScrollPane::setContentOffset(Vec2 offset, bool) {
  // An unchanged offset does not notify the delegate. Otherwise the position is set first, so the
  // delegate reads the new one.
  if (offset == mContainer->getPosition()) return;
  mContainer->setPosition(offset);
  if (mDelegate) mDelegate->scrollViewDidScroll(this);
}

Vec2 ScrollPane::minContainerOffset() const {
  const Size& view = getViewSize();
  const Size& content = getContentSize();
  float width = content.width * mContainer->getScaleX();
  float height = content.height * mContainer->getScaleY();
  // The scaled content size counts. A 320 x 480 view over 640 x 1000 content gives (-320, -520).
  // Over 200 x 300 content it gives (0, 180): x is held at 0, while y stays positive and lifts the
  // content to the top edge.
  return Vec2(std::min(0.0f, view.width - width), view.height - height);
}

Vec2 ScrollPane::maxContainerOffset() const {
  Vec2 min = minContainerOffset();
  // For low content this equals the minimum, 180 in that example, so y has a single allowed value.
  // It also keeps the minimum from exceeding the maximum, which std::clamp requires.
  return Vec2(0, std::max(0.0f, min.y));
}

Vec2 ScrollPane::clampOffset(Vec2 offset) const {
  Vec2 min = minContainerOffset();
  Vec2 max = maxContainerOffset();
  return Vec2(std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y));
}

Rect ScrollPane::getViewRectInWorld() const {
  const Size& view = getViewSize();
  return getNodeToWorldTransform().apply(Rect(0, 0, view.width, view.height));
}

// --- Touches ------------------------------------------------------------------------------

void ScrollPane::setTouchEnabled(bool enabled) {
  mTouchEnabled = enabled;
  // Later moves of the finger still down are then ignored, and the content stays where it is.
  if (!enabled) mTracking = false;
}

bool ScrollPane::containsWorldPoint(Vec2 worldPoint) const {
  const Size& view = getViewSize();
  return Rect(0, 0, view.width, view.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool ScrollPane::claimsTouches() const {
  return mTouchEnabled && isActive() && isVisibleInTree();
}

bool ScrollPane::onTouchBegan(Touch* touch) {
  // A drag in progress refuses further fingers, so the start values below belong to one touch.
  if (mTracking || !claimsTouches() || !containsWorldPoint(touch->getLocation())) return false;
  mTracking = true;
  mTouchMoved = false;
  mTouchId = touch->getId();
  mStartWorld = touch->getLocation();
  mStartLocal = convertToNodeSpace(mStartWorld);
  mOffsetAtStart = getContentOffset();
  return true;
}

void ScrollPane::onTouchMoved(Touch* touch) {
  if (!mTracking || touch->getId() != mTouchId) return;
  // Tested only until the drag begins; after that the content follows even when the finger comes
  // back near its start.
  if (!mTouchMoved && touch->getLocation().distance(mStartWorld) < kMoveThreshold) return;
  mTouchMoved = true;
  // Measured from the start in the pane's own space, so a scaled pane still tracks the finger. The
  // travel is not reduced by the threshold: a first move of 10 points shifts the content by 10.
  // From offset y -100, a move up by 150 stops at 0, and coming back moves the content again once
  // the travel is below 100.
  Vec2 delta = allowedDelta(convertToNodeSpace(touch->getLocation()) - mStartLocal);
  setContentOffset(clampAlongDirection(mOffsetAtStart + delta));
}

Vec2 ScrollPane::clampAlongDirection(Vec2 offset) const {
  // NOTE: an axis the pane does not scroll keeps the offset code gave it.
  Vec2 clamped = clampOffset(offset);
  // With the 640 x 1000 content above and vertical scrolling, (40, -600) becomes (40, -520): x
  // passes through untouched.
  switch (mDirection) {
    case ScrollDirection::Horizontal:
      return Vec2(clamped.x, offset.y);
    case ScrollDirection::Vertical:
      return Vec2(offset.x, clamped.y);
    case ScrollDirection::Both:
      return clamped;
  }
  return clamped;
}

void ScrollPane::onTouchEnded(Touch* touch) {
  // The lifting of any other finger is ignored. mTouchMoved is left alone, so it can still be
  // asked after the release whether the touch was a drag.
  if (touch->getId() == mTouchId) mTracking = false;
}

void ScrollPane::onTouchCancelled(Touch* touch) {
  if (touch->getId() == mTouchId) mTracking = false;
}

// Zeroes travel on the axis that does not scroll, so that axis keeps its offset from the start of
// the touch.
Vec2 ScrollPane::allowedDelta(Vec2 delta) const {
  switch (mDirection) {
    case ScrollDirection::Horizontal:
      return Vec2(delta.x, 0);
    case ScrollDirection::Vertical:
      return Vec2(0, delta.y);
    case ScrollDirection::Both:
      return delta;
  }
  return delta;
}

void ScrollPane::onExit() {
  mTracking = false;
  Node::onExit();
}

// --- Tree ---------------------------------------------------------------------------------

void ScrollPane::addChild(Node* child) {
  mContainer->addChild(child);
}

void ScrollPane::addChild(Node* child, int localZOrder) {
  mContainer->addChild(child, localZOrder);
}

void ScrollPane::addChild(Node* child, int localZOrder, int tag) {
  mContainer->addChild(child, localZOrder, tag);
}

void ScrollPane::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  // Ordinary children have the container as parent; what remains below is the container itself or
  // a node attached straight to the pane.
  if (child->getParent() == mContainer.get()) {
    mContainer->removeChild(child, cleanup);
    return;
  }
  // mContainer still holds its reference during this call, so the comparison that follows is made
  // against a living node.
  Node::removeChild(child, cleanup);
  // NOTE: the pane always has a container; taking it out leaves a fresh empty one.
  if (child == mContainer.get()) {
    mContainer = nullptr;
    attachContainer(nullptr);
  }
}

void ScrollPane::removeAllChildrenWithCleanup(bool cleanup) {
  mContainer->removeAllChildrenWithCleanup(cleanup);
}

}  // namespace engine
