// The scene-graph node: tree upkeep, running state, pause, clean-up, actions and selectors.
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionRunner.h"
#include "engine/scene/Listener.h"
#include "engine/scene/Timers.h"
#include "engine/scene/Window.h"

namespace engine {
namespace {
// Keeps the scene tree and carries running state, clean-up and drawing order through it, while
// actions and timed selectors go to the shared ActionRunner and Timers under the node's own
// pointer. Children join through insertChild, which retains them, and leave through detachChild or
// the parent's destructor, which release them. Hooks may change the tree during a walk, so the
// enter and exit walks use strong snapshots and check each child's parent again. A node enters
// before its children and exits after them.
constexpr const char* kTag = "scene";
unsigned long gArrival = 0;

// Strong copies of the children, for walks during which hooks may change the tree.
std::vector<Ref<Node>> snapshot(const std::vector<Node*>& children) {
  return std::vector<Ref<Node>>(children.begin(), children.end());
}
}  // namespace

Node* Node::create() {
  return createAutoreleased<Node>();
}

Node::Node() = default;

bool Node::init() {
  return true;
}

// Actions and selectors kept under this pointer are dropped and listeners lose their owner, so
// they do not refer to a destroyed node. Children get no exit or clean-up calls here; their parent
// pointer is cleared because one held elsewhere outlives this node.
Node::~Node() {
  ActionRunner::instance().removeAllFor(this);
  Timers::instance().unscheduleAll(this);
  for (Ref<Listener>& l : mListeners) l->setOwner(nullptr);
  std::vector<Node*> children;
  children.swap(mChildren);
  for (Node* c : children) {
    c->mParent = nullptr;
    c->release();
  }
}

// --- Tree ---------------------------------------------------------------------------------

void Node::addChild(Node* child) {
  if (child) insertChild(child, child->mLocalZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
  insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  if (child) child->mTag = tag;
  insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
  if (!child) {
    log(LogPriority::Error, kTag, "addChild with a null child; ignored");
    return;
  }
  if (child->mParent) {
    log(LogPriority::Error, kTag, "addChild with a child that already has a parent; ignored");
    return;
  }
  // The walk starts at this node, so adding a node to itself is caught as well as adding an
  // ancestor.
  for (const Node* n = this; n; n = n->mParent) {
    if (n == child) {
      log(LogPriority::Error, kTag, "addChild would make a cycle; ignored");
      return;
    }
  }
  child->retain();
  child->mParent = this;
  child->mLocalZOrder = z;
  sortChild(child);
  if (!mRunning) return;
  // onEnter may remove the child again and drop the last other reference; this one keeps it alive
  // for the second call.
  Ref<Node> keep(child);
  child->onEnter();
  child->onEnterTransitionDidFinish();
}

void Node::sortChild(Node* child) {
  // The newest arrival goes after every sibling of the same z.
  child->mArrival = ++gArrival;
  // Finds the first sibling with a greater z: among z values 0, 0, 1 a new 0 goes in at index 2.
  // The binary search needs mChildren sorted by z.
  auto at = std::upper_bound(mChildren.begin(), mChildren.end(), child->mLocalZOrder,
                             [](int z, const Node* n) { return z < n->mLocalZOrder; });
  mChildren.insert(at, child);
}

void Node::setLocalZOrder(int z) {
  if (z == mLocalZOrder) return;
  mLocalZOrder = z;
  if (!mParent) return;
  auto& siblings = mParent->mChildren;
  // Taken out before sortChild, whose search relies on the remaining siblings being in order. The
  // node then lands after the siblings of its new z, even those that arrived later.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  mParent->sortChild(this);
}

void Node::removeFromParent() {
  removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (mParent) mParent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
  removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // detachChild erases from mChildren, so the loop runs over a copy. A child already removed by an
  // earlier hook fails the parent check there and is skipped.
  for (Ref<Node>& c : snapshot(mChildren)) detachChild(c, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
  if (!child || child->mParent != this) return;
  Ref<Node> keep(child);  // the hooks below may drop every other reference
  // The hooks run while the child is still linked, so they can still reach its parent and scene.
  if (child->mRunning) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  if (child->mParent != this) return;  // already taken out by one of its hooks
  mChildren.erase(std::find(mChildren.begin(), mChildren.end(), child));
  child->mParent = nullptr;
  child->release();
}

Node* Node::getChildByTag(int tag) const {
  if (tag == INVALID_TAG) return nullptr;
  for (Node* c : mChildren) {
    if (c->mTag == tag) return c;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (Node* c : mChildren) {
    if (c->mName == name) return c;
  }
  return nullptr;
}

Scene* Node::getScene() const {
  const Node* root = this;
  while (root->mParent) root = root->mParent;
  // A root that is not a Scene fails the cast and gives null; a Scene gives itself.
  return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- Running state, pause, clean-up ---------------------------------------------------------

void Node::onEnter() {
  // Set before the children are walked, so that a child added by a hook is entered at once by
  // insertChild. The resume also ends a pause set while the node was out of the scene.
  mRunning = true;
  resume();
  for (Ref<Node>& c : snapshot(mChildren)) {
    // Passes over a child that a hook removed, and one removed and added again, which insertChild
    // has already entered.
    if (c->mParent == this && !c->mRunning) c->onEnter();
  }
}

void Node::onEnterTransitionDidFinish() {
  for (Ref<Node>& c : snapshot(mChildren)) {
    if (c->mParent == this) c->onEnterTransitionDidFinish();
  }
}

void Node::onExitTransitionDidStart() {
  for (Ref<Node>& c : snapshot(mChildren)) {
    if (c->mParent == this) c->onExitTransitionDidStart();
  }
}

void Node::onExit() {
  for (Ref<Node>& c : snapshot(mChildren)) {
    if (c->mParent == this && c->mRunning) c->onExit();
  }
  // The node stays running and keeps its pause state until its children have exited.
  pause();
  mRunning = false;
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAll();
  for (Ref<Node>& c : snapshot(mChildren)) c->cleanup();
}

// Only sets a flag, which makes isActive() false; nothing is unscheduled or stopped here.
void Node::pause() {
  mPaused = true;
}

void Node::resume() {
  mPaused = false;
}

// --- Actions and selectors ------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) {
    log(LogPriority::Error, kTag, "runAction with a null action; ignored");
    return nullptr;
  }
  ActionRunner::instance().add(action, this);
  return action;
}

void Node::stopAllActions() {
  ActionRunner::instance().removeAllFor(this);
}

void Node::stopAction(Action* action) {
  ActionRunner::instance().remove(action, this);
}

int Node::getNumberOfRunningActions() const {
  return ActionRunner::instance().countFor(this);
}

void Node::schedule(const std::string& key, Selector selector, float interval) {
  Timers::instance().schedule(this, key, std::move(selector), interval, Timers::Repeat::Forever);
}

void Node::scheduleOnce(const std::string& key, Selector selector, float delay) {
  Timers::instance().schedule(this, key, std::move(selector), delay, Timers::Repeat::Once);
}

void Node::unschedule(const std::string& key) {
  Timers::instance().unschedule(this, key);
}

void Node::unscheduleAll() {
  Timers::instance().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
  return Timers::instance().isScheduled(this, key);
}

// --- Listeners ------------------------------------------------------------------------------

void Node::addListener(Listener* listener) {
  if (!listener) {
    log(LogPriority::Error, kTag, "addListener with a null listener; ignored");
    return;
  }
  // Adding the same listener twice leaves a single entry.
  if (listener->getOwner() == this) return;
  if (listener->getOwner()) {
    log(LogPriority::Error, kTag, "addListener with a listener of another node; ignored");
    return;
  }
  listener->setOwner(this);
  mListeners.emplace_back(listener);
}

void Node::removeListener(Listener* listener) {
  auto it = std::find_if(mListeners.begin(), mListeners.end(),
                         [listener](const Ref<Listener>& l) { return l.get() == listener; });
  if (it == mListeners.end()) return;
  // The erase may drop the last other reference, so this one keeps the listener alive until its
  // owner is cleared.
  Ref<Listener> keep = *it;
  mListeners.erase(it);
  keep->setOwner(nullptr);
}

void Node::removeAllListeners() {
  std::vector<Ref<Listener>> listeners;
  // Swapped out first, so the node's own list is already empty while the owners are cleared.
  listeners.swap(mListeners);
  for (Ref<Listener>& l : listeners) l->setOwner(nullptr);
}

// --- Scene and layer ------------------------------------------------------------------------

Scene* Scene::create() {
  return createAutoreleased<Scene>();
}

bool Scene::init() {
  if (!Node::init()) return false;
  setContentSize(windowSize());
  return true;
}

Layer* Layer::create() {
  return createAutoreleased<Layer>();
}

bool Layer::init() {
  if (!Node::init()) return false;
  setContentSize(windowSize());
  return true;
}

}  // namespace engine
