// The top screen: from the splash through the first-run flow to a first game on a fresh folder, the
// launch decision with a user id (the kind chosen last, or the saved game resumed), and the start,
// sound, sharing, help, information and back-key buttons of a top screen that stays.
#include "Classes/screens/AppliTopScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppShellTestSupport.h"
#include "Classes/app/SplashScene.h"
#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/cardgame/TCard.h"
#include "Classes/controller/GameLogicBase.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/menus/BadgeCalendarScene.h"
#include "Classes/menus/HelpScene.h"
#include "Classes/menus/InfoScene.h"
#include "Classes/menus/MessageScene.h"
#include "Classes/menus/NicknameScene.h"
#include "Classes/menus/SettingScene.h"
#include "Classes/menus/TutorialScene.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "engine/base/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/VarFile.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/PushButton.h"
#include "fixtures/FirstRunReplies.h"
#include "fixtures/ScriptedService.h"
#include "support/Screenshots.h"

namespace {

using app_test::AppShellTest;

class TopScreenTest : public AppShellTest {
 protected:
  void SetUp() override {
    AppShellTest::SetUp();
    useView(engine::Size(640, 1136), engine::Size(320, 568));
    std::filesystem::create_directories(folder.file("writable"));
#ifdef PACKAGED_DEAL_DB
    // The packaged deal database lies where the build made it, as the phone's second asset folder.
    engine::Files::instance().setSearchPaths(
        {"Published", "Published-and", std::filesystem::path(PACKAGED_DEAL_DB).parent_path().string()});
#endif
    resetFlow();
    DatabaseManager::getInstance()->setup();
  }
  void TearDown() override {
    service.settle();
    service.stop();
    engine::Runtime::instance().reset();
    engine::ReleasePool::instance().drain();
    resetFlow();
    Constant::resetSettings();
    AppShellTest::TearDown();
  }
  /// The nickname popup is up: the player taps OK and the service registers them.
  void registerThroughTheNicknamePopup() {
    ASSERT_NE(NicknameScene::getInstance(), nullptr) << "the nickname popup is open";
    fixtures::answerFirstRun(service);
    ASSERT_TRUE(service.start());
    NicknameScene::getInstance()->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
    for (int i = 0; i < 3; ++i) service.settle();
  }
  fixtures::ScriptedService service;
  static void resetFlow() {
    MyHelpers::resetPopupsAndToasts();
    AppliTopScene::sGoneRestore = false;
    AppliTopScene::sGonePageTutorial = false;
    PlayScene::resetStaticState();
    CardGame::resetStaticState();
    GameUser::getInstance()->userId.clear();
    MyOSService::setUrlPlayStart(false);
  }

  static void frames(int count) {
    engine::Runtime::instance().stepFrames(count, bridge_test::kFrame);
  }
  static engine::Node* front() {
    engine::Scene* scene = engine::Runtime::instance().runningScene();
    return scene == nullptr || scene->getChildrenCount() == 0 ? nullptr : scene->getChildren().back();
  }
  /// The play screen of the running scene, also under a popup (the guidance's chooser opens at once).
  static PlayScene* playScreen() {
    PlayScene* play = PlayScene::getCurrentScene();
    engine::Scene* scene = engine::Runtime::instance().runningScene();
    return play != nullptr && scene != nullptr && play->getParent() == scene ? play : nullptr;
  }

  /// A top screen run as the app runs it, on its first frame (its launch step comes next frame).
  /// The first start's restore offer on screen: answered "start afresh".
  static void startAfresh() {
    auto* dialog = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
    ASSERT_NE(dialog, nullptr) << "the restore offer is shown";
    ASSERT_TRUE(static_cast<bool>(GameUser::sRestoreFlowCallback));
    frames(8);
    dialog->onClickButton(MyHelpers::findByTag(dialog, 1), engine::ButtonEvent::TouchUpInside);
    frames(8);
  }
  /// The first run's tutorial on screen: one tap on each of its pages.
  static void tapThroughTutorial() {
    for (int page = 1; page <= 2; ++page) {
      TutorialScene* tutorial = TutorialScene::layerOf(engine::Runtime::instance().runningScene());
      ASSERT_NE(tutorial, nullptr) << "page " << page;
      tutorial->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
      frames(1);
    }
  }

