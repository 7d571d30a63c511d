// A scroll view: a clipped window onto a larger container that the finger drags.
#pragma once

#include "engine/scene/Listener.h"
#include "engine/scene/Node.h"

namespace engine {

class ScrollPane;

/// The axes a pane scrolls along.
enum class ScrollDirection { Horizontal, Vertical, Both };

/// Told when a pane's content moves. Not retained by the pane.
class ScrollDelegate {
 public:
  virtual ~ScrollDelegate() = default;
  /// After the content offset changed, by a drag or by code.
  virtual void scrollViewDidScroll(ScrollPane*) {}
  /// Never called (the pane does not zoom); there for delegates that answer it.
  virtual void scrollViewDidZoom(ScrollPane*) {}
};

/// A node of the view size showing its container through a window of that size; the container's
/// position is the content offset. Anchor (0, 0).
///
/// Sizes: the node's own content size (bounding box, hit test, clipping) is the view size;
/// setContentSize and ScrollPane::getContentSize are the container's size, the extent that scrolls.
/// NOTE: ScrollPane::getContentSize hides Node::getContentSize: through a Node pointer the same
/// call answers the view size.
///
/// Children added to the pane go into its container. A swallowing SingleTouchListener claims a
/// touch inside the view (world points converted into the pane's space) while the pane is active,
/// touch-enabled and visible with all its ancestors, one finger at a time. Once the finger has
/// moved kMoveThreshold points from where it began, the container follows it along the pane's
/// direction, clamped to the content bounds on the axes it scrolls (the other axis keeps its offset). The
/// touch handlers are virtual: a subclass runs the base handling first and then its own.
class ScrollPane : public Node {
 public:
  /// Distance in points a finger must move before the touch counts as a drag.
  static constexpr float kMoveThreshold = 7;

  /// A pane of the view size around the container (a fresh empty node when null).
  static ScrollPane* create(const Size& viewSize, Node* container = nullptr);
  /// A pane of view size (0, 0) with an empty container.
  static ScrollPane* create();
  ScrollPane();
  ~ScrollPane() override;
  bool init() override;
  bool init(const Size& viewSize, Node* container = nullptr);

  // --- View and content -------------------------------------------------------------------
  const Size& getViewSize() const { return Node::getContentSize(); }
  void setViewSize(const Size& size);
  /// The scrolled node; never null.
  Node* getContainer() const { return mContainer; }
  /// Replaces the container (null: a fresh empty node); the old one is removed with clean-up.
  /// The new one keeps its position as the content offset.
  void setContainer(Node* container);
  /// The container's size: the extent that scrolls.
  void setContentSize(const Size& size) override;
  const Size& getContentSize() const;

  /// The container's position in the pane.
  Vec2 getContentOffset() const;
  /// Places the container as given (not clamped: code may place it anywhere).
  /// NOTE: `animated` is accepted and the offset is set at once.
  void setContentOffset(Vec2 offset, bool animated = false);
  /// The bounds a drag keeps the offset in. Content narrower than the view stays at the left
  /// edge, content lower than the view at the top edge.
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const;
  /// The offset clamped into the bounds.
  Vec2 clampOffset(Vec2 offset) const;

  ScrollDirection getDirection() const { return mDirection; }
  void setDirection(ScrollDirection direction) { mDirection = direction; }
  /// Whether the renderer clips the content to the view (default true).
  bool isClippingToBounds() const { return mClipping; }
  void setClippingToBounds(bool clipping) { mClipping = clipping; }
  /// The view rectangle in world points (the clip the renderer applies).
  Rect getViewRectInWorld() const;

  ScrollDelegate* getDelegate() const { return mDelegate; }
  void setDelegate(ScrollDelegate* delegate) { mDelegate = delegate; }

  // --- Touches ----------------------------------------------------------------------------
  bool isTouchEnabled() const { return mTouchEnabled; }
  /// A pane that is not touch-enabled claims nothing and drops a drag in progress.
  void setTouchEnabled(bool enabled);
  SingleTouchListener* getTouchListener() const { return mListener; }
  /// Whether a world point lies inside the view.
  bool containsWorldPoint(Vec2 worldPoint) const;
  /// Whether the pane would claim a touch at all (touch-enabled, visible in the tree, active).
  bool claimsTouches() const;
  /// True while a claimed finger is down.
  bool isDragging() const { return mTracking; }
  /// True once the current (or last) touch moved beyond kMoveThreshold.
  bool isTouchMoved() const { return mTouchMoved; }

  /// Claims a touch inside the view while the pane claims touches and no other finger drags it.
  virtual bool onTouchBegan(Touch* touch);
  /// Drags the content once the finger moved beyond the threshold.
  virtual void onTouchMoved(Touch* touch);
  virtual void onTouchEnded(Touch* touch);
  virtual void onTouchCancelled(Touch* touch);

  // --- Tree: children go into the container ---------------------------------------------
  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  /// Removes a child of the container (or of the pane itself).
  void removeChild(Node* child, bool cleanup = true) override;
  /// Removes the container's children; the container stays.
  void removeAllChildrenWithCleanup(bool cleanup) override;

  /// NOTE: leaving the running scene drops a drag in progress.
  void onExit() override;

 private:
  void attachContainer(Node* container);
  Vec2 allowedDelta(Vec2 delta) const;
  Vec2 clampAlongDirection(Vec2 offset) const;

  Ref<Node> mContainer;
  ScrollDirection mDirection = ScrollDirection::Both;
  bool mClipping = true;
  bool mTouchEnabled = true;
  ScrollDelegate* mDelegate = nullptr;
  Ref<SingleTouchListener> mListener;

  bool mTracking = false;
  bool mTouchMoved = false;
  int mTouchId = 0;
  Vec2 mStartWorld;
  Vec2 mStartLocal;
  Vec2 mOffsetAtStart;
};

}  // namespace engine
