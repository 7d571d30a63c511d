// The scene stack: when requests apply, the order of a switch, push/pop, pop to root and the end.
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/actions/Actions.h"

namespace {

using coretest::Journal;
using coretest::kFrame;
using coretest::ProbeScene;
using engine::Ref;
namespace act = engine::act;

// Drives the runtime's scene stack one frame at a time and checks what each request does and when.
// Scenes are probes that write marks such as "A:exit" into the fixture's shared journal, so the
// order of events across scenes can be compared as one list. A typical test starts a first scene,
// clears the journal, makes requests, calls step(kFrame) to have them applied, then reads the
// journal, the stack size and the running scene. Requests wait in a queue until a step, so checks
// made before the step see the old state.
class RuntimeScenesTest : public coretest::CoreTest {
 protected:
  ProbeScene* scene(const std::string& name) { return ProbeScene::create(name, &journal); }
  // Gives an empty string both when no scene runs and when the running one is not a ProbeScene,
  // since the cast yields null in both cases.
  std::string runningName() {
    auto* probe = dynamic_cast<ProbeScene*>(rt().runningScene());
    return probe ? probe->name() : "";
  }
};

TEST_F(RuntimeScenesTest, RequestsNeverActInsideTheCall) {
  ProbeScene* a = startWith("A");
  ProbeScene* b = scene("B");
  journal.clear();
  rt().replaceScene(b);
  rt().pushScene(scene("C"));
  rt().popScene();
  EXPECT_EQ(rt().runningScene(), a);
  EXPECT_TRUE(journal.empty());
  // The three requests are queued one by one and not merged. The step then applies them in order:
  // replace gives [B], push gives [B, C], pop gives [B], so C is dropped again.
  EXPECT_EQ(rt().pendingSceneRequests(), 3u);
  rt().step(kFrame);
  EXPECT_EQ(rt().runningScene(), b);
  EXPECT_EQ(rt().sceneStackSize(), 1u);
}

TEST_F(RuntimeScenesTest, ReplaceSwitchesRunningFirstThenExitsThenEnters) {
  // The Ref keeps A alive after the switch, so its recorded state can be read and the moment of
  // its destruction is chosen by the test.
  Ref<ProbeScene> a = startWith("A");
  ProbeScene* b = scene("B");
  journal.clear();
  rt().replaceScene(b);
  rt().step(kFrame);
  // There is no "A:gone" yet because the test still holds A.
  EXPECT_EQ(journal, (Journal{"A:exit", "A:cleanup", "B:enter"}));
  EXPECT_EQ(a->runningAtExit, b) << "the running scene is the new one before the old one exits";
  EXPECT_EQ(b->runningAtEnter, b) << "the running scene is already the new one in its enter hooks";
  EXPECT_TRUE(b->isRunning());
  EXPECT_FALSE(a->isRunning());
  a.reset();
  EXPECT_EQ(journal.back(), "A:gone") << "the director let go of the replaced scene";
}

TEST_F(RuntimeScenesTest, OldSceneRunsItsActionsInTheFrameOfTheRequestAndNoneAfter) {
  ProbeScene* a = startWith("A");
  Ref<ProbeScene> keepA = a;  // so its state can be read after the switch
  int first = 0, later = 0;
  // The call is due in the first frame, while the wait of 0.05 and the interval of 0.04 both
  // outlast one frame of 0.025. So only the first counter can move before the switch, and any
  // later count would mean that cleanup missed something.
  a->runAction(act::call([&] { ++first; }));
  a->runAction(act::chain({act::wait(0.05f), act::call([&] { ++later; })}));
  a->schedule(
      "sel", [&](float) { ++later; }, 0.04f);
  rt().replaceScene(scene("B"));
  rt().step(kFrame);
  EXPECT_EQ(first, 1) << "this frame's actions run before the switch";
  EXPECT_FALSE(a->isRunning());
  EXPECT_EQ(a->getNumberOfRunningActions(), 0) << "replace cleans the old scene up";
  EXPECT_FALSE(a->isScheduled("sel"));
  // Ten frames are 0.25 seconds, far past both delays, so work that had survived would show here.
  rt().stepFrames(10, kFrame);
  EXPECT_EQ(later, 0);
}

TEST_F(RuntimeScenesTest, RequestMadeDuringTheSwitchWaitsForTheNextFrame) {
  startWith("A");
  ProbeScene* b = scene("B");
  // The hook runs while the queue is being applied, which makes this a request from inside the
  // switch.
  b->enterHook = [this] { rt().replaceScene(scene("C")); };
  rt().replaceScene(b);
  rt().step(kFrame);
  EXPECT_EQ(runningName(), "B");
  // The one pending request is C's: applying the queue does not pick up what is added meanwhile.
  // Otherwise a scene that replaces itself on entry could chain switches within a single frame.
  EXPECT_EQ(rt().pendingSceneRequests(), 1u);
  rt().step(kFrame);
  EXPECT_EQ(runningName(), "C");
}

TEST_F(RuntimeScenesTest, PushKeepsTheCoveredSceneAndPopBringsItBack) {
  ProbeScene* a = startWith("A");
  int ran = 0;
  // The wait needs four frames of 0.025: one before the push, one in the frame of the push, and
  // two after the pop.
  a->runAction(act::chain({act::wait(0.1f), act::call([&] { ++ran; })}));
  rt().step(kFrame);  // 0.025 of 0.1 done
  ProbeScene* b = scene("B");
  journal.clear();
  rt().pushScene(b);
  rt().step(kFrame);  // 0.05 done, then covered
  // The covered scene exits but has no cleanup mark. That is the difference from replace, and it
  // is why its action survives.
  EXPECT_EQ(journal, (Journal{"A:exit", "B:enter"}));
  EXPECT_EQ(b->runningAtEnter, b);
  EXPECT_EQ(rt().sceneStackSize(), 2u);
  EXPECT_FALSE(a->isRunning());
  EXPECT_EQ(a->getNumberOfRunningActions(), 1) << "kept, not cleaned up";

  rt().stepFrames(10, kFrame);
  EXPECT_EQ(ran, 0) << "a covered scene is paused";

  journal.clear();
  rt().popScene();
  rt().step(kFrame);
  // B is released only after A has entered, so the popped scene is still alive while the switch
  // runs.
  EXPECT_EQ(journal, (Journal{"B:exit", "B:cleanup", "A:enter", "B:gone"}));
  EXPECT_EQ(a->runningAtEnter, a);
  EXPECT_EQ(rt().runningScene(), a);
  // The frame of the pop gave A no time, because actions run before the switch. This step brings
  // the wait to 0.075 and the next one to 0.1, when the call fires.
  rt().step(kFrame);
  EXPECT_EQ(ran, 0);
  rt().step(kFrame);
  EXPECT_EQ(ran, 1) << "the wait went on from where the push left it";
}

TEST_F(RuntimeScenesTest, PopToRootThenReplaceInOneFrameLeavesOnlyTheReplacement) {
  startWith("R");
  rt().pushScene(scene("A"));
  rt().step(kFrame);
  rt().pushScene(scene("B"));
  rt().step(kFrame);
  ASSERT_EQ(rt().sceneStackSize(), 3u);
  journal.clear();

  // Both requests are applied in the same step: the first cuts [R, A, B] down to [R], the second
  // swaps R for X. R is on top only in between, so it must not enter.
  rt().popToRootScene();
  rt().replaceScene(scene("X"));
  rt().step(kFrame);
  EXPECT_EQ(rt().sceneStackSize(), 1u);
  EXPECT_EQ(runningName(), "X");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "R:enter"), 0)
      << "the root is released without entering";
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:enter"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "X:enter"), 1);
  // Exactly one mark each: none would mean a scene is still held, two that it was recorded twice.
  for (const char* gone : {"R:gone", "A:gone", "B:gone"}) {
    EXPECT_EQ(std::count(journal.begin(), journal.end(), gone), 1) << gone;
  }
  for (const char* cleaned : {"R:cleanup", "A:cleanup", "B:cleanup"}) {
    EXPECT_EQ(std::count(journal.begin(), journal.end(), cleaned), 1) << cleaned;
  }
  // Only the running scene exits now; the covered ones exited when they were covered.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "B:exit"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:exit"), 0);
  // Gives the index of the first such mark, or the journal's size if it is absent. A missing
  // "X:enter" would therefore pass the comparison below, which relies on the counts checked above.
  auto at = [&](const char* mark) {
    return std::find(journal.begin(), journal.end(), mark) - journal.begin();
  };
  EXPECT_LT(at("B:exit"), at("X:enter"));
}