  static AppliTopScene* openTop() {
    engine::Runtime::instance().runWithScene(AppliTopScene::createScene());
    frames(1);
    return dynamic_cast<AppliTopScene*>(front());
  }
  /// A top screen that stays on screen: its launch step is taken off before it could run.
  static AppliTopScene* stayingTop() {
    engine::Scene* scene = AppliTopScene::createScene();
    auto* top = dynamic_cast<AppliTopScene*>(scene->getChildren().back());
    top->stopAllActions();
    // Replaced, not run: a screen of an earlier step may be running, and a refused scene would be
    // released with the frame.
    engine::Runtime::instance().replaceScene(scene);
    frames(1);
    return top;
  }

  /// Frames until the first game has dealt, the replies of its start answered and the popups they
  /// bring (the news, the day's calendar) closed as a player would; slower builds take more frames.
  static void playUntilDealt() {
    for (int i = 0; i < 600; ++i) {
      fixtures::ScriptedService::settle();
      engine::Layer* front = MyHelpers::frontPopup();
      if (auto* message = dynamic_cast<MessageScene*>(front)) {
        message->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
      } else if (auto* calendar = dynamic_cast<BadgeCalendarScene*>(front)) {
        calendar->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
      }
      PlayScene* play = playScreen();
      if (play != nullptr && play->mGameLogic != nullptr && play->mGameLogic->mCardGame != nullptr &&
          play->mGameLogic->mPlaying && !play->mGameLogic->mCardGame->dealAnimating) {
        return;
      }
    }
  }
  /// A game that plays: a card game with every card, past its opening, with the clock running.
  static void expectPlayable(PlayScene* play, int kind) {
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->mGameLogic, nullptr);
    EXPECT_EQ(play->mGameLogic->mGameType, kind);
    EXPECT_TRUE(play->mGameLogic->mPlaying);
    ASSERT_NE(play->mGameLogic->mCardGame, nullptr);
    EXPECT_EQ(play->mGameLogic->mCardGame->allCards.size(), 52u);
    EXPECT_FALSE(play->mGameLogic->mCardGame->dealAnimating);
  }

  /// Each card's rank, suit and pile, in the game's card order.
  static std::vector<std::string> tableOf(PlayScene* play) {
    std::vector<std::string> out;
    for (TCard* card : play->mGameLogic->mCardGame->allCards) {
      out.push_back(std::to_string(card->number) + "/" + std::to_string(card->type) + " in " +
                    std::to_string(card->getListType()) + "." + std::to_string(card->getListIndex()));
    }
    return out;
  }

