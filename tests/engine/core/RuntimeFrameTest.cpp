// One frame's fixed order of work, director pause, the stopped frame loop and timing through frames.
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "CoreTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/core/GameThread.h"
#include "engine/scene/Listener.h"

namespace {

using coretest::Journal;
using coretest::kFrame;
using coretest::ProbeScene;
using engine::GameThread;
using engine::KeyCode;
namespace act = engine::act;

// Checks what one runtime frame does, in which order, and what pausing the director or stopping
// the frame loop holds back. Cases set up posted closures, key events, selectors, actions, scene
// changes and pooled objects, step frames of known length, then read the journal or their
// counters. A pause freezes selectors and actions but not the queue or input, while a stopped loop
// runs none of them. A scene change applies after the frame's actions, so a new scene's own
// actions start one frame later.
class RuntimeFrameTest : public coretest::CoreTest {
 protected:
  /// A layer on the scene whose key listener notes releases.
  engine::Layer* addKeyLayer(engine::Node* parent, const std::string& mark) {
    engine::Layer* layer = engine::Layer::create();
    engine::KeyListener* keys = engine::KeyListener::create();
    keys->onKeyReleased = [this, mark](KeyCode) { journal.push_back(mark); };
    layer->addListener(keys);
    parent->addChild(layer);
    return layer;
  }
  /// The entries of the journal that are among `marks`, in order.
  Journal only(std::initializer_list<std::string> marks) const {
    Journal out;
    for (const std::string& j : journal) {
      if (std::find(marks.begin(), marks.end(), j) != marks.end()) out.push_back(j);
    }
    return out;
  }
};

TEST_F(RuntimeFrameTest, OneFrameRunsItsWorkInTheFixedOrder) {
  ProbeScene* a = startWith("A");
  ProbeScene* b = ProbeScene::create("B", &journal);
  // Put into the pool while B is entering, that is, during the scene change. Its "pool:gone" at
  // the very end shows that the drain comes after that step.
  b->enterHook = [this] { (new coretest::Mortal(&journal, "pool"))->autorelease(); };

  GameThread::post([this] { journal.push_back("queue"); });
  addKeyLayer(a, "input");
  engine::InputRouter::instance().keyReleased(KeyCode::Back);
  // Due after 0.01 s, well within one 0.025 s frame, so it fires in the frame under test.
  a->scheduleOnce(
      "t", [this](float) { journal.push_back("selector"); }, 0.01f);
  a->runAction(act::call([this] { journal.push_back("action"); }));
  rt().replaceScene(b);
  journal.clear();

  rt().step(kFrame);
  // The probe scenes write other notes as well, such as "A:gone", so only the marks whose order
  // matters are compared.
  EXPECT_EQ(only({"queue", "input", "selector", "action", "A:exit", "A:cleanup", "B:enter", "pool:gone"}),
            (Journal{"queue", "input", "selector", "action", "A:exit", "A:cleanup", "B:enter", "pool:gone"}));
  // startWith used up the first frame to enter A.
  EXPECT_EQ(rt().frameCount(), 2u);
}

TEST_F(RuntimeFrameTest, PausedDirectorFreezesTimeButNotTheQueueOrInput) {
  ProbeScene* a = startWith("A");
  int calls = 0, firings = 0, keys = 0;
  a->runAction(act::chain({act::wait(0.1f), act::call([&] { ++calls; })}));
  a->schedule(
      "tick", [&](float) { ++firings; }, 0.05f);
  engine::KeyListener* listener = engine::KeyListener::create();
  listener->onKeyReleased = [&](KeyCode) { ++keys; };
  a->addListener(listener);

  rt().stepFrames(2, kFrame);  // 0.05 s of the 0.1 s wait done
  EXPECT_EQ(firings, 1);
  rt().pause();
  int posted = 0;
  GameThread::post([&] { ++posted; });
  engine::InputRouter::instance().keyReleased(KeyCode::Back);
  rt().stepFrames(10, kFrame);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(firings, 1);
  EXPECT_EQ(posted, 1) << "the hand-over queue runs while paused";
  EXPECT_EQ(keys, 1) << "input is dispatched while paused";

  // Scene time goes on from 0.05 to 0.075 and then 0.1, so the wait ends and the second tick falls
  // due on the second frame from here. The ten paused frames, 0.25 s in all, add nothing.
  rt().resume();
  rt().step(kFrame);
  EXPECT_EQ(calls, 0) << "the wait continues where it stopped";
  rt().step(kFrame);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(firings, 2);
}

TEST_F(RuntimeFrameTest, StoppedFrameLoopRunsNothingAtAll) {
  ProbeScene* a = startWith("A");
  int calls = 0, keys = 0, posted = 0;
  a->runAction(act::call([&] { ++calls; }));
  engine::KeyListener* listener = engine::KeyListener::create();
  listener->onKeyReleased = [&](KeyCode) { ++keys; };
  a->addListener(listener);
  uint64_t frames = rt().frameCount();

  rt().stopFrames();
  rt().stopFrames();
  EXPECT_FALSE(rt().framesRunning());
  GameThread::post([&] { ++posted; });
  engine::InputRouter::instance().keyReleased(KeyCode::Back);
  // Requested while the loop is stopped, so the change stays pending and A remains the running
  // scene.
  rt().replaceScene(ProbeScene::create("B", &journal));
  (new coretest::Mortal(&journal, "pooled"))->autorelease();
  journal.clear();
  rt().stepFrames(8, kFrame);
  EXPECT_EQ(calls + keys + posted, 0);
  EXPECT_TRUE(journal.empty()) << "no scene change, no pool drain";
  EXPECT_EQ(rt().runningScene(), a);
  EXPECT_EQ(rt().frameCount(), frames);

  // Stopping held the work back without dropping it: a single frame now handles the closure, the
  // key, the action, the scene change and the pool.
  rt().startFrames();
  rt().step(kFrame);
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(keys, 1);
  // A's action still gets its turn, because actions run ahead of the scene change that takes A off
  // in this same frame.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(static_cast<ProbeScene*>(rt().runningScene())->name(), "B");
  EXPECT_EQ(only({"pooled:gone"}).size(), 1u);
  EXPECT_EQ(rt().frameCount(), frames + 1);
}

TEST_F(RuntimeFrameTest, ActionOnASceneWaitsUntilItRuns) {
  int ran = 0;
  // The pool's reference goes at the first frame's drain, so this one has to keep the scene alive
  // until it is run.
  engine::Ref<ProbeScene> scene = ProbeScene::create("A", &journal);
  scene->runAction(act::call([&] { ++ran; }));
  rt().stepFrames(3, kFrame);  // no scene yet
  rt().runWithScene(scene);
  EXPECT_EQ(rt().runningScene(), nullptr) << "the first scene too starts at the scene-change step";
  rt().step(kFrame);
  EXPECT_EQ(rt().runningScene(), scene.get());
  EXPECT_EQ(ran, 0) << "the scene entered after this frame's actions";
  rt().step(kFrame);
  EXPECT_EQ(ran, 1);
}

TEST_F(RuntimeFrameTest, ZeroDelayFromAnEnterHookRunsOnceInTheNextFrame) {
  startWith("A");
  ProbeScene* b = ProbeScene::create("B", &journal);
  int ran = 0;
  b->enterHook = [&] {
    // The scene being entered already counts as the running one here. Had this still been A, the
    // action would have left with it and ran would stay 0.
    engine::Scene* running = rt().runningScene();
    running->runAction(act::chain({act::wait(0), act::call([&] { ++ran; })}));
    EXPECT_EQ(ran, 0) << "never inside the call";
  };
  rt().replaceScene(b);
  rt().step(kFrame);
  EXPECT_EQ(ran, 0);
  rt().step(kFrame);
  EXPECT_EQ(ran, 1);
  rt().stepFrames(5, kFrame);
  EXPECT_EQ(ran, 1);
}

TEST_F(RuntimeFrameTest, OneShotTimerReplacesTheFirstSceneHalfASecondAfterItStarts) {
  ProbeScene* splash = ProbeScene::create("splash", &journal);
  engine::Layer* layer = engine::Layer::create();
  // Scheduled before the layer is in any running scene, as a splash layer does in its init.
  layer->scheduleOnce(
      "timeout", [this](float) { rt().replaceScene(ProbeScene::create("top", &journal)); }, 0.5f);
  splash->addChild(layer);
  rt().runWithScene(splash);
  rt().step(kFrame);  // enters

  // The delay counts from the scene's entry, not from the earlier scheduling. The checks at 0.45
  // and 0.6 s keep clear of the 0.5 s mark, so rounding in the summed float frame times cannot
  // decide the result.
  rt().stepFrames(18, kFrame);  // 0.45 s since entry
  EXPECT_EQ(rt().runningScene(), splash);
  rt().stepFrames(6, kFrame);  // 0.6 s
  ASSERT_NE(rt().runningScene(), nullptr);
  EXPECT_EQ(static_cast<ProbeScene*>(rt().runningScene())->name(), "top");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "top:enter"), 1);
}

