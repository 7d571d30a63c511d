// The application object: the launch choices for each frame size, the background and foreground
// sequences (each step once however often the app is sent away), and the interstitial pause hooks.
#include "Classes/app/AppLifecycle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "AppShellTestSupport.h"
#include "Classes/app/SplashScene.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/controller/GameLogicBase.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyBasePopup.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/menus/CampaignScene.h"
#include "Classes/menus/HelpScene.h"
#include "Classes/menus/InfoScene.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PlayResultScene.h"
#include "Classes/screens/PlayScene.h"
#include "Classes/screens/SelectDealScene.h"
#include "cardgame/DealDatabaseFixture.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/net/HttpService.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Files.h"

namespace {

using app_test::AppShellTest;
using app_test::CountingScreen;

class AppLifecycleTest : public AppShellTest {
 protected:
  void SetUp() override {
    AppShellTest::SetUp();
    // The player data comes from this run's store and exists before the app's steps, as after
    // every launch; what its making asks of the Java side (the reminders cancelled) is not counted.
    GameUser::restart();
    side->java.clearCalls();
    MyOSService::resetState();  // its first-start preference write must not hold back the next backup notice
  }
  AppLifecycle app;
};

/// A game in play that counts how often it is written into the saved game.
class CountingGame : public GameLogicBase {
 public:
  explicit CountingGame(PlayScene* play) : GameLogicBase(play, 5, 0) {}
  void setup() override {}
  void save(engine::VarMap& map) override {
    ++saves;
    map["counting.saves"] = saves;
  }
  std::string getHighScoreKey() override { return "counting"; }
  void startRepeatTimer() override {}
  void stopRepeatTimer() override {}
  engine::Sprite* getTelopSprite() override { return nullptr; }
  int saves = 0;
};

TEST_F(AppLifecycleTest, LaunchChoosesDesignSizeResolutionFolderAndScaleByFrame) {
  struct Case {
    float width, height;
    int apiLevel;
    float designHeight;
    const char* folder;
    float scale;
  };
  const Case cases[] = {
      {1080, 1920, 21, 568, "resources-hd", 2},  // ratio 1.777...
      {480, 800, 21, 568, "resources", 1},       // ratio 1.666..., too narrow for the large pictures
      {540, 960, 21, 568, "resources", 1},       // 540 is still an old device
      {640, 1048, 21, 568, "resources-hd", 2},   // exactly 1.6375
      {800, 1280, 21, 480, "resources-hd", 2},   // ratio 1.6 stays short
      {768, 1024, 16, 480, "resources", 1},      // API level below 17: old device
      {640, 1136, 21, 568, "resources-hd", 2},   // the desktop host's default frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " API " << c.apiLevel);
    engine::Runtime::instance().reset();
    MyOSService::resetState();
    side->answerWith(JavaMethods::getAndroidOSVersion, int32_t{c.apiLevel});
    useView(engine::Size(c.width, c.height));

    EXPECT_TRUE(app.launch());

    engine::Runtime& director = engine::Runtime::instance();
    EXPECT_EQ(AppLifecycle::originalScreenSize, engine::Size(c.width, c.height));
    EXPECT_EQ(director.view()->designResolutionSize(), engine::Size(320, c.designHeight));
    EXPECT_EQ(director.view()->resolutionPolicy(), engine::ResolutionPolicy::ShowAll);
    EXPECT_EQ(engine::Files::instance().getResolutionOrder(), std::vector<std::string>{c.folder});
    EXPECT_EQ(engine::Files::instance().getSearchPaths(),
              (std::vector<std::string>{"Published", "Published-and"}));
    EXPECT_FLOAT_EQ(director.contentScale(), c.scale);
    EXPECT_DOUBLE_EQ(director.frameInterval(), 0.025);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_DOUBLE_EQ(AppLifecycle::appActiveTime, MyHelpers::getCurrentTime());
    director.step(bridge_test::kFrame);
    ASSERT_NE(director.runningScene(), nullptr);
    EXPECT_NE(dynamic_cast<SplashScene*>(director.runningScene()->getChildren().back()), nullptr);
  }
}

// The ranking asks the deal database for a deal's server id; the app connects the two at launch.
TEST_F(AppLifecycleTest, AfterLaunchTheLeaderBoardKeyIsTheDealsServerId) {
  Constant::RANKING::setServerDealIdLookup(nullptr);
  std::filesystem::create_directories(folder.file("writable"));
  const std::string copy = DatabaseManager::writablePath(0);
  ASSERT_TRUE(cardgame_test::writeDealDatabase(copy, cardgame_test::listedDeals(5, 1, 3, 4001)));
  ASSERT_TRUE(DatabaseManager::getInstance()->setup());
  EXPECT_EQ(Constant::RANKING::getLeaderBoardKey(13, 5, 2, 0), -1);

  EXPECT_TRUE(app.launch());
  EXPECT_EQ(Constant::RANKING::getLeaderBoardKey(13, 5, 2, 0), 4002);
  EXPECT_EQ(Constant::RANKING::getLeaderBoardKey(13, 5, 3, 0), 4003);
  EXPECT_EQ(Constant::RANKING::getLeaderBoardKey(13, 5, 9, 0), -1);  // no such deal
  EXPECT_EQ(Constant::RANKING::getLeaderBoardKey(12, 5, 2, 0), -1);  // not the solitaire game

  std::filesystem::remove(copy);
  DatabaseManager::getInstance()->setup();
  Constant::RANKING::setServerDealIdLookup(nullptr);
}

TEST_F(AppLifecycleTest, LaunchMakesTheViewWhenThereIsNone) {
  EXPECT_TRUE(app.launch());
  ASSERT_NE(engine::Runtime::instance().view(), nullptr);
  EXPECT_EQ(engine::Runtime::instance().view()->title(), "My Game");
}

TEST_F(AppLifecycleTest, AnotherTargetStartsWithTheTopScreen) {
  engine::Device::setPlatform(engine::Platform::IPhone);
  useView(engine::Size(320, 480));
  EXPECT_TRUE(app.launch());
  engine::Runtime::instance().step(bridge_test::kFrame);
  engine::Scene* scene = engine::Runtime::instance().runningScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(dynamic_cast<AppliTopScene*>(scene->getChildren().back()), nullptr);
  // An iPhone always takes the large pictures.
  EXPECT_EQ(engine::Files::instance().getResolutionOrder(), std::vector<std::string>{"resources-hd"});
  EXPECT_EQ(engine::Files::instance().getSearchPaths(),
            (std::vector<std::string>{"Published", "Published-iOS"}));
  engine::Device::setPlatform(engine::Platform::Android);
}

TEST_F(AppLifecycleTest, SurfaceBitsAreTheFixedOnes) {
  app.setGLContextAttributes();
  EXPECT_EQ(engine::PlatformApplication::contextAttributes(),
            (engine::GLContextAttributes{8, 8, 8, 8, 24, 8}));
}

TEST_F(AppLifecycleTest, TwoBackgroundStepsThenAForegroundRunEachStepOnce) {
  CountingScreen* screen = CountingScreen::create();
  runScene({screen});
  engine::Runtime& director = engine::Runtime::instance();
  app.enterBackground();
  app.enterBackground();
  EXPECT_FALSE(director.framesRunning());
  EXPECT_TRUE(app.isInBackground());
  EXPECT_EQ(count(JavaMethods::analyzeSave), 1u);
  EXPECT_EQ(count(JavaMethods::cancelAllLocalNotification), 1u);
  EXPECT_EQ(screen->backgrounds, 1);
  // The music stop of the sequence and the one of the pause step (no play screen): once each.
  EXPECT_EQ(audioCalls("stopMusic"), 2u);

  engine::Clock::advance(30);
  app.enterForeground();
  EXPECT_TRUE(director.framesRunning());
  EXPECT_FALSE(app.isInBackground());
  EXPECT_EQ(screen->foregrounds, 1);
  EXPECT_DOUBLE_EQ(AppLifecycle::appActiveTime, MyHelpers::getCurrentTime());
  EXPECT_GE(AppLifecycle::appActiveTime, bridge_test::kWallStart + 30);
  EXPECT_EQ(audioCalls("playMusic"), 1u);
  EXPECT_EQ(engine::Audio::music().path.find("android/sound/bgm_common.ogg") != std::string::npos, true)
      << engine::Audio::music().path;

  // Back in front, the next trip away runs the whole sequence again.
  app.enterBackground();
  EXPECT_EQ(count(JavaMethods::analyzeSave), 2u);
  EXPECT_EQ(screen->backgrounds, 2);
}

TEST_F(AppLifecycleTest, TwoBackgroundStepsOverAPlayedGameSaveAndFlushOnceAndTheForegroundRunsOnce) {
  PlayScene* play = PlayScene::create();
  ASSERT_NE(play, nullptr);
  engine::Ref<CountingGame> game(new CountingGame(play));
  game->release();  // the Ref holds the only count
  play->mGameLogic = game.get();
  game->mPlaying = true;
  runScene({play});
  ASSERT_EQ(PlayScene::getCurrentScene(), play);
  int signInAnswers = 0;
  GameUser::getInstance()->signInCallback = [&signInAnswers](bool) { ++signInAnswers; };
  GameUser::sPrevRestoreCheckSec = 42;

  app.enterBackground();
  app.enterBackground();
  EXPECT_EQ(game->saves, 1) << "the game is saved once";
  EXPECT_TRUE(engine::Files::instance().isFile(PlayScene::saveGamePath()));
  EXPECT_EQ(count(JavaMethods::dataChanged), 1u) << "the preferences are flushed once";
  EXPECT_EQ(count(JavaMethods::analyzeSave), 1u);

  // A registered player, so that the daily check goes past its first step and notes its time.
  GameUser::getInstance()->userId = "12345";
  engine::Clock::advance(5);
  app.enterForeground();
  EXPECT_DOUBLE_EQ(GameUser::sPrevRestoreCheckSec, 0) << "the player data heard the return";
  EXPECT_DOUBLE_EQ(GameUser::getInstance()->lastDailyPresentTime, MyHelpers::getCurrentTime())
      << "the daily check ran";
  // No service answers here: its request is dropped, so no network-error popup holds the screen.
  engine::HttpService::instance().reset();
  EXPECT_EQ(screenNames(), std::vector<std::string>{"Game"});
  // The player data's sign-in give-up was planned once: one answer after its 10 s.
  engine::Runtime::instance().stepFrames(100, 0.125f);
  EXPECT_EQ(signInAnswers, 1);
  EXPECT_EQ(game->saves, 1);
  play->mGameLogic = nullptr;
}

TEST_F(AppLifecycleTest, BackgroundWithoutAnyScreenStillSavesAndFlushes) {
  app.enterBackground();
  EXPECT_EQ(count(JavaMethods::analyzeSave), 1u);
  EXPECT_EQ(count(JavaMethods::cancelAllLocalNotification), 1u);
  // No running scene: the foreground step resumes nothing and starts no music.
  app.enterForeground();
  EXPECT_EQ(audioCalls("playMusic"), 0u);
}

TEST_F(AppLifecycleTest, APausedPlayScreenIsNotResumedButStillNamed) {
  PlayScene* play = PlayScene::create();
  ASSERT_NE(play, nullptr);
  play->mPaused = true;
  runScene({play});
  EXPECT_FALSE(play->didActive());
  AppLifecycle::restoreApp();
  EXPECT_EQ(screenNames(), std::vector<std::string>{"Game"});
  EXPECT_EQ(audioCalls("playMusic"), 0u);
}

TEST_F(AppLifecycleTest, APlayScreenUnderAPopupIsStillThePlayScreen) {
  PlayScene* play = PlayScene::create();
  MyBasePopup* popup = engine::createAutoreleased<MyBasePopup>();
  ASSERT_TRUE(play && popup);
  runScene({play, popup});
  AppLifecycle::restoreApp();
  EXPECT_EQ(screenNames(), std::vector<std::string>{"Game"});
  EXPECT_EQ(audioCalls("playMusic"), 0u);
}

TEST_F(AppLifecycleTest, TheDealChooserIsNamedAndGetsTheTopMusic) {
  runScene({engine::createAutoreleased<SelectDealScene>()});
  // The chooser names itself when it is shown; only the return's own report counts here.
  side->java.clearCalls();
  engine::Runtime::instance().pause();
  AppLifecycle::restoreApp();
  EXPECT_EQ(screenNames(), std::vector<std::string>{"SelectDeal"});
  EXPECT_FALSE(engine::Runtime::instance().isPaused());
  EXPECT_EQ(audioCalls("playMusic"), 1u);
}

TEST_F(AppLifecycleTest, EachScreenIsNamedAgainOnItsReturnAndOtherLayersSendNothing) {
  struct Case {
    const char* name;
    std::function<MyBaseScene*()> make;
    std::vector<std::string> names;
    bool topMusic;  // the play and result screens play their own
  };
  const std::vector<Case> cases = {
      {"result", [] { return engine::createAutoreleased<PlayResultScene>(); }, {"Result"}, false},
      {"deal chooser", [] { return engine::createAutoreleased<SelectDealScene>(); }, {"SelectDeal"}, true},
      {"campaign", [] { return CampaignScene::create(); }, {"Campaign"}, true},
      {"help", [] { return HelpScene::create(); }, {"Help"}, true},
      {"rules",
       [] {
         HelpScene* help = HelpScene::create();
         help->mRulePage = true;
         return help;
       },
       {"Rule"},
       true},
      {"information", [] { return InfoScene::create(); }, {"Info"}, true},
      {"any other screen", [] { return CountingScreen::create(); }, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime::instance().reset();
    engine::Audio::reset();
    side->java.clearCalls();
    runScene({c.make()});
    // The result screen names itself and starts its music when it is shown; only the return's own
    // report and music count here.
    const size_t shownMusic = audioCalls("playMusic");
    side->java.clearCalls();
    AppLifecycle::restoreApp();
    EXPECT_EQ(screenNames(), c.names);
    EXPECT_EQ(audioCalls("playMusic") - shownMusic, c.topMusic ? 1u : 0u);
  }
}

TEST_F(AppLifecycleTest, AnInterstitialOverAPausedDirectorNeitherPausesNorSavesAgain) {
  CountingScreen* screen = CountingScreen::create();
  runScene({screen});
  engine::Runtime::instance().pause();
  AppLifecycle::afterInterstitialPresent();
  EXPECT_EQ(audioCalls("stopMusic"), 0u);  // the pause step did not run
  EXPECT_EQ(screen->presents, 1);
}

TEST_F(AppLifecycleTest, AnInterstitialPausesUntilItCloses) {
  CountingScreen* screen = CountingScreen::create();
  runScene({screen});
  engine::Runtime& director = engine::Runtime::instance();
  AppLifecycle::afterInterstitialPresent();
  EXPECT_TRUE(director.isPaused());
  EXPECT_EQ(audioCalls("stopMusic"), 1u);
  EXPECT_EQ(screen->presents, 1);
  AppLifecycle::afterInterstitialDismiss();
  EXPECT_FALSE(director.isPaused());
  EXPECT_EQ(screen->dismisses, 1);
  EXPECT_EQ(audioCalls("playMusic"), 1u);
  EXPECT_FALSE(app.isInBackground());
}

}  // namespace