TEST_F(RuntimeScenesTest, PopToRootAloneUncoversTheRoot) {
  ProbeScene* root = startWith("R");
  rt().pushScene(scene("A"));
  rt().pushScene(scene("B"));
  rt().step(kFrame);
  EXPECT_EQ(runningName(), "B");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:enter"), 0) << "covered in the same frame it came";
  // Drops the marks of the setup, so the counts below belong to the pop alone.
  journal.clear();
  rt().popToRootScene();
  rt().step(kFrame);
  EXPECT_EQ(rt().runningScene(), root);
  EXPECT_EQ(rt().sceneStackSize(), 1u);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "R:enter"), 1);
  // A is cleaned up although it never entered: leaving the stack is what matters, not having run.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:cleanup"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "B:cleanup"), 1);
}

TEST_F(RuntimeScenesTest, PushAndPopInOneFrameLeaveTheRunningSceneAlone) {
  ProbeScene* a = startWith("A");
  journal.clear();
  rt().pushScene(scene("B"));
  rt().popScene();
  rt().step(kFrame);
  EXPECT_EQ(rt().runningScene(), a);
  // B was never on top at the end of a step, so it gets cleanup and release but no enter or exit.
  // A has no marks at all, as it is on top before and after.
  EXPECT_EQ(journal, (Journal{"B:cleanup", "B:gone"}));
}