TEST_F(RuntimeFrameTest, RepeatingSelectorFiresAtMostOncePerFrame) {
  ProbeScene* a = startWith("A");
  std::vector<float> slow, fast;
  a->schedule(
      "slow", [&](float dt) { slow.push_back(dt); }, 1.0f);
  // This interval fits 400 times into a 0.4 s frame, yet missed firings are not made up: three
  // frames give three entries. The slow one passes its 1.0 s only in the third frame, at 1.2 s.
  a->schedule(
      "fast", [&](float dt) { fast.push_back(dt); }, 0.001f);
  rt().stepFrames(3, 0.4f);
  ASSERT_EQ(slow.size(), 1u) << "first firing one interval after scheduling";
  EXPECT_NEAR(slow[0], 1.2f, 1e-4) << "with the time since scheduling";
  EXPECT_EQ(fast.size(), 3u);
  EXPECT_TRUE(a->isScheduled("slow"));
}

TEST_F(RuntimeFrameTest, SceneRunningFlagIsReadableFromAnotherThread) {
  // Starts a thread for one read and joins it before returning, so each call gives a settled
  // answer.
  auto readElsewhere = [this] {
    bool seen = true;
    std::thread reader([&] { seen = rt().isSceneRunningAtomic(); });
    reader.join();
    return seen;
  };
  EXPECT_FALSE(readElsewhere());
  rt().runWithScene(ProbeScene::create("A", &journal));
  EXPECT_FALSE(readElsewhere()) << "not before the frame applies it";
  rt().step(kFrame);
  EXPECT_TRUE(readElsewhere());
  // A was the only scene, so popping it leaves none running and the flag goes back to false.
  rt().popScene();
  rt().step(kFrame);
  EXPECT_FALSE(readElsewhere());
}