  static size_t effectCalls(const std::string& sound) {
    size_t n = 0;
    for (const std::string& c : engine::Audio::calls()) {
      if (c.rfind("playEffect", 0) == 0 && c.find(sound) != std::string::npos) ++n;
    }
    return n;
  }
  /// Lines the app wrote to the platform log that hold the text.
  int platformLogCount(const std::string& text) const {
    int n = 0;
    for (const auto& c : side->callsTo(JavaMethods::log)) {
      const auto* line = c.args.empty() ? nullptr : std::get_if<std::string>(&c.args[0]);
      n += line != nullptr && line->find(text) != std::string::npos ? 1 : 0;
    }
    return n;
  }
  static int lineCount(const foundation_test::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  /// The game-kind chooser the first-run guidance opens over its held first game, with its panel;
  /// presses the button of the kind at `index`.
  static void chooseInTheGuidance(int index) {
    PlayScene* guided = playScreen();
    ASSERT_NE(guided, nullptr);
    frames(6);
    auto* chooser = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
    ASSERT_NE(chooser, nullptr) << "the game-kind chooser";
    EXPECT_TRUE(MyHelpers::findByTag(chooser, 10)->isVisible()) << "the first-run panel";
    EXPECT_FALSE(guided->mGameLogic->mPlaying) << "nothing starts before a kind is chosen";
    chooser->onClickButton(MyHelpers::findByTag(chooser, index), engine::ButtonEvent::TouchUpInside);
  }

  /// The guidance's last steps as the player takes them: the settings popup over the chosen kind's
  /// screen is closed, the pointer shows the play button, and its menu's random deal starts the game.
  static void finishTheGuidance() {
    frames(20);
    PlayScene* chosen = playScreen();
    ASSERT_NE(chosen, nullptr);
    // Opened while the new screen loads, before it runs: it is laid on the screen.
    SettingScene* settings = nullptr;
    for (engine::Node* child : chosen->getChildren()) {
      if (auto* found = dynamic_cast<SettingScene*>(child)) settings = found;
    }
    ASSERT_NE(settings, nullptr) << "the settings popup is the guidance's second step";
    EXPECT_EQ(PlayScene::firstFlow, 3);
    settings->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
    frames(20);
    EXPECT_EQ(PlayScene::firstFlow, 0) << "the guidance ends with the settings step";
    PlayScene* play = playScreen();
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->firstFlowPointer, nullptr);
    EXPECT_TRUE(play->firstFlowPointer->isVisible()) << "the pointer shows the play button";
    EXPECT_FALSE(play->mGameLogic->mPlaying) << "the game waits for the player";
    play->onClickPlay();
    frames(20);
    auto* menu = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
    ASSERT_NE(menu, nullptr) << "the play menu";
    EXPECT_FALSE(play->firstFlowPointer->isVisible());
    menu->onClickButton(MyHelpers::findByTag(menu, 1), engine::ButtonEvent::TouchUpInside);
  }

  const std::vector<int> kinds = Games::getGames();
};

// ---- A fresh folder ----

TEST_F(TopScreenTest, AFreshFolderGoesFromTheSplashThroughTheFirstRunFlowToAPlayableFirstGame) {
  ASSERT_TRUE(DatabaseManager::getInstance()->isEnabled());
  foundation_test::LogCapture log;
  engine::Runtime::instance().runWithScene(SplashScene::createScene());
  frames(21);
  ASSERT_NE(dynamic_cast<AppliTopScene*>(front()), nullptr) << "the splash hands over to the top screen";
  // Its first frame: the restore offer, answered "start afresh", then the tutorial.
  frames(3);
  EXPECT_TRUE(AppliTopScene::sGoneRestore);
  startAfresh();
  EXPECT_TRUE(AppliTopScene::sGonePageTutorial);
  tapThroughTutorial();
  // The tutorial's end is a new top screen; that one goes straight to the nickname step.
  frames(3);
  EXPECT_EQ(platformLogCount("onLoad userId=(none)"), 2) << "two top screens, one after the tutorial";
  EXPECT_EQ(playScreen(), nullptr) << "the nickname popup comes first";
  registerThroughTheNicknamePopup();
  EXPECT_FALSE(GameUser::getInstance()->userId.empty());
  ASSERT_NE(playScreen(), nullptr);
  EXPECT_EQ(PlayScene::gameId, Constant::GAME_ID_SOLITAIRE);
  EXPECT_EQ(PlayScene::gameId2, kinds.front());
  // The first game carries the guidance: it waits unstarted under the game-kind chooser, and the
  // kind pressed there is the one dealt.
  chooseInTheGuidance(1);
  finishTheGuidance();
  playUntilDealt();
  expectPlayable(playScreen(), kinds[1]);
  EXPECT_TRUE(std::filesystem::exists(DatabaseManager::writablePath(0)));
  for (const auto& line : log.lines()) EXPECT_NE(line.priority, engine::LogPriority::Error) << line.text;
}

