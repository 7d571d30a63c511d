// Node geometry: bounding boxes in the parent's space, conversions along the parent chain.
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/Window.h"

namespace engine {
namespace {

using testing::SceneTest;

// Checks where nodes end up after anchor, scale and rotation, with expected numbers worked out by
// hand. Bounding boxes are tested from a table on single nodes, while conversions are tested on a
// nested chain in both directions. Visibility through ancestors, default sizes and scale accessors
// follow as separate tests. Results that pass through rotation are compared within 1e-3, because
// sine and cosine in floating point don't give exact zeros.
void expectRectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

void expectPointNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

class NodeGeometryTest : public SceneTest {};

// The anchor is a fraction of the size and is the point that lands on `position`. Rotation is in
// degrees, clockwise when positive, and `expected` is in the parent's space.
struct BoxCase {
  const char* name;
  Vec2 anchor;
  Vec2 position;
  Size size;
  float scaleX, scaleY, rotation;
  Rect expected;
};

class BoundingBoxTest : public SceneTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoundingBoxTest, BoxIsInTheParentsSpaceAfterScaleAndRotation) {
  const BoxCase& c = GetParam();
  // The node has no parent, so the box must follow from the node's own values alone.
  Node* node = Node::create();
  node->setAnchorPoint(c.anchor);
  node->setPosition(c.position);
  node->setContentSize(c.size);
  node->setScaleX(c.scaleX);
  node->setScaleY(c.scaleY);
  node->setRotation(c.rotation);
  expectRectNear(node->getBoundingBox(), c.expected);
}

// `scaled_about_anchor` turns 30 x 40 into 60 x 20 around (100, 100), so its corner is (100 - 30,
// 100 - 10). `half_turn_scaled` gives 20 x 40 reaching left and down from (50, 50), hence (30,
// 10). `eighth_turn` has a width of 10 times the root of 2, about 14.142. `mirrored` runs from x
// 10 back to 0, and the box still has a positive width.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBoxTest,
    ::testing::Values(
        BoxCase{"plain", {0, 0}, {10, 20}, {30, 40}, 1, 1, 0, Rect(10, 20, 30, 40)},
        BoxCase{"centred_anchor", {0.5f, 0.5f}, {100, 100}, {30, 40}, 1, 1, 0, Rect(85, 80, 30, 40)},
        BoxCase{"scaled_about_anchor", {0.5f, 0.5f}, {100, 100}, {30, 40}, 2, 0.5f, 0, Rect(70, 90, 60, 20)},
        BoxCase{"quarter_turn", {0.5f, 0.5f}, {100, 100}, {30, 40}, 1, 1, 90, Rect(80, 85, 40, 30)},
        // Clockwise about the lower-left corner: the box hangs below the position.
        BoxCase{"quarter_turn_at_corner", {0, 0}, {0, 0}, {30, 40}, 1, 1, 90, Rect(0, -30, 40, 30)},
        BoxCase{"half_turn_scaled", {0, 0}, {50, 50}, {10, 20}, 2, 2, 180, Rect(30, 10, 20, 40)},
        BoxCase{"eighth_turn",
                {0.5f, 0.5f},
                {0, 0},
                {10, 10},
                1,
                1,
                45,
                Rect(-7.0711f, -7.0711f, 14.1421f, 14.1421f)},
        BoxCase{"mirrored", {0, 0}, {10, 0}, {10, 10}, -1, 1, 0, Rect(0, 0, 10, 10)}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(NodeGeometryTest, ClockwiseIsPositiveInAYUpWorld) {
  Ref<Node> node(Node::create());
  node->setRotation(90);
  // Without a parent the node's own transform leads straight to world space. A clockwise quarter
  // turn takes the x axis to negative y.
  expectPointNear(node->convertToWorldSpace(Vec2(1, 0)), Vec2(0, -1));
}

TEST_F(NodeGeometryTest, ConversionsFollowTheWholeParentChain) {
  Node* root = Node::create();
  root->setPosition(100, 50);
  root->setScale(2);
  Node* middle = Node::create();
  middle->setPosition(10, 10);
  middle->setRotation(90);
  Node* leaf = Node::create();
  leaf->setContentSize(Size(20, 20));
  leaf->setAnchorPoint(Vec2(0.5f, 0.5f));
  leaf->setPosition(5, 0);
  root->addChild(middle);
  middle->addChild(leaf);

  // Leaf centre (10, 10) → middle (5, 0) → rotated clockwise (0, -5) → root (10, 5) → world (120, 60).
  Vec2 world = leaf->convertToWorldSpace(Vec2(10, 10));
  expectPointNear(world, Vec2(120, 60));
  // The way back must undo each step in reverse order and return the starting point.
  expectPointNear(leaf->convertToNodeSpace(world), Vec2(10, 10));
  // A world point converted into the parent's space can be tested against the bounding box.
  Vec2 inMiddle = middle->convertToNodeSpace(Vec2(120, 60));
  EXPECT_TRUE(leaf->getBoundingBox().containsPoint(inMiddle));
  // World (160, 60) is (30, 5) in the root and (20, -5) from the middle's origin; undoing the turn
  // gives (5, 20). The leaf's box there spans y -10 to 10, so the point is outside.
  EXPECT_FALSE(leaf->getBoundingBox().containsPoint(middle->convertToNodeSpace(Vec2(160, 60))));
}

TEST_F(NodeGeometryTest, VisibleInTreeNeedsEveryAncestorVisible) {
  Node* root = Node::create();
  Node* middle = Node::create();
  Node* leaf = Node::create();
  root->addChild(middle);
  middle->addChild(leaf);
  EXPECT_TRUE(leaf->isVisibleInTree());
  // Hiding the middle node leaves the leaf's own flag set. The tree-wide answer changes for the
  // node and what is below it, but not for the root above.
  middle->setVisible(false);
  EXPECT_TRUE(leaf->isVisible());
  EXPECT_FALSE(leaf->isVisibleInTree());
  EXPECT_FALSE(middle->isVisibleInTree());
  EXPECT_TRUE(root->isVisibleInTree());
}

TEST_F(NodeGeometryTest, ScenesAndLayersTakeTheWindowSizeAndAnchorAtTheirCorner) {
  // The window size is shared state, so it is saved here and put back at the end. The new size is
  // set before the nodes are created.
  Size saved = windowSize();
  setWindowSize(Size(640, 1136));
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  Node* node = Node::create();
  EXPECT_EQ(scene->getContentSize(), Size(640, 1136));
  EXPECT_EQ(layer->getContentSize(), Size(640, 1136));
  EXPECT_EQ(node->getContentSize(), Size(0, 0));
  // The casts give the list a single element type, which the loop needs in order to deduce it.
  for (Node* n : {static_cast<Node*>(scene), static_cast<Node*>(layer), node}) {
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0));
  }
  setWindowSize(saved);
}

TEST_F(NodeGeometryTest, UniformScaleReadsScaleX) {
  Node* node = Node::create();
  node->setScaleX(2);
  node->setScaleY(3);
  // With unequal scales the single getter can't describe both, and it reports x: 2, not 3.
  // `setScale` writes both axes.
  EXPECT_EQ(node->getScale(), 2);
  node->setScale(0.5f);
  EXPECT_EQ(node->getScaleX(), 0.5f);
  EXPECT_EQ(node->getScaleY(), 0.5f);
}

}  // namespace
}  // namespace engine
