// The pause screen over a real Pyramid play screen on the manual clock: continue leaves the paused
// span out of the play time, the back key closes it once, New game rebuilds the play screen for the
// same deal with the play menu, Home deletes the saved game and goes to the top screen, the campaign
// keeps the saved game, the sound switch, help pushed over it and the tutorial link of its page, the
// backup asked for by the help page, the campaign button on short screens, and a picture of the
// screen in both languages.
#include "Classes/screens/PauseScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/Games.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/menus/CampaignScene.h"
#include "Classes/menus/HelpScene.h"
#include "Classes/menus/TutorialScene.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PlayScene.h"
#include "cardgame/CardGameTestFixture.h"
#include "engine/core/InputRouter.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/device/Device.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/PushButton.h"
#include "support/LogCapture.h"
#include "support/PlayTable.h"
#include "support/Screenshots.h"

namespace cardtest {
namespace {

using engine::testsupport::screenshotFolder;

constexpr auto kClick = engine::ButtonEvent::TouchUpInside;

class PauseSceneTest : public CardGameTest {
 protected:
  void SetUp() override {
    CardGameTest::SetUp();
    table.close();
    engine::InputRouter::instance().reset();
    engine::Files::instance().setResolutionOrder({"resources"});
    MyOSService::setUrlPlayStart(false);
    GameOptions::restart();
    GameUser::restart();
    savedNeighbours = MyHelpers::neighbours();
    PlayScene::gameId = Constant::GAME_ID_SOLITAIRE;
    PlayScene::gameId2 = Games::GAME_TYPE_PYRAMID;
    PlayScene::gameId3 = -1;
  }
  void TearDown() override {
    MyHelpers::neighbours() = savedNeighbours;
    MyHelpers::resetPopupsAndToasts();
    engine::InputRouter::instance().reset();
    engine::Device::setLanguage(engine::Language::English);
    LocalizedStrings::reset();
    GameUser::restart();
    GameOptions::restart();
    CardGameTest::TearDown();
  }
  /// A tall or short phone view, set before the play screen is built.
  static void useView(float height) {
    engine::View* view = engine::View::create("pause-test", engine::Size(320, height));
    view->setDesignResolutionSize(320, height, engine::ResolutionPolicy::ShowAll);
    engine::Runtime::instance().setView(view);
  }
  /// A Pyramid play screen, running and past its opening animation, its clock going.
  PlayScene* playing() {
    engine::Scene* built = PlayScene::createScene();
    EXPECT_NE(built, nullptr);
    if (built == nullptr) return nullptr;
    PlayScene* screen = play_test::stagePlayScene(built);
    EXPECT_NE(screen, nullptr);
    if (screen == nullptr) return nullptr;
    EXPECT_TRUE(screen->mGameLogic->mPlaying);
    screen->mGameLogic->mCardGame->firstMoveCard();  // the clock starts with the first move
    return screen;
  }
  /// A game played for a while and then paused.
  struct Paused {
    PlayScene* screen = nullptr;
    PauseScene* layer = nullptr;  // null when the game or its pause screen did not open
    double atPause = 0;           // the play time when the pause screen opened
  };
  Paused pausedAfter(double seconds) {
    Paused paused;
    paused.screen = playing();
    EXPECT_NE(paused.screen, nullptr);
    if (paused.screen == nullptr) return paused;
    run(seconds);
    paused.atPause = playTime(paused.screen);
    paused.layer = pause(paused.screen);
    return paused;
  }
  /// Opens the pause screen over the play screen: the pause layer on top, or null.
  static PauseScene* pause(PlayScene* screen) {
    screen->onClickPause();
    if (screen->getChildren().empty()) return nullptr;
    return dynamic_cast<PauseScene*>(screen->getChildren().back());
  }
  static bool pauseShown(PlayScene* screen) {
    return !screen->getChildren().empty() &&
           dynamic_cast<PauseScene*>(screen->getChildren().back()) != nullptr;
  }
  static double playTime(PlayScene* screen) { return screen->mGameLogic->mCardGame->playTime; }
  static bool saveFileExists() { return std::filesystem::exists(PlayScene::saveGamePath()); }
  static engine::Node* runningScreen() {
    engine::Scene* running = engine::Runtime::instance().runningScene();
    return running == nullptr || running->getChildren().empty() ? nullptr : running->getChildren().back();
  }