TEST_F(TopScreenTest, ALaterTopScreenOfTheSameRunGoesStraightToTheNicknameStep) {
  AppliTopScene::sGoneRestore = true;
  AppliTopScene::sGonePageTutorial = true;
  foundation_test::LogCapture log;
  openTop();
  frames(2);
  EXPECT_FALSE(static_cast<bool>(GameUser::sRestoreFlowCallback)) << "no restore offer";
  EXPECT_EQ(TutorialScene::layerOf(engine::Runtime::instance().runningScene()), nullptr);
  EXPECT_NE(NicknameScene::getInstance(), nullptr);
  EXPECT_EQ(playScreen(), nullptr);
}

TEST_F(TopScreenTest, AFailedDatabaseCopyLeavesTheFirstGamePlayingGeneratedDeals) {
  // A folder in the copy's place: the copy cannot be written.
  std::filesystem::remove(DatabaseManager::writablePath(0));
  std::filesystem::create_directories(DatabaseManager::writablePath(0));
  ASSERT_FALSE(DatabaseManager::getInstance()->setup());
  engine::Runtime::instance().runWithScene(SplashScene::createScene());
  frames(24);
  startAfresh();
  tapThroughTutorial();
  frames(3);
  registerThroughTheNicknamePopup();
  ASSERT_NE(playScreen(), nullptr);
  chooseInTheGuidance(0);
  finishTheGuidance();
  playUntilDealt();
  expectPlayable(playScreen(), kinds.front());
  EXPECT_FALSE(DatabaseManager::getInstance()->isEnabled());
  std::filesystem::remove_all(DatabaseManager::writablePath(0));
}

// ---- With a user id ----

TEST_F(TopScreenTest, WithAUserIdAndNoSavedGameTheKindChosenLastStartsAtOnce) {
  struct Case {
    int stored;
    int kindIndex;
    int storedAfter;
  };
  // An index outside the offered kinds falls back to the first kind, and 0 is stored.
  for (const Case& c : std::vector<Case>{{0, 0, 0}, {1, 1, 1}, {-1, 0, 0}, {2, 0, 0}, {99, 0, 0}}) {
    SCOPED_TRACE("selectGame " + std::to_string(c.stored));
    resetFlow();
    PlayScene::dealIndex = 41;
    GameUser::getInstance()->userId = "u-12345";
    MyUserDefault::getInstance()->setIntegerForKey("selectGame", c.stored);
    foundation_test::LogCapture log;
    side->java.clearCalls();
    ASSERT_NE(openTop(), nullptr);
    frames(2);
    EXPECT_EQ(platformLogCount("onLoad userId=(set)"), 1);
    EXPECT_EQ(lineCount(log, "u-12345") + platformLogCount("u-12345"), 0) << "the user id is never logged";
    ASSERT_NE(playScreen(), nullptr);
    EXPECT_EQ(PlayScene::gameId, Constant::GAME_ID_SOLITAIRE);
    EXPECT_EQ(PlayScene::gameId2, kinds[size_t(c.kindIndex)]);
    EXPECT_EQ(PlayScene::gameId3, -1) << "a random or daily deal";
    EXPECT_EQ(PlayScene::stageIndex, -1);
    EXPECT_EQ(MyUserDefault::getInstance()->getIntegerForKey("selectGame", -7), c.storedAfter);
    EXPECT_EQ(AppliTopScene::sGoneRestore, false) << "no first-run step";
    engine::Runtime::instance().reset();
  }
}

