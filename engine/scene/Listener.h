// Input listeners attached to nodes: one-by-one touches, all-at-once touches, and keys.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Node;

/// One finger. Locations are world coordinates in design points, origin bottom left, y up.
class Touch : public Object {
 public:
  static Touch* create(int id, Vec2 location);
  bool init(int id, Vec2 location);

  int getId() const { return mId; }
  Vec2 getLocation() const { return mLocation; }
  Vec2 getPreviousLocation() const { return mPrevious; }
  Vec2 getStartLocation() const { return mStart; }
  /// Moves the touch, keeping the previous location.
  void moveTo(Vec2 location);

 private:
  int mId = 0;
  Vec2 mLocation, mPrevious, mStart;
};

/// Key codes the game handles. The back key shares its code with escape.
enum class KeyCode { Back = 6, Escape = 6, Menu = 15, Other = 0 };

class Listener : public Object {
 public:
  enum class Kind { SingleTouch, GroupTouch, Key };
  virtual Kind kind() const = 0;
  /// The node whose scene-graph place gives the priority; set by Node::addListener, null once
  /// the node is destroyed. A listener hears only while its owner isActive().
  Node* getOwner() const { return mOwner; }
  void setOwner(Node* owner) { mOwner = owner; }
  bool isEnabled() const { return mEnabled; }
  void setEnabled(bool enabled) { mEnabled = enabled; }

 private:
  Node* mOwner = nullptr;
  bool mEnabled = true;
};

/// One-by-one touches: began answers whether the listener claims the touch; moved, ended and
/// cancelled then go to the claimer only. A swallowing claimer hides the touch from the rest.
class SingleTouchListener : public Listener {
 public:
  static SingleTouchListener* create();
  bool init() { return true; }
  Kind kind() const override { return Kind::SingleTouch; }

  std::function<bool(Touch*)> onTouchBegan;
  std::function<void(Touch*)> onTouchMoved;
  std::function<void(Touch*)> onTouchEnded;
  std::function<void(Touch*)> onTouchCancelled;

  bool isSwallowTouches() const { return mSwallow; }
  void setSwallowTouches(bool swallow) { mSwallow = swallow; }

 private:
  bool mSwallow = false;
};

/// All-at-once touches: each phase with the touches of the event not swallowed before.
class GroupTouchListener : public Listener {
 public:
  static GroupTouchListener* create();
  bool init() { return true; }
  Kind kind() const override { return Kind::GroupTouch; }

  using Handler = std::function<void(const std::vector<Touch*>&)>;
  Handler onTouchesBegan;
  Handler onTouchesMoved;
  Handler onTouchesEnded;
  Handler onTouchesCancelled;
};

/// Key releases; the topmost active key listener alone hears each release.
class KeyListener : public Listener {
 public:
  static KeyListener* create();
  bool init() { return true; }
  Kind kind() const override { return Kind::Key; }

  std::function<void(KeyCode)> onKeyPressed;
  std::function<void(KeyCode)> onKeyReleased;
};

}  // namespace engine