  MyHelpers::Neighbours savedNeighbours;
};

TEST_F(PauseSceneTest, ThePauseScreenLoadsItsLayoutWithoutTheHiddenEntries) {
  PlayScene* screen = playing();
  ASSERT_NE(screen, nullptr);
  PauseScene* layer = pause(screen);
  ASSERT_NE(layer, nullptr);
  EXPECT_NE(layer->soundButton, nullptr);
  EXPECT_NE(layer->adParent, nullptr);
  EXPECT_NE(layer->animeSpr, nullptr);
  EXPECT_EQ(MyHelpers::findByTag(layer, 100), nullptr);
  EXPECT_NE(MyHelpers::findByTag(layer, 501), nullptr);
  EXPECT_FALSE(screen->playArea->isVisible());
}

TEST_F(PauseSceneTest, ContinueClosesThePauseScreenAndThePausedSpanIsNoPlayTime) {
  const auto [screen, layer, atPause] = pausedAfter(4.05);
  ASSERT_NE(layer, nullptr);
  run(30);
  EXPECT_EQ(playTime(screen), atPause);
  layer->onClickContinue(nullptr, kClick);
  EXPECT_FALSE(pauseShown(screen));
  EXPECT_FALSE(screen->mPaused);
  EXPECT_TRUE(screen->playArea->isVisible());
  EXPECT_EQ(screen->mGameLogic->mPauseStartTime, 0);
  run(3.05);
  // The last tick came within the last second; the thirty paused seconds are not in it.
  EXPECT_GE(playTime(screen), atPause + 2.0);
  EXPECT_LE(playTime(screen), atPause + 3.6);
}

TEST_F(PauseSceneTest, OneBackPressClosesThePauseScreenOnce) {
  PlayScene* screen = playing();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(pause(screen), nullptr);
  engine::testsupport::LogCapture log;
  engine::InputRouter::instance().keyReleased(engine::KeyCode::Back);
  run(0.05);
  EXPECT_FALSE(pauseShown(screen));
  EXPECT_FALSE(screen->mPaused);
  EXPECT_EQ(screen->mGameLogic->mPauseStartTime, 0);
  // Opened again at once, the pause screen stays until the next press: the first one was used up.
  ASSERT_NE(pause(screen), nullptr);
  run(0.05);
  EXPECT_TRUE(pauseShown(screen));
  EXPECT_TRUE(screen->mPaused);
}

TEST_F(PauseSceneTest, NewGameRebuildsThePlayScreenForTheSameDealWithThePlayMenu) {
  PlayScene* first = playing();
  ASSERT_NE(first, nullptr);
  const int deal = PlayScene::dealIndex;
  // A replay leaves these set; the rebuilt screen must not be a replay with no deal in it.
  PlayScene::autoPlay = true;
  PlayScene::demoPlay = true;
  PauseScene* layer = pause(first);
  ASSERT_NE(layer, nullptr);
  engine::testsupport::LogCapture log;
  layer->onClickNew(nullptr, kClick);
  EXPECT_FALSE(PlayScene::autoPlay);
  EXPECT_FALSE(PlayScene::demoPlay);
  run(0.1);
  PlayScene* second = PlayScene::getCurrentScene();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(runningScreen(), second);
  EXPECT_EQ(PlayScene::gameId2, Games::GAME_TYPE_PYRAMID);
  EXPECT_EQ(PlayScene::dealIndex, deal);
  EXPECT_FALSE(PlayScene::playPopup);
  ASSERT_NE(MyHelpers::frontPopup(), nullptr) << "the play menu shows";
  EXPECT_NE(MyHelpers::findByTag(MyHelpers::frontPopup(), 98), nullptr) << "the play menu's kind label";
  ASSERT_NE(second->mGameLogic, nullptr);
  EXPECT_FALSE(second->mGameLogic->mCardGame->autoPlayMode);
  // The play menu holds the clock while it is up; closed, the new screen runs.
  MyHelpers::removePopupLayer(MyHelpers::frontPopup());
  run(0.5);
  EXPECT_FALSE(second->mPaused);
  EXPECT_FALSE(saveFileExists()) << "the abandoned game is not saved";
}

TEST_F(PauseSceneTest, HomeDeletesTheSavedGameAndOpensTheTopScreen) {
  PlayScene* screen = playing();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->saveGame());
  ASSERT_TRUE(saveFileExists());
  PauseScene* layer = pause(screen);
  ASSERT_NE(layer, nullptr);
  GameUser::getInstance()->userId = "1234";  // past the first-run flow
  layer->onClickHome(nullptr, kClick);
  EXPECT_FALSE(saveFileExists());
  engine::Runtime::instance().step(0);
  EXPECT_NE(dynamic_cast<AppliTopScene*>(runningScreen()), nullptr);
}

TEST_F(PauseSceneTest, TheCampaignKeepsTheGameSavedWithoutThePausedSpan) {
  const auto [screen, layer, atPause] = pausedAfter(5.05);
  ASSERT_NE(layer, nullptr);
  run(30);
  layer->onClickCampaign(nullptr, kClick);
  ASSERT_TRUE(saveFileExists());
  run(0.1);
  EXPECT_NE(dynamic_cast<CampaignScene*>(runningScreen()), nullptr);
  // The saved game comes back on a new play screen with the time it had when paused.
  PlayScene* resumed = playing();
  ASSERT_NE(resumed, nullptr);
  EXPECT_GE(playTime(resumed), atPause);
  EXPECT_LT(playTime(resumed), atPause + 4.5);
}

TEST_F(PauseSceneTest, TheSoundSwitchFollowsTheMusicFlagAndGivesAVolume) {
  struct Row {
    const char* name;
    bool effects, music;
    float volume;
    bool effectsAfter;
    float volumeAfter;
    const char* picture;
  };
  const Row rows[] = {
      {"effects off, volume 0: on at half volume", false, false, 0, true, 0.5f, "pause_btn_sound_on"},
      {"effects on: off, the volume kept", true, false, 0.5f, false, 0.5f, "pause_btn_sound_off"},
      {"effects off under music: stay off", false, true, 0.3f, false, 0.3f, "pause_btn_sound_on"},
  };
  PlayScene* screen = playing();
  ASSERT_NE(screen, nullptr);
  PauseScene* layer = pause(screen);
  ASSERT_NE(layer, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameOptions* options = GameOptions::getInstance();
    options->soundEnabled = row.effects;
    options->bgmEnabled = row.music;
    options->volume = row.volume;
    layer->onClickSound(nullptr, kClick);
    EXPECT_EQ(options->soundEnabled, row.effectsAfter);
    EXPECT_FLOAT_EQ(options->volume, row.volumeAfter);
    EXPECT_EQ(GameOptions::restart()->soundEnabled, row.effectsAfter) << "stored";
    auto* picture = dynamic_cast<engine::NinePatch*>(
        layer->soundButton->getBackgroundForState(engine::ButtonState::Normal));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getSpriteFrameName(), row.picture);
  }
  // Twice from off at volume 0: on at 0.5, then off with 0.5 kept.
  GameOptions* options = GameOptions::getInstance();
  options->soundEnabled = false;
  options->bgmEnabled = false;
  options->volume = 0;
  layer->onClickSound(nullptr, kClick);
  layer->onClickSound(nullptr, kClick);
  EXPECT_FALSE(options->soundEnabled);
  EXPECT_FLOAT_EQ(options->volume, 0.5f);
}