TEST_F(TopScreenTest, WithAUserIdAndASavedGameANewPlayScreenResumesIt) {
  GameUser::getInstance()->userId = "u-12345";
  // Checked against the service just now: the play screens' daily check stays away (no service
  // answers here, and its network-error popup would hold the deal).
  GameUser::getInstance()->lastDailyPresentTime = MyHelpers::getCurrentTime();
  // A game of the second kind in play, saved with a score; then "selectGame" names the first kind.
  MyUserDefault::getInstance()->setIntegerForKey("selectGame", 1);
  openTop();
  frames(120);
  PlayScene* first = playScreen();
  expectPlayable(first, kinds[1]);
  first->mGameLogic->mScorePoint = 120;
  const std::vector<std::string> table = tableOf(first);
  ASSERT_TRUE(first->saveGame());
  MyUserDefault::getInstance()->setIntegerForKey("selectGame", 0);
  engine::Runtime::instance().reset();
  engine::ReleasePool::instance().drain();
  PlayScene::resetStaticState();
  engine::Audio::reset();

  openTop();
  frames(1);
  PlayScene* resumed = playScreen();
  ASSERT_NE(resumed, nullptr) << "the play screen replaces the top screen at the next frame";
  EXPECT_EQ(audioCalls("playMusic"), 0u) << "the top music does not start for a resumed game";
  frames(120);
  expectPlayable(resumed, kinds[1]);
  EXPECT_EQ(resumed->mGameLogic->mScorePoint, 120);
  EXPECT_EQ(tableOf(resumed), table) << "the same deal, card for card";
  EXPECT_FALSE(std::filesystem::exists(PlayScene::saveGamePath())) << "the save is taken over";
}

// ---- Buttons of a top screen that stays ----

TEST_F(TopScreenTest, TheStartButtonIsIgnoredWithoutAUserIdEvenOutsideTheGuard) {
  AppliTopScene* top = stayingTop();
  engine::Scene* scene = engine::Runtime::instance().runningScene();
  frames(40);
  engine::Audio::reset();
  top->onClickStart(nullptr, engine::ButtonEvent::TouchUpInside);
  frames(2);
  EXPECT_EQ(engine::Runtime::instance().runningScene(), scene);
  EXPECT_EQ(effectCalls("se_bpop_2"), 0u);
}

TEST_F(TopScreenTest, AfterRegistrationTheStartButtonOpensTheGuidanceOnTheFirstKindOnce) {
  GameUser::getInstance()->userId = "u-12345";
  MyUserDefault::getInstance()->setBoolForKey("need.tutorial", true);
  AppliTopScene* top = stayingTop();
  foundation_test::LogCapture log;
  top->onClickStart(nullptr, engine::ButtonEvent::TouchUpInside);
  frames(2);
  EXPECT_FALSE(MyUserDefault::getInstance()->getBoolForKey("need.tutorial", true));
  EXPECT_EQ(PlayScene::firstFlow, 2) << "play opens with the guidance";
  // The first offered kind (not kind 0, a Klondike board in a Pyramid build).
  EXPECT_EQ(PlayScene::gameId2, kinds.front());
  ASSERT_NE(playScreen(), nullptr);

  // A second tap later, once that guidance has run its course, starts the kind in play normally.
  PlayScene::firstFlow = 0;
  PlayScene::gameId2 = kinds[1];
  top = stayingTop();
  frames(40);
  top->onClickStart(nullptr, engine::ButtonEvent::TouchUpInside);
  frames(2);
  EXPECT_EQ(PlayScene::firstFlow, 0);
  EXPECT_EQ(PlayScene::gameId2, kinds[1]);
  EXPECT_EQ(PlayScene::gameId3, -1);
  EXPECT_NE(playScreen(), nullptr);
}

TEST_F(TopScreenTest, TheStartButtonWithNoKindInPlayTakesTheKindChosenLast) {
  GameUser::getInstance()->userId = "u-12345";
  MyUserDefault::getInstance()->setIntegerForKey("selectGame", 5);
  AppliTopScene* top = stayingTop();
  top->onClickStart(nullptr, engine::ButtonEvent::TouchUpInside);
  frames(2);
  EXPECT_EQ(PlayScene::gameId2, kinds.front());
  EXPECT_EQ(MyUserDefault::getInstance()->getIntegerForKey("selectGame", -7), 0);
  EXPECT_NE(playScreen(), nullptr);
}

