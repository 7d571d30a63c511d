// The action runner: next-frame start, order across nodes, waiting, pause, clean-up from inside.
#include "engine/scene/ActionRunner.h"

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

using testing::frame;
using testing::frames;
using testing::LogCapture;
using testing::ProbeAction;

// Drives probe actions through hand-made ticks and reads back the progress values each probe
// stored, so timing is checked without a clock. The tests queue work on nodes under a shared
// running scene, call `frame` or `frames` to advance it, then compare progress, running counts and
// targets. Work queued by `runAction` is left alone until a later tick, so the checks come in
// pairs around a tick. Several tests keep a `Ref` or a retain, because the runner and the tree
// drop finished or cleaned-up objects.
class ActionRunnerTest : public testing::StagedTest {};

TEST_F(ActionRunnerTest, AnActionFirstAdvancesInTheNextTickByThatTicksTime) {
  Node* node = addNode();
  ProbeAction* a = ProbeAction::create(1);
  node->runAction(a);
  EXPECT_TRUE(a->progress.empty());
  frame(0.25f);
  ASSERT_EQ(a->progress.size(), 1u);
  EXPECT_FLOAT_EQ(a->progress[0], 0.25f);
}

TEST_F(ActionRunnerTest, AZeroDurationActionRunsOnceInTheNextTickNeverInsideRunAction) {
  Node* node = addNode();
  ProbeAction* a = ProbeAction::create(0);
  node->runAction(a);
  EXPECT_TRUE(a->progress.empty());
  EXPECT_EQ(node->getNumberOfRunningActions(), 1);
  frame();
  // A zero duration has no fraction to report, so the single step gives the end value 1.0 straight
  // away.
  EXPECT_EQ(a->progress, std::vector<float>{1.0f});
  EXPECT_EQ(node->getNumberOfRunningActions(), 0) << "finished actions are removed at once";
  frame();
  EXPECT_EQ(a->progress.size(), 1u);
}

TEST_F(ActionRunnerTest, AnActionStartedDuringATickWaitsForTheNextTick) {
  Node* node = addNode();
  ProbeAction* later = ProbeAction::create(0);
  // `later` is started from within the tick that runs the outer action. The outer one ends in that
  // tick and is removed, so the count of 1 below is `later` alone, still without progress.
  node->runAction(ProbeAction::create(0, [&](float) { node->runAction(later); }));
  frame();
  EXPECT_TRUE(later->progress.empty());
  EXPECT_EQ(node->getNumberOfRunningActions(), 1);
  frame();
  EXPECT_EQ(later->progress.size(), 1u);
}

TEST_F(ActionRunnerTest, ActionsAdvanceInTheOrderTheyWereStartedAcrossNodes) {
  Node* first = addNode();
  Node* second = addNode();
  std::vector<std::string> order;
  auto probe = [&](const char* name) {
    // The callbacks refer to the local `order`, so they must not run once the test has returned.
    return ProbeAction::create(1, [&order, name](float) { order.push_back(name); });
  };
  second->runAction(probe("second-a"));
  first->runAction(probe("first-a"));
  second->runAction(probe("second-b"));
  first->runAction(probe("first-b"));
  frame();
  EXPECT_EQ(order, (std::vector<std::string>{"second-a", "first-a", "second-b", "first-b"}));
  scene->removeAllChildren();
}

TEST_F(ActionRunnerTest, AnActionOnANodeThatIsNotRunningWaitsForEntryAndCounts) {
  Ref<Node> node(Node::create());
  ProbeAction* a = ProbeAction::create(0.1f);
  node->runAction(a);
  // These ticks must add nothing to the elapsed time. The duration is 0.1, so the 0.05 tick after
  // entry gives exactly 0.5; any time counted while detached would push it higher.
  frames(3);
  EXPECT_TRUE(a->progress.empty());
  EXPECT_EQ(node->getNumberOfRunningActions(), 1);
  scene->addChild(node);
  frame(0.05f);
  ASSERT_EQ(a->progress.size(), 1u);
  EXPECT_FLOAT_EQ(a->progress[0], 0.5f);
  scene->removeAllChildren();
}

TEST_F(ActionRunnerTest, PausedWorkKeepsItsStateAndContinuesOnResume) {
  Node* node = addNode();
  ProbeAction* a = ProbeAction::create(1);
  node->runAction(a);
  frame(0.25f);
  node->pause();
  // One full second passes while paused, enough to finish the action if it counted. After
  // resuming, 0.25 + 0.25 of 1 second gives 0.5.
  frames(4, 0.25f);
  EXPECT_EQ(a->progress.size(), 1u);
  node->resume();
  frame(0.25f);
  ASSERT_EQ(a->progress.size(), 2u);
  EXPECT_FLOAT_EQ(a->progress[1], 0.5f);
  scene->removeAllChildren();
}