TEST_F(PauseSceneTest, HelpComesOverThePauseScreenAndItsReturnKeepsTheGamePaused) {
  const auto [screen, layer, atPause] = pausedAfter(2.05);
  ASSERT_NE(layer, nullptr);
  engine::Runtime& runtime = engine::Runtime::instance();
  engine::Scene* play = runtime.runningScene();
  layer->onClickHelp(nullptr, kClick);
  runtime.step(0);
  ASSERT_NE(HelpScene::sInstance, nullptr);
  EXPECT_TRUE(HelpScene::sInstance->pushed);
  EXPECT_TRUE(HelpScene::sInstance->url.empty()) << "the help page, not the rules";
  EXPECT_EQ(runtime.sceneStackSize(), 2u);
  EXPECT_TRUE(layer->mHelpShown);
  run(20);
  HelpScene::sInstance->onClickClose();
  runtime.step(0);
  EXPECT_EQ(runtime.runningScene(), play);
  EXPECT_FALSE(layer->mHelpShown);
  EXPECT_TRUE(pauseShown(screen));
  EXPECT_TRUE(screen->mPaused);
  EXPECT_FALSE(screen->playArea->isVisible()) << "the board stays in pause mode";
  EXPECT_TRUE(screen->isPaused()) << "the scene is paused again around the pause layer";
  EXPECT_FALSE(layer->isPaused());
  run(20);
  EXPECT_EQ(playTime(screen), atPause) << "neither help nor the return to the pause screen is play time";
}

