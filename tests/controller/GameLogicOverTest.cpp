// Game over on a live play screen with a real deal database: the game ends once, the clear animation
// plays over every card, the saved game goes, the clear and the best time are stored under the deal
// in the database, and the result screen replaces the play screen 0.4 s + 0.5 s later with the
// figures of the game. A lost game and a replay record nothing but still open the result.
#include "Classes/controller/GameLogic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayResultScene.h"
#include "Classes/screens/PlayScene.h"
#include "cardgame/DatabaseTestFixture.h"
#include "cardgame/TestTableGame.h"
#include "engine/base/Object.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Files.h"
#include "support/PlayTable.h"

namespace {

using cardtest::TestTableGame;

constexpr int kKind = 5;

class GameOverTest : public cardgame_test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    cardtest::registerCardFrames();
    MyOSService::setUrlPlayStart(false);
    GameUser::getInstance()->interstitialPercentage = 0;
    ASSERT_TRUE(installDatabase());
    // The result screen the hand-over opens is built from the packaged layout and sheets.
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(SOLITAIRE_ASSETS_DIR);
    files.setSearchPaths({"Published"});
    files.setResolutionOrder({"resources"});
  }
  void TearDown() override {
    table.close();
    keep = nullptr;
    DatabaseTest::TearDown();
  }

  /// A game of the first listed deal (or of the stage) on a live play screen, its clock running, and a
  /// saved game on disk.
  TestTableGame* playing(int stageIndex = -1) {
    table.openScreen({320, 420});
    // The result step replaces the play screen; the test still reads it afterwards.
    keep = table.scene;
    game = new TestTableGame(kKind);
    table.makeController(kKind, stageIndex, stageIndex < 0 ? 0 : -1, game);
    table.logic->setup();
    table.logic->start();
    play_test::PlayTable::run(3);
    game->firstMoveCard();
    play_test::PlayTable::run(2);
    EXPECT_TRUE(table.scene->saveGame());
    return game;
  }

  /// The result screen on the running scene, or null.
  static PlayResultScene* shownResult() {
    engine::Scene* running = engine::Runtime::instance().runningScene();
    if (running == nullptr || running->getChildren().empty()) return nullptr;
    return dynamic_cast<PlayResultScene*>(running->getChildren().back());
  }

  /// Steps frames until the saved game is gone (the end of the clear animation), then until the
  /// result screen shows; answers the seconds from the one to the other (nullopt when either never came).
  std::optional<double> runToResult(double* animationSeconds = nullptr) {
    const double start = engine::Clock::monotonic();
    for (double t = 0; t < 20 && std::filesystem::exists(PlayScene::saveGamePath()); t += 0.025) {
      play_test::PlayTable::run(0.025);
    }
    if (std::filesystem::exists(PlayScene::saveGamePath())) return std::nullopt;
    const double finished = engine::Clock::monotonic();
    if (animationSeconds != nullptr) *animationSeconds = finished - start;
    for (double t = 0; t < 20 && shownResult() == nullptr; t += 0.025) play_test::PlayTable::run(0.025);
    if (shownResult() == nullptr) return std::nullopt;
    return engine::Clock::monotonic() - finished;
  }

  /// The play clock shows exactly `seconds` from now on (no time runs after the end).
  void playedFor(double seconds) {
    game->savedPlayTime = seconds;
    game->startTime = CardGame::now();
    game->playTime = seconds;
  }

  void setStoredBest(int dealId, int hundredths) {
    ASSERT_TRUE(cardgame_test::execSql(copyPath(),
                                       "UPDATE winning_data SET highscore = " + std::to_string(hundredths) +
                                           " WHERE idx = " + std::to_string(dealId)));
  }
  int storedBest(int dealId) { return db()->selectHighscore(kKind, dealId, nullptr); }

  play_test::PlayTable table{1.7e9};
  engine::Ref<PlayScene> keep;
  TestTableGame* game = nullptr;
};