TEST_F(ActionRunnerTest, RemovalWithoutCleanupKeepsActionsWhichContinueOnReentry) {
  Node* node = addNode();
  // Removal drops the parent's reference, so this extra one keeps the node alive while it is
  // detached. It is given back after the scene holds the node again.
  node->retain();
  ProbeAction* a = ProbeAction::create(1);
  node->runAction(a);
  frame(0.25f);
  node->removeFromParentAndCleanup(false);
  frames(2, 0.25f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1);
  EXPECT_EQ(a->progress.size(), 1u);
  scene->addChild(node);
  frame(0.25f);
  EXPECT_FLOAT_EQ(a->progress.back(), 0.5f);
  node->release();
  scene->removeAllChildren();
}

TEST_F(ActionRunnerTest, CleanupFromInsideOneOfTheNodesOwnActionsIsSafe) {
  Node* parent = addNode();
  Node* node = Node::create();
  Node* child = Node::create();
  node->addChild(child);
  parent->addChild(node);
  // Without this drain the pool would still own `node`, and removal from inside the callback would
  // not put its lifetime to the test.
  ReleasePool::instance().drain();  // the parent now holds the only reference to `node`

  ProbeAction* other = ProbeAction::create(1);
  ProbeAction* childWork = ProbeAction::create(1);
  node->runAction(ProbeAction::create(0, [node](float) {
    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
  }));
  // Clean-up makes the node let go of its actions, yet their progress and target are read
  // afterwards. These references keep both probes valid until then.
  Ref<ProbeAction> keepOther(other);
  Ref<ProbeAction> keepChild(childWork);
  node->runAction(other);
  child->runAction(childWork);
  // Taken after all objects exist, so a lower count after the tick can come only from something
  // being freed during it.
  long before = Object::liveCount();
  frame();
  EXPECT_TRUE(other->progress.empty()) << "a cleaned-up node's later actions do not run";
  EXPECT_TRUE(childWork->progress.empty()) << "clean-up is recursive";
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_LT(Object::liveCount(), before) << "the node was freed after its callback returned";
  EXPECT_EQ(other->getTarget(), nullptr);
}

TEST_F(ActionRunnerTest, StoppingAnActionThatEndedIsHarmless) {
  Node* node = addNode();
  // Held by a `Ref` because the runner removes it on finishing, within the three ticks, and it is
  // still passed to `stopAction` afterwards.
  Ref<ProbeAction> a(ProbeAction::create(0.05f));
  node->runAction(a);
  ProbeAction* running = ProbeAction::create(1);
  node->runAction(running);
  frames(3);
  EXPECT_TRUE(a->isDone());
  node->stopAction(a);
  node->stopAction(nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1);
  node->stopAction(running);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionRunnerTest, StopAllActionsFromInsideAnActionEndsTheRestOfThisTick) {
  Node* node = addNode();
  ProbeAction* later = ProbeAction::create(1);
  // The callback stops its own action as well as `later`, hence the count of 0. `later` stands
  // behind it in start order and must be skipped in the tick already under way.
  node->runAction(ProbeAction::create(1, [node](float) { node->stopAllActions(); }));
  node->runAction(later);
  frame();
  EXPECT_TRUE(later->progress.empty());
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionRunnerTest, AnActionAlreadyRunningIsRefused) {
  LogCapture logs;
  Node* first = addNode();
  Node* second = addNode();
  ProbeAction* a = ProbeAction::create(1);
  first->runAction(a);
  // The second start must change nothing: the target stays `first`, and `second` gains no action.
  second->runAction(a);
  EXPECT_EQ(second->getNumberOfRunningActions(), 0);
  EXPECT_EQ(a->getTarget(), first);
  EXPECT_EQ(first->runAction(nullptr), nullptr);
  EXPECT_TRUE(logs.contains("already running"));
  scene->removeAllChildren();
}

TEST_F(ActionRunnerTest, ADestroyedNodeTakesItsActionsWithIt) {
  // The runner is a shared instance, so the counts are compared with this starting value and not
  // with zero.
  size_t before = ActionRunner::instance().size();
  {
    Ref<Node> loose(Node::create());
    loose->runAction(ProbeAction::create(1));
    loose->runAction(ProbeAction::create(2));
    EXPECT_EQ(ActionRunner::instance().size(), before + 2);
    // Leaves `loose` as the sole owner of the node, so the end of the block destroys it. Its two
    // actions must leave the runner without any explicit stop.
    ReleasePool::instance().drain();
  }
  EXPECT_EQ(ActionRunner::instance().size(), before);
}

}  // namespace
}  // namespace engine
