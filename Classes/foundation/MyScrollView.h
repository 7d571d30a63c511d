// The engine's scroll view with taps: a touch that starts and ends on the list without moving more
// than a tiny physical distance reports the content child under the finger.
#pragma once

#include <functional>

#include "engine/ui/ScrollPane.h"

/// A scroll view that reports taps on the children of its content node.
class MyScrollView : public engine::ScrollPane {
 public:
  /// Physical distance (inches) from which a touch is a scroll, not a tap.
  static constexpr float kTapSlopInches = 0.04375f;

  using TapCallback = std::function<void(engine::Vec2 sceneStart, engine::Node* child)>;

  /// A view of the visible size around `container` (null: an empty content node); null on failure.
  static MyScrollView* create(const engine::Size& viewSize, engine::Node* container);

  /// Replaces the tap callback.
  virtual void setTapCallback(TapCallback callback);
  /// The first visible child of the content node whose bounding box holds `point` (content-node
  /// coordinates), in child order; null when none.
  engine::Node* findChild(engine::Vec2 point) const;

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;

  /// Told about each tap; empty until set.
  TapCallback tapCallback;
  /// Where the current touch began (scene coordinates); (-1, -1) once it moved too far to be a tap.
  engine::Vec2 touchStart;
};
