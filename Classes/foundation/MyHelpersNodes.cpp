// MyHelpers: finding nodes by tag, and pausing or resuming whole subtrees.
#include "MyHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace {

// Depth first, a node before its children; `node` itself is not tested. Stops at the first hit
// when `first` is set.
void collectByTag(engine::Node* node, int tag, bool first, std::vector<engine::Node*>& found) {
  for (engine::Node* child : node->getChildren()) {
    if (child->getTag() == tag) {
      found.push_back(child);
      if (first) return;
    }
    // The search goes on below a child that matched too, so with `first` unset nested nodes with
    // the same tag are all collected.
    collectByTag(child, tag, first, found);
    // Passes a hit found deeper down up through every level; without it the siblings would still
    // be searched.
    if (first && !found.empty()) return;
  }
}

}  // namespace

engine::Node* MyHelpers::findByTag(engine::Node* node, int tag) {
  if (node == nullptr || tag == engine::Node::INVALID_TAG) return nullptr;
  std::vector<engine::Node*> found;
  collectByTag(node, tag, true, found);
  return found.empty() ? nullptr : found.front();
}

// The result is in depth-first order, so its front is the node findByTag would return.
std::vector<engine::Node*> MyHelpers::findByTagAll(engine::Node* node, int tag) {
  std::vector<engine::Node*> found;
  if (node == nullptr || tag == engine::Node::INVALID_TAG) return found;
  collectByTag(node, tag, false, found);
  return found;
}

// Meeting `except` ends that branch, so its whole subtree keeps running, not just the node itself.
void MyHelpers::pauseAll(engine::Node* node, engine::Node* except) {
  if (node == nullptr || node == except) return;
  node->pause();
  for (engine::Node* child : node->getChildren()) pauseAll(child, except);
}

void MyHelpers::pauseChildrenAll(engine::Node* node) {
  if (node == nullptr) return;
  for (engine::Node* child : node->getChildren()) pauseAll(child, nullptr);
}

// Has no exception and no memory of earlier states: a node that was paused on its own before
// pauseAll is resumed here as well.
void MyHelpers::resumeAll(engine::Node* node) {
  if (node == nullptr) return;
  node->resume();
  for (engine::Node* child : node->getChildren()) resumeAll(child);
}

void MyHelpers::resumeChildrenAll(engine::Node* node) {
  if (node == nullptr) return;
  for (engine::Node* child : node->getChildren()) resumeAll(child);
}

// The children start fading at once, but the returned action is not run here. It is a separate
// fade of the same length for the caller to use, and it is returned even when the node is null.
engine::IntervalAction* MyHelpers::fadeOutChildren(engine::Node* node, float seconds) {
  if (node != nullptr) {
    for (engine::Node* child : node->getChildren()) child->runAction(engine::act::fadeAway(seconds));
  }
  return engine::act::fadeAway(seconds);
}
