// The scene-graph node: tree, geometry, running state, pause, actions, selectors and input listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Action;
class Scene;
class Listener;

/// A node of the scene graph. Every node keeps its full state so headless tests can assert on the tree.
///
/// Ownership: a parent retains its children; a child keeps a plain pointer to its parent.
/// Running state: a node is running while it lies in the running scene (between onEnter and onExit).
/// Its actions, selectors and listeners work only while it is running and not paused.
class Node : public Object {
 public:
  static constexpr int INVALID_TAG = -1;

  /// An autoreleased plain node.
  static Node* create();
  /// NOTE: public so that createAutoreleased<T>() works for game subclasses; make nodes with
  /// create() or createAutoreleased, never on the stack.
  Node();
  virtual bool init();
  ~Node() override;

  // --- Tree -------------------------------------------------------------------------------
  /// Appends in drawing order: by local z, then order of arrival.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  /// Removal with clean-up is the default.
  void removeFromParent();
  void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren();
  virtual void removeAllChildrenWithCleanup(bool cleanup);

  /// Children in drawing order.
  const std::vector<Node*>& getChildren() const { return mChildren; }
  size_t getChildrenCount() const { return mChildren.size(); }
  /// First direct child with the tag, or null. INVALID_TAG never matches.
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  Node* getParent() const { return mParent; }
  /// The scene this node lies in, walking up the parents; null when detached.
  Scene* getScene() const;

  int getTag() const { return mTag; }
  void setTag(int tag) { mTag = tag; }
  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }

  int getLocalZOrder() const { return mLocalZOrder; }
  /// Reorders the parent's children at once.
  void setLocalZOrder(int z);

  // --- Geometry ---------------------------------------------------------------------------
  const Vec2& getPosition() const { return mPosition; }
  virtual void setPosition(const Vec2& p) { mPosition = p; }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  float getPositionX() const { return mPosition.x; }
  float getPositionY() const { return mPosition.y; }
  void setPositionX(float x) { setPosition(Vec2(x, mPosition.y)); }
  void setPositionY(float y) { setPosition(Vec2(mPosition.x, y)); }

  /// Normalised anchor: (0, 0) for nodes, layers and scenes, (0.5, 0.5) for sprites and labels.
  const Vec2& getAnchorPoint() const { return mAnchorPoint; }
  virtual void setAnchorPoint(const Vec2& anchor) { mAnchorPoint = anchor; }

  const Size& getContentSize() const { return mContentSize; }
  virtual void setContentSize(const Size& size) { mContentSize = size; }

  /// Uniform scale reads scaleX (as the engine it stands in for does).
  float getScale() const { return mScaleX; }
  void setScale(float s) { mScaleX = mScaleY = s; }
  float getScaleX() const { return mScaleX; }
  float getScaleY() const { return mScaleY; }
  void setScaleX(float s) { mScaleX = s; }
  void setScaleY(float s) { mScaleY = s; }

  /// Degrees, clockwise positive.
  float getRotation() const { return mRotation; }
  void setRotation(float degrees) { mRotation = degrees; }

  bool isVisible() const { return mVisible; }
  virtual void setVisible(bool visible) { mVisible = visible; }

  const Color3B& getColor() const { return mColor; }
  virtual void setColor(const Color3B& color) { mColor = color; }
  uint8_t getOpacity() const { return mOpacity; }
  virtual void setOpacity(uint8_t opacity) { mOpacity = opacity; }

  /// Local space → parent space (anchor, position, rotation, scale).
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  /// The content rectangle in the parent's space after scale and rotation.
  Rect getBoundingBox() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  /// Whether this node and all its ancestors are visible.
  bool isVisibleInTree() const;

  // --- Running state, pause, clean-up ------------------------------------------------------
  bool isRunning() const { return mRunning; }
  /// Base entry: marks the node running and resumes it, then enters the children in order.
  /// Overrides call the base first.
  virtual void onEnter();
  /// Called after onEnter of the whole tree being entered (no transitions: right after onEnter).
  virtual void onEnterTransitionDidFinish();
  /// Called on the whole tree before onExit (no transitions: right before it).
  virtual void onExitTransitionDidStart();
  /// Base exit: exits the children first, then pauses the node and marks it not running.
  virtual void onExit();
  /// Stops and drops the actions and selectors of this node and all its descendants.
  /// Listeners stay: a cleaned-up node added to a running scene hears input again.
  virtual void cleanup();

  /// Pauses this node's own actions, selectors and listeners (children untouched).
  void pause();
  void resume();
  bool isPaused() const { return mPaused; }
  /// True while the node is running and not paused: its actions, selectors and listeners work.
  bool isActive() const { return mRunning && !mPaused; }

  // --- Actions ----------------------------------------------------------------------------
  /// Starts the action on this node. It first advances in the next frame; on a node that is
  /// not running it waits until the node enters. Returns the action.
  Action* runAction(Action* action);
  void stopAllActions();
  /// Harmless when the action already ended.
  void stopAction(Action* action);
  /// Actions of this node that have not finished, including those waiting for entry.
  int getNumberOfRunningActions() const;

  // --- Selectors --------------------------------------------------------------------------
  using Selector = std::function<void(float dt)>;
  /// Repeating selector: first fires one interval after scheduling, at most once per frame,
  /// with the time since its last firing. Scheduling an existing key replaces it.
  void schedule(const std::string& key, Selector selector, float interval);
  /// Fires once after `delay` seconds, then is unscheduled.
  void scheduleOnce(const std::string& key, Selector selector, float delay);
  void unschedule(const std::string& key);
  void unscheduleAll();
  bool isScheduled(const std::string& key) const;

  // --- Input listeners --------------------------------------------------------------------
  /// Listeners belong to the node: they hear only while it is active and in the running scene.
  /// Clean-up leaves them in place; a destroyed node detaches them (owner becomes null).
  void addListener(Listener* listener);
  void removeListener(Listener* listener);
  void removeAllListeners();
  const std::vector<Ref<Listener>>& getListeners() const { return mListeners; }

 private:
  void insertChild(Node* child, int z);
  void sortChild(Node* child);
  void detachChild(Node* child, bool cleanup);

  Node* mParent = nullptr;
  std::vector<Node*> mChildren;  // retained
  int mTag = INVALID_TAG;
  std::string mName;
  int mLocalZOrder = 0;
  unsigned long mArrival = 0;  // order of arrival among siblings, for stable z sorting

  Vec2 mPosition;
  Vec2 mAnchorPoint;
  Size mContentSize;
  float mScaleX = 1;
  float mScaleY = 1;
  float mRotation = 0;
  bool mVisible = true;
  Color3B mColor;
  uint8_t mOpacity = 255;

  bool mRunning = false;
  bool mPaused = true;  // a node that never entered does not run its work
  std::vector<Ref<Listener>> mListeners;
};

/// The root of a tree; its size is the window (design) size. The director's running scene.
class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
};

/// A node of window size; every screen and popup is one.
class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
};

}  // namespace engine