TEST_F(RuntimeScenesTest, PoppingTheLastSceneEndsTheApp) {
  startWith("A");
  EXPECT_FALSE(rt().hasEnded());
  rt().popScene();
  rt().step(kFrame);
  EXPECT_TRUE(rt().hasEnded());
  EXPECT_EQ(rt().runningScene(), nullptr);
  EXPECT_EQ(rt().sceneStackSize(), 0u);
  EXPECT_FALSE(rt().isSceneRunningAtomic());
  EXPECT_FALSE(rt().framesRunning()) << "the frame loop ends";
  // The journal was not cleared after the start, so this is A's whole life from entry to release.
  EXPECT_EQ(journal, (Journal{"A:enter", "A:exit", "A:cleanup", "A:gone"}));

  coretest::LogCapture capture;
  rt().popScene();  // a late pop after the end
  // After the end, starting frames and stepping must be harmless, with no scene to run.
  rt().startFrames();
  rt().stepFrames(3, kFrame);
  EXPECT_TRUE(capture.has(engine::LogPriority::Warn, "no scene"));
}

TEST_F(RuntimeScenesTest, BadRequestsAreRefusedWithALogLine) {
  coretest::LogCapture capture;
  rt().replaceScene(nullptr);
  rt().pushScene(nullptr);
  rt().runWithScene(nullptr);
  // Null is refused in the call itself, so nothing reaches the queue, and each of the three calls
  // logs one line.
  EXPECT_EQ(rt().pendingSceneRequests(), 0u);
  EXPECT_EQ(capture.lines().size(), 3u);

  ProbeScene* a = startWith("A");
  capture.clear();
  rt().runWithScene(scene("second"));
  EXPECT_TRUE(capture.has(engine::LogPriority::Error, "already runs"));
  rt().pushScene(a);  // already on the stack
  // The log is read after a step, so the check holds whether the duplicate is refused in the call
  // or when the queue is applied.
  rt().step(kFrame);
  EXPECT_EQ(rt().sceneStackSize(), 1u);
  EXPECT_TRUE(capture.has(engine::LogPriority::Error, "already on the stack"));
}