TEST_F(GameOverTest, AClearEndsOnceRecordsTheBestTimeAndHandsOverToTheResult) {
  playing();
  const int dealId = game->dealIdInPlay;
  ASSERT_GE(dealId, 1);
  ASSERT_EQ(PlayScene::dealIndex, 0);
  playedFor(8.5);
  game->clearGame();
  EXPECT_FALSE(table.logic->mPlaying);
  EXPECT_TRUE(table.logic->mFinished);
  // The clear animation takes every card.
  EXPECT_EQ(table.logic->mClearAnime.cards.size(), game->allCards.size());
  const int score = game->scorePoint;
  // A second end of the same game does nothing.
  table.logic->gameOver(false);
  EXPECT_TRUE(table.logic->mClearedResult);

  double animation = 0;
  const std::optional<double> handOver = runToResult(&animation);
  ASSERT_TRUE(handOver.has_value());
  EXPECT_GE(animation, 0.5);
  EXPECT_NEAR(*handOver, 0.9, 0.06);
  EXPECT_EQ(storedBest(dealId), 850);
  EXPECT_TRUE(DatabaseManager::isCleared(db()->selectClearedDate(kKind, dealId).c_str()));

  const PlayResultScene* result = shownResult();
  EXPECT_TRUE(result->mCleared);
  EXPECT_FALSE(result->mReplay);
  EXPECT_TRUE(result->mRegisterRanking);
  EXPECT_DOUBLE_EQ(result->mClearTime, 8.5);
  EXPECT_EQ(result->mScore, score);
  EXPECT_EQ(result->mMoves, game->cardMoveCount);
  EXPECT_EQ(result->mGameType, kKind);
  EXPECT_EQ(result->mGameId, 13);
  EXPECT_EQ(result->mStageIndex, -1);
  EXPECT_EQ(result->mDealIndex, 0);
  EXPECT_EQ(result->mDealId, dealId);
  EXPECT_FALSE(result->mLastStage);
  EXPECT_FLOAT_EQ(result->mPrevBestTime, 0.001f);
  EXPECT_EQ(table.logic->mScorePoint, game->scoreDisplay.score);
}

TEST_F(GameOverTest, TheBestTimeIsStoredOnlyWhenNoneIsOrTheClearIsFasterAndLongerThanTenSeconds) {
  struct Row {
    const char* name;
    int storedBefore;  // hundredths, 0: none
    double clearSeconds;
    int storedAfter;
    float prevBest;
  };
  const Row rows[] = {
      {"first clear", 0, 8.5, 850, 0.001f},
      {"not below the best", 850, 9.0, 850, 8.501f},
      {"below the best but not above ten seconds", 850, 7.0, 850, 8.501f},
      {"below the best", 1234, 12.0, 1200, 12.341f},
      {"not below the best and its thousandth", 1234, 12.5, 1234, 12.341f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    playing();
    const int dealId = game->dealIdInPlay;
    setStoredBest(dealId, row.storedBefore);
    playedFor(row.clearSeconds);
    game->clearGame();
    ASSERT_TRUE(runToResult().has_value());
    EXPECT_EQ(storedBest(dealId), row.storedAfter);
    EXPECT_FLOAT_EQ(shownResult()->mPrevBestTime, row.prevBest);
    table.close();
  }
}

TEST_F(GameOverTest, ALostGameOrAReplayRecordsNothingButStillOpensTheResult) {
  struct Row {
    const char* name;
    bool replay;
    bool cleared;
  };
  const Row rows[] = {{"no moves left", false, false}, {"a replay that clears", true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    playing();
    const int dealId = game->dealIdInPlay;
    game->autoPlayMode = row.replay;
    playedFor(30);
    if (row.cleared) {
      game->clearGame();
    } else {
      table.logic->gameOver(false);
    }
    const std::optional<double> handOver = runToResult();
    ASSERT_TRUE(handOver.has_value());
    EXPECT_NEAR(*handOver, 0.9, 0.06);
    EXPECT_EQ(storedBest(dealId), 0);
    EXPECT_EQ(db()->selectClearedDate(kKind, dealId), "");
    const PlayResultScene* result = shownResult();
    EXPECT_FALSE(result->mCleared);
    EXPECT_EQ(result->mReplay, row.replay);
    EXPECT_FALSE(result->mRegisterRanking);
    table.close();
  }
}

TEST_F(GameOverTest, TheLastFixedStageSaysSoAndShowsTheStagesDeal) {
  playing(99);
  table.logic->mStageDeal = 7;
  table.logic->gameOver(true);
  ASSERT_TRUE(runToResult().has_value());
  EXPECT_TRUE(shownResult()->mLastStage);
  EXPECT_EQ(shownResult()->mStageIndex, 99);
  EXPECT_EQ(shownResult()->mDealIndex, 7);
}

TEST_F(GameOverTest, WithAnAdvertDueTheResultWaitsForItToClose) {
  GameUser::getInstance()->interstitialPercentage = 100;
  playing();
  game->clearGame();
  for (double t = 0; t < 20 && std::filesystem::exists(PlayScene::saveGamePath()); t += 0.025) {
    play_test::PlayTable::run(0.025);
  }
  play_test::PlayTable::run(0.45);
  ASSERT_TRUE(keep->mResultCallback);
  keep->onInterstitialPresent();
  play_test::PlayTable::run(12);
  EXPECT_EQ(shownResult(), nullptr);
  keep->onInterstitialDismiss();
  play_test::PlayTable::run(0.275);
  EXPECT_EQ(shownResult(), nullptr);
  play_test::PlayTable::run(0.05);
  EXPECT_NE(shownResult(), nullptr);
  GameUser::getInstance()->interstitialPercentage = 0;
}

}  // namespace
