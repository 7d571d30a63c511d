// The play screen: the saved game in the writable folder, the play clock held while popups cover the
// board, and the entries through which the popup queue reaches the live play screen.
#include "Classes/screens/PlayScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "engine/storage/VarFile.h"
#include "screens/PlayScreenFixture.h"
#include "support/LogCapture.h"

namespace cardtest {
namespace {

class PlaySceneTest : public PlayScreenTest {
 protected:
  static std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST(PlaySceneState, TheResetGivesTheStaticPlayStateItsStartValues) {
  PlayScene::gameId = 12;
  PlayScene::stageIndex = 4;
  PlayScene::dealIndex = 7;
  PlayScene::dealId = 8;
  PlayScene::dailyChallenge = PlayScene::autoPlay = PlayScene::demoPlay = true;
  PlayScene::needDealInfo = PlayScene::playPopup = PlayScene::gameSelectPopup = true;
  PlayScene::firstFlow = 2;
  PlayScene::gameId2 = PlayScene::gameId3 = 5;
  PlayScene::resetStaticState();
  EXPECT_EQ(PlayScene::gameId, 0);
  EXPECT_EQ(PlayScene::gameId2, -1);
  EXPECT_EQ(PlayScene::gameId3, -1);
  EXPECT_EQ(PlayScene::stageIndex, -1);
  EXPECT_EQ(PlayScene::dealIndex, -1);
  EXPECT_EQ(PlayScene::dealId, -1);
  for (bool flag : {PlayScene::dailyChallenge, PlayScene::autoPlay, PlayScene::demoPlay, PlayScene::playPopup,
                    PlayScene::gameSelectPopup}) {
    EXPECT_FALSE(flag);
  }
  EXPECT_TRUE(PlayScene::needDealInfo);
  EXPECT_EQ(PlayScene::firstFlow, 0);
}

TEST_F(PlaySceneTest, SaveWritesTheGamesKeysAndTheCommonKeys) {
  TestTableGame* game = playing();
  logic->mScorePoint = 120;
  ASSERT_TRUE(scene()->saveGame());
  EXPECT_TRUE(PlayScene::isSaveGame());
  const engine::VarMap saved = engine::VarFile::read(PlayScene::saveGamePath());
  EXPECT_EQ(MyHelpers::getValue(saved, "common.gameId").asInt(), 13);
  EXPECT_EQ(MyHelpers::getValue(saved, "common.gameId2").asInt(), 5);
  EXPECT_EQ(MyHelpers::getValue(saved, "common.gameId3").asInt(), logic->mDealIndex);
  EXPECT_EQ(MyHelpers::getValue(saved, "common.dealId").asInt(), PlayScene::dealId);
  EXPECT_EQ(MyHelpers::getValue(saved, "common.dealIndex").asInt(), PlayScene::dealIndex);
  EXPECT_EQ(MyHelpers::getValue(saved, "common.curStageIndex").asInt(), -1);
  EXPECT_EQ(MyHelpers::getValue(saved, "common.scorePoint").asInt(), 120);
  EXPECT_EQ(MyHelpers::getValue(saved, "cardMoveCount").asInt(), game->cardMoveCount);
  EXPECT_TRUE(MyHelpers::getValue(saved, "firstMoved").asBool());
}

TEST_F(PlaySceneTest, NothingIsWrittenWhenNoGameRunsOrTheGameAddsNoKey) {
  TestTableGame* game = playing();
  { std::ofstream(PlayScene::saveGamePath()) << "older game"; }
  game->autoPlayMode = true;  // a replay adds no key
  EXPECT_FALSE(scene()->saveGame());
  game->autoPlayMode = false;
  logic->mPlaying = false;
  EXPECT_FALSE(scene()->saveGame());
  EXPECT_EQ(fileText(PlayScene::saveGamePath()), "older game");
}

TEST_F(PlaySceneTest, AFailedWriteIsReportedAsAFailure) {
  playing();
  // Something that no file can replace stands where the saved game goes.
  std::filesystem::create_directories(PlayScene::saveGamePath() + "/kept");
  engine::testsupport::LogCapture log;
  EXPECT_FALSE(scene()->saveGame());
  EXPECT_TRUE(log.has("save game 0")) << log.text();
  EXPECT_TRUE(std::filesystem::exists(PlayScene::saveGamePath() + "/kept"));
  // No temporary file is left beside it.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(writable.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& n) { return n.rfind("savegame", 0) == 0; }),
            1);
}

TEST_F(PlaySceneTest, AStartLinkThrowsTheSavedGameAwayOnce) {
  playing();
  EXPECT_FALSE(PlayScene::isSaveGame());
  ASSERT_TRUE(scene()->saveGame());
  MyOSService::setUrlPlayStart(true);
  EXPECT_FALSE(PlayScene::isSaveGame());
  EXPECT_FALSE(std::filesystem::exists(PlayScene::saveGamePath()));
  EXPECT_FALSE(MyOSService::isUrlPlayStart());
  ASSERT_TRUE(scene()->saveGame());
  EXPECT_TRUE(PlayScene::isSaveGame());
}

TEST_F(PlaySceneTest, QueuedPopupsKeepTheWholeCoveredSpanOutOfPlayTime) {
  TestTableGame* game = playing();
  run(2);
  const double start = game->startTime;
  MyHelpers::Neighbours& outer = MyHelpers::neighbours();
  ASSERT_TRUE(outer.playScreenExists && outer.playScreenExists());
  outer.pauseTimer();  // the first popup
  EXPECT_TRUE(scene()->mPaused);
  EXPECT_FALSE(scene()->didActive());
  EXPECT_FALSE(scene()->playArea->isVisible());
  run(5);
  outer.pauseTimer();  // the next queued popup shows; the pause began with the first
  run(5);
  outer.resumeTimer();
  EXPECT_NEAR(game->startTime, start + 10, 0.03);
  EXPECT_FALSE(scene()->mPaused);
  EXPECT_TRUE(scene()->playArea->isVisible());
  EXPECT_EQ(logic->mPauseStartTime, 0);
  run(1.05);  // the timer ticks again a second after the resume: 2 s before the popups, 1 s after
  EXPECT_NEAR(game->playTime, 3.0, 0.06);
}

TEST_F(PlaySceneTest, TheSettingsPopupKeepsTheBoardVisibleUntilItCloses) {
  playing();
  scene()->mSettingOpen = true;
  scene()->pauseTimer();
  EXPECT_TRUE(scene()->playArea->isVisible());
  scene()->resumeTimer();
  EXPECT_FALSE(scene()->mSettingOpen);
  scene()->pauseTimer();
  EXPECT_FALSE(scene()->playArea->isVisible());
  scene()->resumeTimer();
}

TEST_F(PlaySceneTest, ASaveUnderAPopupDoesNotCountThePause) {
  playing();
  run(4);
  scene()->pauseTimer();
  run(30);
  ASSERT_TRUE(MyHelpers::neighbours().saveGame != nullptr);
  MyHelpers::neighbours().saveGame();
  const engine::VarMap saved = engine::VarFile::read(PlayScene::saveGamePath());
  EXPECT_NEAR(MyHelpers::getValue(saved, "saveTime").asDouble(), 4.0, 0.06);
}

TEST_F(PlaySceneTest, PauseAndResumeOfTheAppHoldTheClockAndResumeOnlyAnUncoveredScreen) {
  TestTableGame* game = playing();
  const double start = game->startTime;
  scene()->onPauseScene();
  run(3);
  scene()->onPauseScene();  // a second pause keeps the first start
  run(3);
  scene()->pauseTimer();  // a popup over the paused screen
  scene()->onResumeScene();
  EXPECT_NE(logic->mPauseStartTime, 0);
  scene()->resumeTimer();
  EXPECT_NEAR(game->startTime, start + 6, 0.03);
  EXPECT_TRUE(scene()->isScheduled("PlayScene::onRepeatTimer"));
}

TEST_F(PlaySceneTest, TheQueueSeesGamePlayFirstFlowAndNoScreenOnceItIsGone) {
  playing();
  MyHelpers::Neighbours& outer = MyHelpers::neighbours();
  ASSERT_TRUE(outer.gameInPlay && outer.firstFlow);
  EXPECT_TRUE(outer.gameInPlay());
  PlayScene::firstFlow = 2;
  EXPECT_EQ(outer.firstFlow(), 2);
  PlayScene::firstFlow = 0;
  logic->mPlaying = false;
  EXPECT_FALSE(outer.gameInPlay());
  // The screen lets go of its controller first, as it does when it goes.
  scene()->mGameLogic = nullptr;
  logic->release();
  logic = nullptr;
  engine::Runtime::instance().reset();
  EXPECT_EQ(PlayScene::getCurrentScene(), nullptr);
  EXPECT_FALSE(outer.playScreenExists());
  outer.pauseTimer();  // nothing to reach: no crash
  outer.saveGame();
  EXPECT_FALSE(outer.gameInPlay());
}

TEST_F(PlaySceneTest, AWaitingResultStepRunsOnceShortlyAfterTheFullScreenAdvertCloses) {
  playing();
  int results = 0;
  // No result step waits: a native screen over the game view is not taken for an advert.
  scene()->onGameViewDeactivated();
  EXPECT_FALSE(scene()->mInterstitialShown);

  scene()->mResultCallback = [&results] { ++results; };
  scene()->onGameViewDeactivated();
  EXPECT_TRUE(scene()->mInterstitialShown);
  scene()->onGameViewActivated();
  EXPECT_FALSE(scene()->mResultCallback);
  run(0.25);
  EXPECT_EQ(results, 0);
  run(0.1);
  EXPECT_EQ(results, 1);
  // A second close finds nothing waiting.
  scene()->onInterstitialDismiss();
  run(1);
  EXPECT_EQ(results, 1);
}

}  // namespace
}  // namespace cardtest
