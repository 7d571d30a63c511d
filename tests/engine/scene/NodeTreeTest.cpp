// The node tree: tags, drawing order, adding and removing children, the scene of a node.
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include "SceneTestSupport.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::SceneTest;

// Reads child order as a list of tags, which lets the ordering tests compare whole sequences and
// print them when they differ. The other tests build small detached trees and check links from
// both ends, the child's parent and the parent's children. Where lifetime matters, the release
// pool is drained first, so that the tree or a `Ref` is the remaining owner. Refused operations
// are checked by the unchanged tree and, for some of them, by the logged reason.
std::vector<int> tagsOf(const Node* parent) {
  std::vector<int> tags;
  for (const Node* c : parent->getChildren()) tags.push_back(c->getTag());
  return tags;
}

class NodeTreeTest : public SceneTest {};

TEST_F(NodeTreeTest, UnsetTagIsMinusOneAndTagZeroFindsOnlyATaggedChild) {
  Node* parent = Node::create();
  Node* untagged = Node::create();
  parent->addChild(untagged);
  EXPECT_EQ(untagged->getTag(), -1);
  EXPECT_EQ(parent->getChildByTag(0), nullptr);
  // An untagged child is present and its tag is -1, yet searching for that value finds nothing.
  // The invalid tag means no tag and is not a key to search by.
  EXPECT_EQ(parent->getChildByTag(Node::INVALID_TAG), nullptr);

  Node* zero = Node::create();
  // The arguments after the child are z and then tag, so this child gets tag 0 at z 0.
  parent->addChild(zero, 0, 0);
  EXPECT_EQ(parent->getChildByTag(0), zero);
}

// The tags serve as labels, so the expected order can be written without node pointers.
struct OrderCase {
  const char* name;
  std::vector<std::pair<int, int>> adds;  // (tag, z) in order of arrival
  std::vector<int> expectedTags;
};

class DrawingOrderTest : public NodeTreeTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawingOrderTest, ChildrenAreOrderedByLocalZThenArrival) {
  Node* parent = Node::create();
  // The pairs hold the tag first, while `addChild` takes z first, so the two are swapped here.
  for (auto [tag, z] : GetParam().adds) parent->addChild(Node::create(), z, tag);
  EXPECT_EQ(tagsOf(parent), GetParam().expectedTags);
}

// In `ties_keep_arrival`, tags 2 and 4 share z 1 and tags 1 and 3 share z 2. The lower z comes
// first and arrival order holds within each group, giving 2, 4, 1, 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawingOrderTest,
    ::testing::Values(OrderCase{"arrival", {{1, 0}, {2, 0}, {3, 0}}, {1, 2, 3}},
                      OrderCase{"z_first", {{1, 5}, {2, -1}, {3, 0}}, {2, 3, 1}},
                      OrderCase{"ties_keep_arrival", {{1, 2}, {2, 1}, {3, 2}, {4, 1}}, {2, 4, 1, 3}},
                      OrderCase{"default_goes_last_among_zero", {{1, 10}, {2, 0}, {3, 0}}, {2, 3, 1}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(NodeTreeTest, SetLocalZOrderReordersAtOnceAndALateArrivalGoesLast) {
  Node* parent = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  parent->addChild(a, 0, 1);
  parent->addChild(b, 1, 2);
  parent->addChild(c, 1, 3);

  a->setLocalZOrder(1);  // now z 1 and the newest: after b and c
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 3, 1}));
  // Going from z 1 to -1 moves `c` in front of the others at once, with no later sorting step
  // needed before the order is read.
  c->setLocalZOrder(-1);
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{3, 2, 1}));
  // Setting the same z must not count as a new arrival, or `b` would move behind `a`.
  b->setLocalZOrder(1);  // unchanged z keeps its place
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(c->getLocalZOrder(), -1);
}

TEST_F(NodeTreeTest, AddChildWithoutZUsesTheChildsOwnZ) {
  Node* parent = Node::create();
  Node* high = Node::create();
  // Set before the node has a parent, and `addChild` without a z must keep it. The next child has
  // z 0 and arrives later but goes in front, so `high` stays last.
  high->setLocalZOrder(3);
  parent->addChild(high);
  parent->addChild(Node::create());
  EXPECT_EQ(parent->getChildren().back(), high);
}