TEST_F(RuntimeScenesTest, ReplaceWithNoSceneStartsTheFirstOne) {
  rt().replaceScene(scene("A"));
  rt().step(kFrame);
  EXPECT_EQ(runningName(), "A");
  // With an empty stack there is nothing to exit or clean up, so the entry is the only mark.
  EXPECT_EQ(journal, (Journal{"A:enter"}));
}

TEST_F(RuntimeScenesTest, ChildrenEnterWithTheirSceneAndExitBeforeIt) {
  ProbeScene* a = scene("A");
  engine::Layer* layer = engine::Layer::create();
  a->addChild(layer);
  rt().runWithScene(a);
  // Being added to a scene that is only requested does not start a child; it waits for the step
  // that enters the scene.
  EXPECT_FALSE(layer->isRunning());
  rt().step(kFrame);
  EXPECT_TRUE(layer->isActive());
  rt().pushScene(scene("B"));
  rt().step(kFrame);
  EXPECT_FALSE(layer->isRunning());
}

/// A layer whose entry pauses its parent, as a screen that pauses the whole scene on entry does.
class PausingLayer : public engine::Layer {
 public:
  static PausingLayer* create() { return engine::createAutoreleased<PausingLayer>(); }
  // Relies on having a parent, so the layer must be added to a scene before it enters. The base
  // class runs first, so the layer has finished its own entry when it pauses the parent.
  void onEnter() override {
    Layer::onEnter();
    getParent()->pause();
  }
};

TEST_F(RuntimeScenesTest, APauseMadeWhileEnteringSticks) {
  startWith("A");
  ProbeScene* b = scene("B");
  b->addChild(PausingLayer::create());
  int ran = 0;
  // In the hook the running scene is already B, so the action lands on B. A wait of 0 would end in
  // the first frame that B is not paused, so a count still at 0 can only come from the pause.
  b->enterHook = [&] {
    rt().runningScene()->runAction(act::chain({act::wait(0), act::call([&] { ++ran; })}));
  };
  // B has to be resumed before its children enter. Resuming it afterwards would undo the pause
  // that the layer makes.
  rt().replaceScene(b);
  rt().step(kFrame);
  EXPECT_TRUE(b->isRunning());
  EXPECT_TRUE(b->isPaused()) << "resumed before its children entered, paused by one of them";
  rt().stepFrames(5, kFrame);
  EXPECT_EQ(ran, 0) << "work queued on the paused scene waits";
  b->resume();
  rt().step(kFrame);
  EXPECT_EQ(ran, 1);
}

TEST_F(RuntimeScenesTest, ResetEndsEveryScene) {
  startWith("R");
  rt().pushScene(scene("A"));
  rt().step(kFrame);
  // Left in the queue on purpose: reset has to release a scene that was requested but never
  // applied, besides the two on the stack.
  rt().replaceScene(scene("pending"));
  journal.clear();
  rt().reset();
  EXPECT_EQ(rt().runningScene(), nullptr);
  EXPECT_EQ(rt().sceneStackSize(), 0u);
  EXPECT_EQ(rt().pendingSceneRequests(), 0u);
  EXPECT_EQ(rt().frameCount(), 0u);
  // A reset is not the end of the app, unlike popping the last scene, so the runtime can be
  // started again.
  EXPECT_FALSE(rt().hasEnded());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:exit"), 1);
  for (const char* gone : {"R:gone", "A:gone", "pending:gone"}) {
    EXPECT_EQ(std::count(journal.begin(), journal.end(), gone), 1) << gone;
  }
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "pending:enter"), 0);
}

}  // namespace
