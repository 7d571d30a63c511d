// The hand-over queue: what runs when, on which thread, and in which order.
#include "engine/core/GameThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "CoreTestSupport.h"

namespace {

using coretest::kFrame;
using engine::GameThread;

// Exercises the queue that hands closures over to the thread that runs frames. Cases post from the
// test's own thread or from helper threads, step frames through the runtime, then check what ran,
// in which order and how much is still pending. The closures write to plain locals without a lock,
// which works because they run on the test's thread, inside a step or at once through runOrPost.
class GameThreadTest : public coretest::CoreTest {};

TEST_F(GameThreadTest, PostAlwaysWaitsForTheNextFrameAndKeepsOrder) {
  std::vector<int> ran;
  ASSERT_TRUE(GameThread::isCurrent());
  GameThread::post([&] { ran.push_back(1); });
  GameThread::post([&] { ran.push_back(2); });
  GameThread::post([&] { ran.push_back(3); });
  EXPECT_TRUE(ran.empty()) << "post never runs inside the call, even on the game thread";
  EXPECT_EQ(GameThread::pending(), 3u);

  rt().step(kFrame);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(GameThread::pending(), 0u);
  rt().step(kFrame);
  EXPECT_EQ(ran.size(), 3u) << "each closure runs once";
}

TEST_F(GameThreadTest, ClosuresPostedWhileDrainingRunInTheNextFrame) {
  std::vector<std::string> ran;
  GameThread::post([&] {
    ran.push_back("first");
    // A drain has to stop at the work that was waiting when it began. Otherwise a closure that
    // keeps posting itself would hold the frame for ever.
    GameThread::post([&] { ran.push_back("posted by first"); });
    GameThread::runOrPost([&] { ran.push_back("run at once by first"); });
  });
  rt().step(kFrame);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "run at once by first"}));
  rt().step(kFrame);
  EXPECT_EQ(ran.back(), "posted by first");
}

TEST_F(GameThreadTest, RunOrPostRunsAtOnceOnlyOnTheGameThread) {
  int ran = 0;
  GameThread::runOrPost([&] { ++ran; });
  EXPECT_EQ(ran, 1);

  // Starts as true so that the check below fails if the thread never wrote its answer.
  bool otherIsCurrent = true;
  std::thread other([&] {
    otherIsCurrent = GameThread::isCurrent();
    GameThread::runOrPost([&] { ++ran; });
  });
  other.join();
  EXPECT_FALSE(otherIsCurrent);
  EXPECT_EQ(ran, 1) << "handed over, not run on the other thread";
  rt().step(kFrame);
  EXPECT_EQ(ran, 2);
}

TEST_F(GameThreadTest, UnboundQueueHasNoGameThread) {
  GameThread::unbind();
  EXPECT_FALSE(GameThread::isBound());
  EXPECT_FALSE(GameThread::isCurrent());
  int ran = 0;
  // With no thread recorded, even the caller's own thread does not count as the game thread, so
  // the closure is queued.
  GameThread::runOrPost([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  // The first frame records the thread that runs frames.
  rt().step(kFrame);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(GameThread::isCurrent());
}

TEST_F(GameThreadTest, WorkFromASecondThreadWaitsForAFrame) {
  std::atomic<int> ran{0};
  std::vector<int> order;
  std::thread poster([&] {
    for (int i = 0; i < 50; ++i) {
      // i is copied because the loop has moved on by the time the closure runs.
      GameThread::post([&, i] {
        order.push_back(i);
        ran.fetch_add(1);
      });
    }
  });
  poster.join();
  EXPECT_EQ(ran.load(), 0) << "nothing runs until a frame is stepped";
  EXPECT_EQ(GameThread::pending(), 50u);

  rt().step(kFrame);
  EXPECT_EQ(ran.load(), 50);
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(GameThreadTest, EachPosterKeepsItsOrderWhileFramesRun) {
  constexpr int kPerPoster = 500;
  std::vector<int> seenA, seenB;
  std::atomic<int> finished{0};
  // The thread outlives this call, but seen refers to the caller's vector, which stays in place
  // until after the joins.
  auto posterOf = [&](std::vector<int>& seen) {
    return std::thread([&] {
      for (int i = 0; i < kPerPoster; ++i) GameThread::post([&seen, i] { seen.push_back(i); });
      finished.fetch_add(1);
    });
  };
  std::thread a = posterOf(seenA);
  std::thread b = posterOf(seenB);
  while (finished.load() < 2) {
    rt().step(kFrame);
    std::this_thread::yield();
  }
  a.join();
  b.join();
  // A poster may add its last closures after the loop's final drain and before finished reaches 2,
  // so one more frame is needed to collect them.
  rt().step(kFrame);
  ASSERT_EQ(seenA.size(), static_cast<size_t>(kPerPoster));
  ASSERT_EQ(seenB.size(), static_cast<size_t>(kPerPoster));
  // Only the order within one poster is fixed. How the two mix depends on thread scheduling, which
  // is why each has its own vector.
  for (int i = 0; i < kPerPoster; ++i) {
    EXPECT_EQ(seenA[i], i);
    EXPECT_EQ(seenB[i], i);
  }
}

TEST_F(GameThreadTest, QueueRunsWhileTheDirectorIsPaused) {
  rt().pause();
  int ran = 0;
  // The call that ends the pause comes through the queue itself, so a queue that stood still
  // during a pause could never be resumed this way.
  GameThread::post([&] {
    ++ran;
    rt().resume();  // as an advert's dismissal does
  });
  rt().step(kFrame);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(rt().isPaused());
}

TEST_F(GameThreadTest, NothingRunsWhileTheFrameLoopIsStopped) {
  int ran = 0;
  rt().stopFrames();
  rt().stopFrames();  // twice in a row, as two background calls do
  GameThread::post([&] { ++ran; });
  rt().stepFrames(5, kFrame);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(GameThread::pending(), 1u);

  // One start undoes both stops: stopping does not nest.
  rt().startFrames();
  rt().step(kFrame);
  EXPECT_EQ(ran, 1) << "posted work runs in the first frame after the restart";
}

TEST_F(GameThreadTest, AFailingClosureDoesNotStopTheRest) {
  coretest::LogCapture capture;
  int ran = 0;
  // The exception is caught around the single closure and its text logged, so the drain goes on to
  // the next one.
  GameThread::post([] { throw std::runtime_error("broken reply"); });
  GameThread::post([&] { ++ran; });
  rt().step(kFrame);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(capture.has(engine::LogPriority::Error, "broken reply"));
}

TEST_F(GameThreadTest, ResetDropsWaitingWork) {
  int ran = 0;
  GameThread::post([&] { ++ran; });
  // Without this, a closure left by one case could run in a later one, with references to locals
  // that are gone.
  rt().reset();
  rt().step(kFrame);
  EXPECT_EQ(ran, 0);
}

}  // namespace
