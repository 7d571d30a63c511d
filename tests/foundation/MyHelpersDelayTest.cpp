// Delayed calls: run once by the node's actions as frames are stepped, and lost with the node.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include <thread>

#include "FoundationTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"

namespace {

using foundation_test::LogCapture;

constexpr float kFrame = 0.125f;  // exact in binary, so frame sums hit the delays exactly

class MyHelpersDelayTest : public ::testing::Test {
 protected:
  // The manual clock ties time to the frames stepped. The runtime is a shared instance, so it is
  // reset before each test as well as after.
  void SetUp() override {
    engine::Clock::useManual(1704132245.0);
    runtime().reset();
  }
  void TearDown() override {
    // Drops delays that are still waiting. Their callbacks capture this and must not run once the
    // fixture is gone.
    runtime().reset();
    engine::Clock::useReal();
  }

  static engine::Runtime& runtime() { return engine::Runtime::instance(); }

  // Runs a fresh scene and steps once so that it is the running scene.
  engine::Scene* startScene() {
    engine::Scene* scene = engine::Scene::create();
    runtime().runWithScene(scene);
    // The scene becomes the running one only in a frame, and a delay without a node needs a
    // running scene to attach to.
    runtime().step(kFrame);
    return scene;
  }

  int calls = 0;
};

TEST_F(MyHelpersDelayTest, ZeroDelayOnTheRunningSceneRunsOnceAtTheNextFrame) {
  engine::Scene* scene = startScene();
  MyHelpers::delay(0, [this] { ++calls; });
  EXPECT_EQ(calls, 0) << "never inside the call";
  EXPECT_EQ(scene->getNumberOfRunningActions(), 1);
  runtime().step(kFrame);
  EXPECT_EQ(calls, 1);
  // Five more frames show that the call does not repeat.
  runtime().stepFrames(5, kFrame);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scene->getNumberOfRunningActions(), 0);
}

TEST_F(MyHelpersDelayTest, RunsWhenTheSecondsHavePassed) {
  startScene();
  // Half a second is four frames of 0.125. After three frames, at 0.375, nothing may have run;
  // after six, at 0.75, it must have run once.
  MyHelpers::delay(0.5f, [this] { ++calls; });
  runtime().stepFrames(3, kFrame);
  EXPECT_EQ(calls, 0);
  runtime().stepFrames(3, kFrame);
  EXPECT_EQ(calls, 1);
}

TEST_F(MyHelpersDelayTest, ReplacingTheSceneFirstCancelsIt) {
  engine::Scene* first = startScene();
  engine::Scene* second = engine::Scene::create();
  // Both requests come from inside a frame: the switch happens at that frame's scene-change step,
  // before the delay's next frame.
  first->runAction(engine::act::call([this, second] {
    // The delay attaches to first, which is still the running scene at this point, and so goes
    // away with it.
    MyHelpers::delay(0, [this] { ++calls; });
    runtime().replaceScene(second);
  }));
  runtime().stepFrames(4, kFrame);
  EXPECT_EQ(runtime().runningScene(), second);
  EXPECT_EQ(calls, 0);
}

TEST_F(MyHelpersDelayTest, ReplacingTheSceneCancelsALongerDelay) {
  startScene();
  MyHelpers::delay(1.0f, [this] { ++calls; });
  runtime().step(kFrame);
  runtime().replaceScene(engine::Scene::create());
  // The delay needs eight frames and has had one. Sixteen more are twice its length, so a
  // surviving call would show.
  runtime().stepFrames(16, kFrame);
  EXPECT_EQ(calls, 0);
}

TEST_F(MyHelpersDelayTest, DelayOnANodeDiesWithTheNode) {
  engine::Scene* scene = startScene();
  engine::Node* node = engine::Node::create();
  scene->addChild(node);
  MyHelpers::delay(
      0.25f, [this] { ++calls; }, node);
  EXPECT_EQ(scene->getNumberOfRunningActions(), 0) << "the delay belongs to the given node";
  runtime().step(kFrame);
  // Only one of the two frames needed has passed, so the delay is still waiting when its node
  // goes.
  node->removeFromParentAndCleanup(true);
  runtime().stepFrames(4, kFrame);
  EXPECT_EQ(calls, 0);
}

// No scene was started after the reset in SetUp, so there is no node to carry the delay. The call
// is dropped with a log line and is not kept for a later scene.
TEST_F(MyHelpersDelayTest, WithoutAnyScenePlainlyDropsTheCall) {
  LogCapture logs;
  MyHelpers::delay(0, [this] { ++calls; });
  runtime().stepFrames(2, kFrame);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(logs.contains("delay"));
}

TEST_F(MyHelpersDelayTest, CallFromAnotherThreadIsHandedToTheGameThread) {
  startScene();
  LogCapture logs;
  // A default id stands for no thread, so the last check cannot pass unless the callback ran.
  std::thread::id ranOn;
  std::thread worker([&] {
    // Captures by reference, so the locals must live until the frames below have run the callback.
    MyHelpers::delay(0, [&] {
      ranOn = std::this_thread::get_id();
      ++calls;
    });
  });
  // Joining first makes it certain that the request was made, and lets calls be read without a
  // race. The zero below then shows that the worker did not run the callback itself.
  worker.join();
  EXPECT_TRUE(logs.contains("off the game thread"));
  EXPECT_EQ(calls, 0);
  // Several frames leave room for the handover to the game thread and then for the delay's own
  // next frame.
  runtime().stepFrames(3, kFrame);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