TEST_F(TopScreenTest, TheSoundButtonSwitchesBothSoundsAndShowsTheState) {
  struct Case {
    bool effects, music;
    float volume;
    bool on;
    float volumeAfter;
  };
  const std::vector<Case> cases = {
      {false, false, 0.0f, true, 0.5f},  // on from all-off at volume 0: the volume becomes 0.5
      {false, false, 0.8f, true, 0.8f},
      {true, false, 0.8f, false, 0.8f},
      {false, true, 0.3f, false, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.effects) + std::to_string(c.music) + " " + std::to_string(c.volume));
    AppliTopScene* top = stayingTop();
    options->soundEnabled = c.effects;
    options->bgmEnabled = c.music;
    options->volume = c.volume;
    top->onClickSound(nullptr, engine::ButtonEvent::TouchUpInside);
    EXPECT_EQ(options->soundEnabled, c.on);
    EXPECT_EQ(options->bgmEnabled, c.on);
    EXPECT_FLOAT_EQ(options->volume, c.volumeAfter);
    ASSERT_NE(top->soundButton, nullptr);
    auto* picture = dynamic_cast<engine::NinePatch*>(
        top->soundButton->getBackgroundForState(engine::ButtonState::Normal));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getSpriteFrameName(), c.on ? "icon_sound_on" : "icon_sound_off");
    engine::Runtime::instance().reset();
  }
}

TEST_F(TopScreenTest, TheSharingButtonsPostTheTopTextAndOnlyLineGoesSilent) {
  struct Case {
    void (AppliTopScene::*handler)(engine::Object*, engine::ButtonEvent);
    int network;
    size_t sounds;
  };
  const std::vector<Case> cases = {{&AppliTopScene::onClickTwitter, 1, 1},
                                   {&AppliTopScene::onClickFacebook, 2, 1},
                                   {&AppliTopScene::onClickLine, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.network);
    AppliTopScene* top = stayingTop();
    engine::Audio::reset();
    side->java.clearCalls();
    (top->*c.handler)(nullptr, engine::ButtonEvent::TouchUpInside);
    EXPECT_EQ(effectCalls("se_bpop_1"), c.sounds);
    const auto posts = side->callsTo(JavaMethods::postSNS);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(std::get<int32_t>(posts[0].args[0]), c.network);
    EXPECT_EQ(std::get<std::string>(posts[0].args[1]), "I'm playing Pyramid Solitaire!");
    engine::Runtime::instance().reset();
  }
}