TEST_F(RuntimeFrameTest, FrameSettingsAndBadFrameTimes) {
  rt().setFrameInterval(0.025);
  EXPECT_DOUBLE_EQ(rt().frameInterval(), 0.025);
  coretest::LogCapture capture;
  // Zero and negative intervals are refused and the earlier 0.025 stays in force.
  rt().setFrameInterval(0);
  rt().setFrameInterval(-1);
  EXPECT_DOUBLE_EQ(rt().frameInterval(), 0.025);
  rt().setDisplayStats(false);
  EXPECT_FALSE(rt().isDisplayStats());

  ProbeScene* a = startWith("A");
  int ran = 0;
  // The wait is shorter than one normal frame, so the final step must finish it. Had -5 been added
  // to its elapsed time, 0.025 s would not be enough and ran would stay 0.
  a->runAction(act::chain({act::wait(0.02f), act::call([&] { ++ran; })}));
  double before = engine::Clock::monotonic();
  rt().step(-5.0f);
  rt().step(std::nanf(""));
  EXPECT_EQ(ran, 0) << "a bad frame time counts as 0";
  EXPECT_DOUBLE_EQ(engine::Clock::monotonic(), before);
  EXPECT_TRUE(capture.has(engine::LogPriority::Error, "frame time"));
  rt().step(kFrame);
  EXPECT_EQ(ran, 1);
}

TEST_F(RuntimeFrameTest, StepInsideAFrameIsRefused) {
  coretest::LogCapture capture;
  int inner = 0;
  uint64_t frames = rt().frameCount();
  GameThread::post([&] {
    // Posted ahead of the nested step so that there is work for it to find. Had that step run,
    // inner would be 1 before the outer frame ended.
    GameThread::post([&] { ++inner; });
    rt().step(kFrame);
  });
  rt().step(kFrame);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(rt().frameCount(), frames + 1);
  EXPECT_TRUE(capture.has(engine::LogPriority::Error, "inside a frame"));
  rt().step(kFrame);
  EXPECT_EQ(inner, 1);
}

TEST_F(RuntimeFrameTest, ReleasePoolDrainsEveryFrame) {
  (new coretest::Mortal(&journal, "autoreleased"))->autorelease();
  // autorelease only hands the reference to the pool, so the object lives until the frame's drain
  // drops it.
  EXPECT_TRUE(journal.empty());
  rt().step(kFrame);
  EXPECT_EQ(journal, (Journal{"autoreleased:gone"}));
}

}  // namespace