TEST_F(PauseSceneTest, TheHelpPagesTutorialLinkSavesThePausedGameBeforeItGoes) {
  PlayScene* screen = playing();
  ASSERT_NE(screen, nullptr);
  PauseScene* layer = pause(screen);
  ASSERT_NE(layer, nullptr);
  layer->onClickHelp(nullptr, kClick);
  engine::Runtime& runtime = engine::Runtime::instance();
  runtime.step(0);
  ASSERT_NE(HelpScene::sInstance, nullptr);
  ASSERT_FALSE(saveFileExists());
  HelpScene::sInstance->perform(weblinks::Decision{false, weblinks::Command::Tutorial, ""});
  run(0.15);
  EXPECT_TRUE(saveFileExists()) << "the paused game is not lost with the scene stack";
  EXPECT_EQ(runtime.sceneStackSize(), 1u);
  EXPECT_NE(TutorialScene::layerOf(runtime.runningScene()), nullptr);
}

TEST_F(PauseSceneTest, ABackupAskedForByTheHelpPageClosesThePauseScreenThenStarts) {
  int flows = 0;
  bool pausedAtStart = true;
  PlayScene* screen = playing();
  ASSERT_NE(screen, nullptr);
  MyHelpers::neighbours().startBackupFlow = [&] {
    ++flows;
    pausedAtStart = screen->mPaused;
  };
  GameUser::getInstance()->backupRequested = true;
  ASSERT_NE(pause(screen), nullptr);
  EXPECT_FALSE(GameUser::getInstance()->backupRequested);
  EXPECT_EQ(flows, 0);
  run(0.05);
  EXPECT_EQ(flows, 1);
  EXPECT_FALSE(pausedAtStart) << "the pause screen closes first";
  EXPECT_FALSE(pauseShown(screen));
  run(1);
  EXPECT_EQ(flows, 1);
}

TEST_F(PauseSceneTest, OnAShortScreenTheCampaignButtonIsRemoved) {
  struct Row {
    float height;
    bool kept;
  };
  for (const Row row : {Row{568, true}, Row{480, false}}) {
    SCOPED_TRACE(row.height);
    useView(row.height);
    int dressed = 0;
    MyHelpers::neighbours().loadCampaignButton = [&](engine::Node*) { ++dressed; };
    PlayScene* screen = playing();
    ASSERT_NE(screen, nullptr);
    PauseScene* layer = pause(screen);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(MyHelpers::findByTag(layer, 501) != nullptr, row.kept);
    EXPECT_EQ(dressed, row.kept ? 1 : 0);
  }
}

TEST_F(PauseSceneTest, APictureOfTheScreenInBothLanguages) {
  ASSERT_TRUE(engine::installFontMeasurer());
  useView(568);
  using L = engine::Language;
  for (auto [language, name] :
       {std::pair{L::English, "Pause-en.png"}, std::pair{L::Japanese, "Pause-ja.png"}}) {
    SCOPED_TRACE(name);
    engine::Device::setLanguage(language);
    LocalizedStrings::reset();
    GameOptions::getInstance()->soundEnabled = true;
    PlayScene* screen = playing();
    ASSERT_NE(screen, nullptr);
    PauseScene* layer = pause(screen);
    ASSERT_NE(layer, nullptr);
    const std::string expected = language == L::Japanese ? "ポーズ" : "Pause";
    ASSERT_NE(layer->detailLabel, nullptr);
    EXPECT_EQ(layer->detailLabel->getText(), expected);
    run(0.1);
    engine::Ref<engine::Image> image(
        engine::Renderer::render(engine::Runtime::instance().runningScene(), 640, 1136, 2.0f));
    ASSERT_NE(image, nullptr);
    const std::filesystem::path shots = screenshotFolder();
    EXPECT_TRUE(image->savePng((shots / name).string(), false));
  }
  engine::TextLabel::setMeasurer({});
}

}  // namespace
}  // namespace cardtest