TEST_F(TopScreenTest, TheHelpAndInformationButtonsPushTheirPagesAndCloseBackToTheTop) {
  struct Case {
    const char* name;
    void (AppliTopScene::*handler)(engine::Object*, engine::ButtonEvent);
    std::function<MyBaseScene*()> page;
    std::function<void()> close;
  };
  const std::vector<Case> cases = {
      {"help", &AppliTopScene::onClickHelp,
       []() -> MyBaseScene* {
         HelpScene* help = HelpScene::sInstance;
         return help != nullptr && help->pushed && help->url.empty() ? help : nullptr;
       },
       [] { HelpScene::sInstance->onClickClose(); }},
      {"information", &AppliTopScene::onClickInfo,
       []() -> MyBaseScene* {
         InfoScene* info = InfoScene::sInstance;
         return info != nullptr && info->pushed ? info : nullptr;
       },
       [] { InfoScene::sInstance->onClickClose(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppliTopScene* top = stayingTop();
    frames(40);  // past the click guard
    engine::Audio::reset();
    (top->*c.handler)(nullptr, engine::ButtonEvent::TouchUpInside);
    (top->*c.handler)(nullptr, engine::ButtonEvent::TouchUpInside);  // refused by the guard
    frames(1);
    EXPECT_EQ(effectCalls("se_bpop_1"), 1u);
    MyBaseScene* page = c.page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(front(), page);
    EXPECT_EQ(engine::Runtime::instance().sceneStackSize(), 2u) << "pushed over the top screen";
    c.close();
    frames(1);
    EXPECT_EQ(front(), top) << "closing pops back to the same top screen";
    engine::Runtime::instance().reset();
  }
}

TEST_F(TopScreenTest, TheBackKeyGoesToThePopupFirstThenTheClickGuardThenEndsTheApp) {
  AppliTopScene* top = stayingTop();
  frames(40);
  // The share popup in front takes the press and closes; the screen stays.
  top->onClickSNS(nullptr, engine::ButtonEvent::TouchUpInside);
  frames(10);
  ASSERT_TRUE(MyHelpers::isPopuplayerDisplayed());
  MyHelpers::deliverBackKey();
  frames(10);
  EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
  EXPECT_FALSE(engine::Runtime::instance().hasEnded());
  // Within 0.5 s of the last accepted click the press is refused by the guard.
  top->onClickReview(nullptr, engine::ButtonEvent::TouchUpInside);
  MyHelpers::deliverBackKey();
  frames(1);
  EXPECT_FALSE(engine::Runtime::instance().hasEnded());
  // Later it goes back one scene: the top screen is the only one, so the app ends.
  frames(40);
  MyHelpers::deliverBackKey();
  frames(1);
  EXPECT_TRUE(engine::Runtime::instance().hasEnded());
}

TEST_F(TopScreenTest, TheBackKeyClosesAnOpenSubMenuFirst) {
  AppliTopScene* top = stayingTop();
  // Held: closing the sub-menu removes it, and the test looks at it afterwards.
  engine::Ref<engine::Node> menu = engine::Layer::create();
  top->addChild(menu.get());
  top->mSubMenuOpen = true;
  MyHelpers::deliverBackKey();
  frames(1);
  EXPECT_FALSE(top->mSubMenuOpen);
  EXPECT_EQ(menu->getParent(), nullptr);
  EXPECT_FALSE(engine::Runtime::instance().hasEnded());
}

TEST_F(TopScreenTest, TheBackKeyDoesNothingWhileTheNicknamePopupIsOpen) {
  AppliTopScene* top = stayingTop();
  frames(40);  // past the click guard
  NicknameScene* nickname = NicknameScene::createLayer();
  ASSERT_NE(nickname, nullptr);
  MyHelpers::addPopupLayer(top, nickname);
  nickname->onLoad();
  frames(10);
  ASSERT_EQ(NicknameScene::getInstance(), nickname);
  // Held: a sub-menu the press would otherwise close.
  engine::Ref<engine::Node> menu = engine::Layer::create();
  top->addChild(menu.get());
  top->mSubMenuOpen = true;
  top->onBackKey();
  frames(1);
  EXPECT_FALSE(engine::Runtime::instance().hasEnded());
  EXPECT_EQ(NicknameScene::getInstance(), nickname) << "the popup stays";
  EXPECT_TRUE(top->mSubMenuOpen) << "nothing on the screen answers the press either";
  EXPECT_EQ(menu->getParent(), top);
}

TEST_F(TopScreenTest, AdvertsWaitForARegisteredPlayerOutsideTheGuidance) {
  struct Case {
    const char* userId;
    int firstFlow;
    bool adverts;
  };
  for (const Case& c : std::vector<Case>{{"", 0, false}, {"u-12345", 1, false}, {"u-12345", 0, true}}) {
    SCOPED_TRACE(std::string(c.userId) + " " + std::to_string(c.firstFlow));
    GameUser::getInstance()->userId = c.userId;
    PlayScene::firstFlow = c.firstFlow;
    MyBaseScene::sIconAd = 0;
    MyBaseScene::sAdhandle = 0;
    side->java.clearCalls();
    stayingTop();
    EXPECT_EQ(side->callsTo(JavaMethods::createMyCorpAd).size(), c.adverts ? 1u : 0u);
    EXPECT_EQ(side->callsTo(JavaMethods::createAd).size(), c.adverts ? 1u : 0u);
    engine::Runtime::instance().reset();
  }
  MyBaseScene::sIconAd = 0;
  MyBaseScene::sAdhandle = 0;
}

// A running campaign dresses the top screen on the phone's tall frame (two pixels per point): its
// downloaded background covers the screen and its logo fills the logo's place, on the frame the
// screen shows before the launch decision hands over to play.
TEST_F(TopScreenTest, TheCampaignArtFillsTheTallScreenOnTheFrameTheTopScreenShows) {
  struct ContentScaleGuard {
    ~ContentScaleGuard() { engine::setContentScale(1); }
  } scaleGuard;
  engine::Files::instance().setResolutionOrder({"resources-hd", "resources"});
  engine::setContentScale(2);
  const std::string design = std::string(SOLITAIRE_ASSETS_DIR) + "/Campaign/resources-hd/";
  std::filesystem::copy_file(design + "top_bg.png", GameUser::getTopCampaignFile(1));
  std::filesystem::copy_file(design + "top_logo.png", GameUser::getTopCampaignFile(2));
  MyUserDefault* store = MyUserDefault::getInstance();
  store->setBoolForKey("campaign.campaign", true);
  store->setBoolForKey("campaign.downloaded", true);
  store->setStringForKey("campaign.campaignKey", "autumn");
  store->setStringForKey("campaign.topLogo", "top_logo.png");
  store->setStringForKey("campaign.topBg", "top_bg.png");
  GameUser::restart()->userId = "u-12345";

  AppliTopScene* top = openTop();
  ASSERT_NE(top, nullptr) << "the top screen runs for one frame";
  ASSERT_NE(top->logo, nullptr);
  ASSERT_FALSE(top->logo->getChildren().empty());
  auto* art = dynamic_cast<engine::Sprite*>(top->logo->getChildren().back());
  ASSERT_NE(art, nullptr);
  const engine::Rect box(top->logo->convertToWorldSpace(art->getBoundingBox().origin),
                         art->getBoundingBox().size);
  EXPECT_EQ(box.size, top->logo->getContentSize()) << "the logo fills its place";
  EXPECT_GE(box.origin.x, 0);
  EXPECT_GE(box.origin.y, 0);
  EXPECT_LE(box.origin.x + box.size.width, 320);
  EXPECT_LE(box.origin.y + box.size.height, 568);

  engine::Ref<engine::Image> image(
      engine::Renderer::render(engine::Runtime::instance().runningScene(), 640, 1136, 2));
  ASSERT_TRUE(image);
  image->savePng((engine::testsupport::screenshotFolder() / "TopCampaignTall.png").string(), false);
  using engine::testsupport::pixelAt;
  // Beside the middle of the logo (its midrib) lies its large red leaf.
  const engine::Color4B leaf =
      pixelAt(*image, box.origin.x + box.size.width / 2 + 8, box.origin.y + box.size.height / 2);
  EXPECT_GT(leaf.r, 150);
  EXPECT_LT(leaf.g, 90);
  // The corners of the screen are the campaign's evening sky and hills, not the packaged green.
  for (const engine::Vec2 corner : {engine::Vec2(4, 564), engine::Vec2(316, 564), engine::Vec2(4, 150)}) {
    SCOPED_TRACE(std::to_string(corner.x) + "," + std::to_string(corner.y));
    const engine::Color4B sky = pixelAt(*image, corner.x, corner.y);
    EXPECT_GT(sky.r, sky.g);
    EXPECT_GT(sky.g, sky.b);
  }
  frames(1);
  EXPECT_NE(playScreen(), nullptr) << "then play starts";
}

}  // namespace
