// The controller's clock: its one-second tick on the play screen, and the pause accounting that moves
// the start times forward by every paused span, the first pause start standing when pauses nest.
#include "Classes/controller/GameLogic.h"

#include <gtest/gtest.h>

#include "Classes/screens/PlayScene.h"
#include "cardgame/CardGameTestFixture.h"

namespace cardtest {
namespace {

constexpr const char* kTimerKey = "PlayScene::onRepeatTimer";

class GameLogicTimerTest : public CardGameTest {
 protected:
  TestTableGame* playing() {
    TestTableGame* game = deal(Screen::Live);
    run(3);
    game->firstMoveCard();
    run(2.05);
    return game;
  }
  bool ticking() { return logic->mPlayScene->isScheduled(kTimerKey); }
};

TEST_F(GameLogicTimerTest, APauseOfThirtySecondsLeavesThePlayTimeWhereItWas) {
  TestTableGame* game = playing();
  const double atPause = game->playTime;
  const double start = game->startTime;
  const double ownStart = logic->mStartTime;
  logic->pause();
  EXPECT_FALSE(ticking());
  run(30);
  EXPECT_EQ(game->playTime, atPause);
  logic->resume();
  EXPECT_TRUE(ticking());
  EXPECT_EQ(logic->mPauseStartTime, 0);
  EXPECT_NEAR(game->startTime, start + 30, 0.03);
  EXPECT_NEAR(logic->mStartTime, ownStart + 30, 0.03);
  run(1.05);
  EXPECT_GE(game->playTime, atPause);
  EXPECT_LT(game->playTime, atPause + 1.1);
}

TEST_F(GameLogicTimerTest, NestedPausesCountFromTheFirstAndAResumeWithoutAPauseOnlyRestartsTheTick) {
  TestTableGame* game = playing();
  const double start = game->startTime;
  logic->pause();
  run(5);
  logic->pause();
  run(5);
  logic->pauseTimer();
  logic->resume();
  EXPECT_NEAR(game->startTime, start + 10, 0.03);

  // No pause to account for: resume restarts the tick, resumeTimer does nothing at all.
  logic->stopRepeatTimer();
  logic->resumeTimer();
  EXPECT_FALSE(ticking());
  logic->resume();
  EXPECT_TRUE(ticking());
  EXPECT_NEAR(game->startTime, start + 10, 0.03);
}

TEST_F(GameLogicTimerTest, TicksOutsidePlayChangeNothing) {
  TestTableGame* game = playing();
  logic->mPlaying = false;
  const double shown = game->playTime;
  const int seconds = game->scoreDisplay.seconds;
  run(5);
  logic->onRepeatTimer(0);
  logic->updateGame(0);
  EXPECT_EQ(game->playTime, shown);
  EXPECT_EQ(game->scoreDisplay.seconds, seconds);
  // A second start of the tick while it runs schedules nothing new.
  logic->mPlaying = true;
  logic->startRepeatTimer();
  logic->startRepeatTimer();
  EXPECT_TRUE(ticking());
}

}  // namespace
}  // namespace cardtest