TEST_F(NodeTreeTest, RefusesNullASecondParentAndCycles) {
  LogCapture logs;
  Node* root = Node::create();
  Node* child = Node::create();
  Node* grandchild = Node::create();
  root->addChild(child);
  child->addChild(grandchild);

  root->addChild(nullptr);
  Node* other = Node::create();
  // `child` already belongs to `root` and must stay there; changing parents requires removal
  // first.
  other->addChild(child);
  // `root` has no parent, so the rule against a second parent doesn't stop this call. The check
  // for cycles has to, because `root` is an ancestor of `grandchild`.
  grandchild->addChild(root);
  child->addChild(child);

  EXPECT_EQ(root->getChildrenCount(), 1u);
  EXPECT_EQ(other->getChildrenCount(), 0u);
  EXPECT_EQ(grandchild->getChildrenCount(), 0u);
  EXPECT_EQ(child->getParent(), root);
  EXPECT_EQ(root->getParent(), nullptr);
  EXPECT_TRUE(logs.contains("already has a parent"));
  EXPECT_TRUE(logs.contains("cycle"));
}

TEST_F(NodeTreeTest, ParentRetainsChildrenAndReleasesThemOnRemoval) {
  Ref<Node> parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  // Drops the reference from creation, which leaves the parent's as the single one. The parent
  // itself survives because a `Ref` holds it.
  ReleasePool::instance().drain();
  EXPECT_EQ(child->referenceCount(), 1);
  long before = Object::liveCount();
  parent->removeChild(child);
  // Exactly one object fewer: removal released the last reference, so `child` must not be used
  // from here on.
  EXPECT_EQ(Object::liveCount(), before - 1);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, RemovalByTagAndRemoveAllChildren) {
  Node* parent = Node::create();
  for (int tag = 1; tag <= 3; ++tag) parent->addChild(Node::create(), 0, tag);
  parent->removeChildByTag(2);
  parent->removeChildByTag(42);  // missing: nothing happens
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 3}));
  Node* kept = parent->getChildByTag(3);
  // Keeps the node readable after its parent lets go, so that its cleared parent link can be
  // checked.
  kept->retain();
  parent->removeAllChildren();
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(kept->getParent(), nullptr);
  kept->release();
}

TEST_F(NodeTreeTest, ChildByName) {
  Node* parent = Node::create();
  Node* named = Node::create();
  named->setName("panel");
  parent->addChild(Node::create());
  parent->addChild(named);
  // The unnamed child was added first, so the search has to pass over it. A name that no child has
  // gives null.
  EXPECT_EQ(parent->getChildByName("panel"), named);
  EXPECT_EQ(parent->getChildByName(""), nullptr);
  EXPECT_EQ(parent->getChildByName("missing"), nullptr);
}

TEST_F(NodeTreeTest, GetSceneWalksUpToTheSceneAndIsNullWhenDetached) {
  Scene* scene = Scene::create();
  Node* layer = Layer::create();
  Node* leaf = Node::create();
  scene->addChild(layer);
  layer->addChild(leaf);
  EXPECT_EQ(leaf->getScene(), scene);
  // The walk includes the starting node, so a scene is its own scene.
  EXPECT_EQ(scene->getScene(), scene);

  Node* loose = Node::create();
  Node* looseChild = Node::create();
  loose->addChild(looseChild);
  // Having a parent is not enough: the walk ends at `loose`, which is no scene, and the result is
  // null.
  EXPECT_EQ(looseChild->getScene(), nullptr);
  leaf->retain();
  // The result follows the present links, so it becomes null as soon as the leaf is removed.
  layer->removeChild(leaf);
  EXPECT_EQ(leaf->getScene(), nullptr);
  leaf->release();
}

TEST_F(NodeTreeTest, DestroyedParentDetachesItsChildren) {
  Node* child = Node::create();
  // Lets the child outlive its parent. The parent's destructor must clear the back link, or
  // `getParent` would return a pointer to freed memory.
  child->retain();
  {
    Ref<Node> parent(Node::create());
    parent->addChild(child);
    // Takes away the pool's reference, so the parent is destroyed at the end of this block and not
    // at some later drain.
    ReleasePool::instance().drain();
  }
  EXPECT_EQ(child->getParent(), nullptr);
  child->release();
}

}  // namespace
}  // namespace engine
