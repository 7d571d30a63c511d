// Node selectors: first firing, one firing per frame, pause, entry, clean-up, changes from inside.
#include "engine/scene/Timers.h"

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

using testing::frame;
using testing::frames;

class TimersTest : public testing::StagedTest {
 protected:
  std::vector<float> firings;
  // The selector holds a pointer to the fixture and appends the dt it receives, so firings shows
  // both how often it ran and how much time it was told had passed.
  Node::Selector recorder() {
    return [this](float dt) { firings.push_back(dt); };
  }
};

// A default frame lasts 0.025 s. Three frames reach 0.075, short of the interval, and the fourth
// reaches 0.1.
TEST_F(TimersTest, ARepeatingSelectorFirstFiresOneIntervalAfterScheduling) {
  Node* node = addNode();
  node->schedule("tick", recorder(), 0.1f);
  frames(3);
  EXPECT_TRUE(firings.empty());
  frame();
  ASSERT_EQ(firings.size(), 1u);
  EXPECT_NEAR(firings[0], 0.1f, 1e-6);
  frames(4);
  EXPECT_EQ(firings.size(), 2u);
  scene->removeAllChildren();
}

// The 0.35 s frame covers three intervals but gives one firing that carries the whole 0.35. The
// count then restarts: the next 0.05 is too short, and the second makes 0.1.
TEST_F(TimersTest, FiresAtMostOncePerFrameWithTheTimeSinceItsLastFiring) {
  Node* node = addNode();
  node->schedule("tick", recorder(), 0.1f);
  frame(0.35f);
  frame(0.05f);
  frame(0.05f);
  EXPECT_EQ(firings, (std::vector<float>{0.35f, 0.1f}));
  scene->removeAllChildren();
}

TEST_F(TimersTest, IsScheduledUntilUnscheduleAndAOnceSelectorUnschedulesItself) {
  Node* node = addNode();
  node->schedule("repeat", recorder(), 0.1f);
  node->scheduleOnce("once", recorder(), 0.5f);
  // Thirty frames are 0.75 s, past the 0.5 s delay, so the once selector has fired and removed
  // itself while the repeating one is still scheduled.
  frames(30);
  EXPECT_TRUE(node->isScheduled("repeat"));
  EXPECT_FALSE(node->isScheduled("once"));
  node->unschedule("repeat");
  EXPECT_FALSE(node->isScheduled("repeat"));
  size_t fired = firings.size();
  frames(10);
  EXPECT_EQ(firings.size(), fired);
  scene->removeAllChildren();
}

TEST_F(TimersTest, OnceSelectorFiresOnceAfterItsDelay) {
  Node* node = addNode();
  node->scheduleOnce("once", recorder(), 0.5f);
  // Nineteen frames reach 0.475 s and the twentieth completes the delay. The forty after it would
  // show a second firing.
  frames(19);
  EXPECT_TRUE(firings.empty());
  frame();
  frames(40);
  ASSERT_EQ(firings.size(), 1u);
  EXPECT_NEAR(firings[0], 0.5f, 1e-5);
  scene->removeAllChildren();
}

TEST_F(TimersTest, SchedulingAKeyAgainReplacesItAndRestartsItsInterval) {
  Node* node = addNode();
  std::vector<int> which;
  node->schedule(
      "k", [&](float) { which.push_back(1); }, 0.1f);
  frames(3);
  node->schedule(
      "k", [&](float) { which.push_back(2); }, 0.1f);
  // Six frames have now passed, 0.15 s, so the first selector would have fired had it survived.
  // The replacement has counted 0.075 and needs one more frame.
  frames(3);
  EXPECT_TRUE(which.empty());
  frame();
  EXPECT_EQ(which, std::vector<int>{2});
  scene->removeAllChildren();
}

TEST_F(TimersTest, ASelectorWaitsForEntryAndPauseStopsItsClock) {
  // Created outside the scene so that it is not entered yet. The Ref keeps it alive, since each
  // frame drains the release pool.
  Ref<Node> node(Node::create());
  node->schedule("tick", recorder(), 0.1f);
  frames(10);
  EXPECT_TRUE(firings.empty());
  scene->addChild(node);
  frames(2);
  node->pause();
  frames(10);
  node->resume();
  EXPECT_TRUE(firings.empty());
  // Two frames before the pause and two after it make 0.1 s. Neither the ten frames before entry
  // nor the ten paused ones count.
  frames(2);
  ASSERT_EQ(firings.size(), 1u);
  EXPECT_NEAR(firings[0], 0.1f, 1e-6) << "paused time does not count";
  scene->removeAllChildren();
}

TEST_F(TimersTest, CleanupDropsSelectorsAndRemovalWithoutCleanupKeepsThem) {
  Node* kept = addNode();
  Node* dropped = addNode();
  // Removal from the scene drops the scene's reference, and the later frames drain the pool. This
  // extra reference keeps the node usable until the matching release below.
  kept->retain();
  kept->schedule("tick", recorder(), 0.1f);
  dropped->schedule("tick", recorder(), 0.1f);
  kept->removeFromParentAndCleanup(false);
  dropped->removeFromParentAndCleanup(true);
  EXPECT_TRUE(kept->isScheduled("tick"));
  // Twice the interval passes. The dropped node has lost its selector, and the kept one has it but
  // does not count while outside the scene.
  frames(8);
  EXPECT_TRUE(firings.empty());
  scene->addChild(kept);
  frames(4);
  EXPECT_EQ(firings.size(), 1u);
  kept->release();
  scene->removeAllChildren();
}

TEST_F(TimersTest, ASelectorMayUnscheduleItselfOrCleanUpItsNode) {
  Node* node = Node::create();
  scene->addChild(node);
  ReleasePool::instance().drain();  // the scene holds the only reference
  int calls = 0;
  Node* other = addNode();
  other->schedule(
      "self",
      [&, other](float) {
        ++calls;
        other->unschedule("self");
      },
      0);
  node->schedule(
      "gone",
      [&, node](float) {
        ++calls;
        // The scene held the last reference, so the node may be destroyed while its own selector
        // is still running. The tick has to cope with that.
        node->removeFromParentAndCleanup(true);
      },
      0);
  frames(3);
  // An interval of 0 is due on each frame, so two calls in three frames mean that both selectors
  // stopped after their first.
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(other->isScheduled("self"));
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  scene->removeAllChildren();
}

TEST_F(TimersTest, ASelectorScheduledDuringATickStartsCountingInTheNextOne) {
  Node* node = addNode();
  // Had "second" joined the tick in progress, its interval of 0 would make it fire in the same
  // frame.
  node->scheduleOnce(
      "first", [&](float) { node->schedule("second", recorder(), 0); }, 0);
  frame();
  EXPECT_TRUE(firings.empty());
  frame();
  EXPECT_EQ(firings.size(), 1u);
  scene->removeAllChildren();
}

}  // namespace
}  // namespace engine
