// Starting a game: a play screen built for a game id and kind from its layout, with its controller,
// which makes the kind's card game with its options, lays it out on the board and starts it with its
// sounds and play count; playGame replacing the running scene; the start decision's menu; the
// screen's touch forwarding (one finger only, not under a popup), the replay's stop button, the
// first-run guidance pointer and the table background, built in or downloaded; a game given up
// counts as lost; the layout's button titles, headings and replay buttons in the player's language.
#include "Classes/screens/PlayScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Classes/cardgame/Games.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/player/GameUser.h"
#include "Classes/rules/Pyramid.h"
#include "cardgame/CardGameTestFixture.h"
#include "engine/audio/Audio.h"
#include "engine/base/Object.h"
#include "engine/core/InputRouter.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "support/LogCapture.h"

namespace cardtest {
namespace {

// Builds play screens the way the app does, from PlayScene's static play state, instead of using
// the table of the base fixture, which is closed first. A test sets the state with play(), opens
// the screen with openPlayScreen() and then advances time with run(). The input router is shared
// by the whole process, so it is reset before and after each test to keep a finger left down from
// reaching the next one.
class PlaySceneStartTest : public CardGameTest {
 protected:
  void SetUp() override {
    CardGameTest::SetUp();
    table.close();
    engine::InputRouter::instance().reset();
  }
  void TearDown() override {
    // Popups are held outside the fixture, and some tests end with one open, such as the one for
    // the play menu.
    MyHelpers::resetPopupsAndToasts();
    engine::InputRouter::instance().reset();
    CardGameTest::TearDown();
  }
  /// A play screen for the static play state, running, one frame in.
  PlayScene* openPlayScreen() {
    engine::Scene* built = PlayScene::createScene();
    EXPECT_NE(built, nullptr);
    // The expectation above only records the failure and goes on, so null has to be handed back
    // here; callers stop on it with their own assertion.
    if (built == nullptr) return nullptr;
    engine::Runtime::instance().runWithScene(built);
    // A frame of zero length: the screen gets its first frame, but the start decision, due after
    // 0.05 s, has not come yet. Tests use that gap to look at or change the state before the game
    // starts.
    engine::Runtime::instance().step(0);
    // createScene returns the enclosing scene; the play screen is a child of it and is fetched
    // separately.
    return PlayScene::getCurrentScene();
  }
  // Has to run before the screen is built, because the build reads these static members. Tests
  // that want no particular deal pass -1.
  static void play(int kind, int deal) {
    PlayScene::gameId = Constant::GAME_ID_SOLITAIRE;
    PlayScene::gameId2 = kind;
    PlayScene::gameId3 = deal;
  }
  // The id only has to occur somewhere in the effect's path, so folder and extension do not
  // matter.
  static bool effectPlayed(const std::string& id) {
    const auto effects = engine::Audio::effects();
    return std::any_of(effects.begin(), effects.end(),
                       [&](const engine::EffectState& e) { return e.path.find(id) != std::string::npos; });
  }
  static int playCount(int kind) {
    return MyUserDefault::getInstance()->getIntegerForKey(
        MyHelpers::formatString("game.playCount.%d", kind).c_str(), 0);
  }
  // Puts finger 0 down and runs one frame, so that the screen has dealt with the touch before the
  // test looks at it.
  static void touch(engine::Vec2 p) {
    engine::InputRouter::instance().touchesBegan({{0, p}});
    engine::Runtime::instance().step(0.025f);
  }
};

TEST_F(PlaySceneStartTest, AScreenForAKindMakesItsGameLaysItOutAndStartsIt) {
  play(Games::GAME_TYPE_PYRAMID2, -1);
  const int before = playCount(Games::GAME_TYPE_PYRAMID2);
  GameOptions* options = GameOptions::getInstance();
  // The options are a singleton shared by all tests. Music has to be on for the check of the
  // playing track at the end, and the old value is put back after it.
  const bool music = options->bgmEnabled;
  options->bgmEnabled = true;
  // Opened before the screen is built, since binding errors are logged while the layout loads.
  engine::testsupport::LogCapture log;
  PlayScene* screen = openPlayScreen();
  ASSERT_NE(screen, nullptr);
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find("onAssignCCBMemberVariable"), std::string::npos)
        << "binding error: " << line.text;
  }
  // The screen holds its controller, and the controller its game, through base pointers. The casts
  // give null if the layout or the kind produced another class.
  auto* controller = dynamic_cast<Solitaire::GameLogic*>(screen->mGameLogic);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->mPlayScene, screen);
  EXPECT_EQ(controller->mGameType, Games::GAME_TYPE_PYRAMID2);
  auto* game = dynamic_cast<Pyramid*>(controller->mCardGame);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->logic, controller);
  EXPECT_TRUE(game->allOpen) << "the kind's rules";
  // The score display writes into the screen's own labels, so moves and time appear in the toolbar
  // without passing through the screen.
  EXPECT_EQ(game->scoreDisplay.movesLabel, screen->movesLabel);
  EXPECT_EQ(game->scoreDisplay.timeLabel, screen->timeLabel);
  EXPECT_EQ(game->allCards.size(), 52u);
  for (TCard* card : game->allCards) EXPECT_EQ(card->getParent(), screen->playArea);
  // rfind with position 0 tests for a prefix: the title begins with the kind's name and may go on,
  // for example with a deal number.
  EXPECT_EQ(screen->gameNameLabel->getText().rfind(Games::getGameName(Games::GAME_TYPE_PYRAMID2), 0), 0u);
  EXPECT_FALSE(controller->mPlaying) << "the start decision comes 0.05 s later";

  // Reaches the start decision. It sets the controller playing, raises the play count by exactly
  // one and plays the start sound, while the begin step stays pending until later.
  run(0.05);
  EXPECT_TRUE(controller->mPlaying);
  EXPECT_EQ(playCount(Games::GAME_TYPE_PYRAMID2), before + 1);
  EXPECT_TRUE(effectPlayed(Constant::SE::PLAY_START));
  EXPECT_TRUE(controller->mBeginPending);
  run(1.5);
  EXPECT_FALSE(controller->mBeginPending);
  EXPECT_NE(engine::Audio::music().path.find(Constant::BGM::PLAY_NORMAL), std::string::npos);
  options->bgmEnabled = music;
}

TEST_F(PlaySceneStartTest, PlayGameReplacesTheRunningScreenWithANewOneForTheKindAndDeal) {
  play(Games::GAME_TYPE_PYRAMID, -1);
  PlayScene* first = openPlayScreen();
  ASSERT_NE(first, nullptr);
  // A leftover stage from an earlier game, which playGame must overwrite so that the new game does
  // not count as that stage.
  PlayScene::stageIndex = 3;
  PlayScene::playGame(Constant::GAME_ID_SOLITAIRE, Games::GAME_TYPE_PYRAMID2, 41, -1, false, false);
  EXPECT_EQ(PlayScene::gameId2, Games::GAME_TYPE_PYRAMID2);
  EXPECT_EQ(PlayScene::gameId3, 41);
  EXPECT_EQ(PlayScene::stageIndex, -1);
  EXPECT_FALSE(PlayScene::autoPlay);
  EXPECT_FALSE(PlayScene::demoPlay);
  // The new screen is current as soon as playGame returns, but the running scene is checked only
  // after some frames. The 0.1 s also covers the 0.05 s to the start decision, so the game is
  // already playing below.
  PlayScene* second = PlayScene::getCurrentScene();
  ASSERT_NE(second, first);
  run(0.1);
  engine::Scene* running = engine::Runtime::instance().runningScene();
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->getChildren().back(), second);
  ASSERT_NE(second->mGameLogic, nullptr);
  EXPECT_EQ(second->mGameLogic->mGameType, Games::GAME_TYPE_PYRAMID2);
  EXPECT_TRUE(second->mGameLogic->mPlaying);
}

TEST_F(PlaySceneStartTest, WithThePlayMenuAskedForTheScreenOpensItAndTheTitleGainsTheDealNumber) {
  play(Games::GAME_TYPE_PYRAMID, -1);
  // Makes the start decision open the menu instead of starting the game. The request is used up by
  // it, so the next screen starts normally.
  PlayScene::playPopup = true;
  engine::testsupport::LogCapture log;
  PlayScene* screen = openPlayScreen();
  ASSERT_NE(screen, nullptr);
  // Set between the build and the start decision, so the number added to the title is known in
  // advance.
  PlayScene::dealIndex = 41;
  const std::string title = screen->gameNameLabel->getText();
  run(0.05);
  EXPECT_FALSE(PlayScene::playPopup);
  EXPECT_FALSE(screen->mGameLogic->mPlaying);
  ASSERT_NE(MyHelpers::frontPopup(), nullptr) << "the play menu shows";
  EXPECT_NE(MyHelpers::findByTag(MyHelpers::frontPopup(), 98), nullptr) << "the play menu's kind label";
  // The index is shown counting from 1 with four digits: 41 becomes #0042. A title that already
  // carries a number is left alone, so it never shows two.
  const std::string expected = title.find('#') == std::string::npos ? title + " #0042" : title;
  EXPECT_EQ(screen->gameNameLabel->getText(), expected);
}

TEST_F(PlaySceneStartTest, TouchesReachTheControllerUnlessAPopupCoversTheScreen) {
  play(Games::GAME_TYPE_PYRAMID, -1);
  PlayScene* screen = openPlayScreen();
  ASSERT_NE(screen, nullptr);
  // Before the start decision the touch still goes down to the controller.
  touch({160, 200});
  EXPECT_TRUE(screen->mTouching);
  EXPECT_EQ(screen->mTouchPoint, engine::Vec2(160, 200));
  // The touch began before the game was playing, so its end is dropped and mTouching stays set.
  // This is why the flag is cleared by hand further down.
  engine::InputRouter::instance().touchesEnded({{0, {160, 200}}});
  engine::Runtime::instance().step(0.025f);
  EXPECT_TRUE(screen->mTouching) << "its end does not reach a controller that is not playing";

  run(3);
  ASSERT_TRUE(screen->mGameLogic->mPlaying);
  // Without this the flag left over from the first touch would hide whether the popup really keeps
  // the next one away.
  screen->mTouching = false;
  PopupMenuCCB* popup = PopupMenuCCB::createLayer("PopupBackup.ccbi");
  ASSERT_NE(popup, nullptr);
  MyHelpers::addPopupLayer(screen, popup);
  run(0.3);
  touch({100, 100});
  EXPECT_FALSE(screen->mTouching) << "the popup holds the screen";
  MyHelpers::removePopupLayer(popup, nullptr);
  run(0.3);
  // The same touch as under the popup; only the popup's removal makes the difference.
  touch({100, 100});
  EXPECT_TRUE(screen->mTouching);
}

TEST_F(PlaySceneStartTest, StoppingAFetchedReplayPlaysItsDealAsANormalGame) {
  play(Games::GAME_TYPE_PYRAMID, -1);
  // Autoplay without demo play is the state of a fetched replay.
  PlayScene::autoPlay = true;
  PlayScene::demoPlay = false;
  PlayScene* screen = openPlayScreen();
  ASSERT_NE(screen, nullptr);
  run(0.1);
  // A known index that stopping has to hand on as the requested deal, so that the player gets the
  // same deal the replay showed.
  PlayScene::dealIndex = 41;
  screen->onClickDemoStop();
  EXPECT_FALSE(PlayScene::autoPlay);
  EXPECT_EQ(PlayScene::gameId3, 41);
  PlayScene* normal = PlayScene::getCurrentScene();
  // Stopping does not switch the running game over; it builds a new screen. The old pointer is
  // only compared from here on, not followed.
  ASSERT_NE(normal, screen);
  ASSERT_NE(normal->mGameLogic, nullptr);
  EXPECT_FALSE(normal->mGameLogic->mCardGame->autoPlayMode);
}

TEST_F(PlaySceneStartTest, AMoveWithTwoFingersSendsNoMoveButItsEndStillDoes) {
  play(Games::GAME_TYPE_PYRAMID, -1);
  PlayScene* screen = openPlayScreen();
  ASSERT_NE(screen, nullptr);
  run(3);
  ASSERT_TRUE(screen->mGameLogic->mPlaying);
  engine::InputRouter& input = engine::InputRouter::instance();
  input.touchesBegan({{0, {100, 100}}, {1, {200, 100}}});
  engine::Runtime::instance().step(0.025f);
  ASSERT_TRUE(screen->mTouching);
  // Both fingers are in one move event, so the event is dropped whole; the touch point stays where
  // finger 0 went down, at (100, 100).
  input.touchesMoved({{0, {110, 120}}, {1, {210, 120}}});
  engine::Runtime::instance().step(0.025f);
  EXPECT_EQ(screen->mTouchPoint, engine::Vec2(100, 100)) << "no move reached the controller";
  // The second finger is still down, but this event carries only one. The rule counts the fingers
  // in the event, not those on the screen.
  input.touchesMoved({{0, {120, 130}}});
  engine::Runtime::instance().step(0.025f);
  EXPECT_EQ(screen->mTouchPoint, engine::Vec2(120, 130)) << "one finger moves again";
  // An end with two fingers must get through, unlike a move; otherwise the controller would go on
  // believing that a card is being held.
  input.touchesEnded({{0, {120, 130}}, {1, {210, 120}}});
  engine::Runtime::instance().step(0.025f);
  EXPECT_FALSE(screen->mTouching);
}

TEST_F(PlaySceneStartTest, TheGuidancePointerHoldsTheStartAndPulsesThenHides) {
  play(Games::GAME_TYPE_PYRAMID, -1);
  // Asks for the pointer. Building the screen uses the request up and sets it back to 0, so a
  // later screen does not show it again.
  PlayScene::firstFlow = 3;
  PlayScene* screen = openPlayScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(PlayScene::firstFlow, 0);
  ASSERT_NE(screen->firstFlowPointer, nullptr);
  EXPECT_TRUE(screen->firstFlowPointer->isVisible());
  // Well past the 0.05 s at which a game without the pointer would have started.
  run(0.1);
  EXPECT_FALSE(screen->mGameLogic->mPlaying) << "the game stays unstarted while the pointer shows";
  // This makes 1.4 s in all, in the middle of the pulses; the 1.7 s after it bring the total to
  // 3.1 s, just past the three pulses.
  run(1.3);
  EXPECT_TRUE(screen->firstFlowPointer->isVisible());
  run(1.7);
  EXPECT_FALSE(screen->firstFlowPointer->isVisible()) << "three pulses of a second, then hidden";

  // Pressing menu hides it at once.
  screen->hand();
  ASSERT_TRUE(screen->firstFlowPointer->isVisible());
  screen->onClickMenu();
  EXPECT_FALSE(screen->firstFlowPointer->isVisible());
  // Hiding alone would leave the pulse running on the unseen pointer, so its actions have to be
  // stopped too.
  EXPECT_EQ(screen->firstFlowPointer->getNumberOfRunningActions(), 0);
}

TEST_F(PlaySceneStartTest, TheBackgroundOptionDressesTheTableAndUnloadsTheSheetItReplaces) {
  engine::Files::instance().setResolutionOrder({"resources"});
  GameOptions* options = GameOptions::getInstance();
  const int kept = options->backgroundNo;
  play(Games::GAME_TYPE_PYRAMID, -1);
  PlayScene* screen = openPlayScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->mBackgroundSheet, "bg_common.plist");
  EXPECT_EQ(screen->background1->getSpriteFrameName(), "bg_common1");
  // Built-in sheets are numbered one above the option: option 2 loads bg_play03.plist with the
  // frames pre_bg_3_1 and pre_bg_3_2. Setting the option alone changes nothing on the table;
  // changedOptions applies it.
  options->backgroundNo = 2;
  screen->changedOptions(Solitaire::GameLogic::CHANGED_OPTION_BACKGROUND);
  EXPECT_EQ(screen->mBackgroundSheet, "bg_play03.plist");
  EXPECT_EQ(screen->background1->getSpriteFrameName(), "pre_bg_3_1");
  EXPECT_EQ(screen->background2->getSpriteFrameName(), "pre_bg_3_2");
  // A change unloads the sheet it replaces, so the frames of backgrounds tried earlier do not pile
  // up.
  EXPECT_FALSE(engine::FrameAtlas::instance().isSheetLoaded("bg_common.plist"));
  // The same option again: its own sheet's frames go, the sprites keep their pictures.
  screen->updateBackground();
  EXPECT_FALSE(engine::FrameAtlas::instance().isSheetLoaded("bg_play03.plist"));
  // Unloading a sheet removes its frames from the atlas, while the sprites still hold the texture
  // they show.
  EXPECT_NE(screen->background1->getTexture(), nullptr);
  options->backgroundNo = kept;
}

TEST_F(PlaySceneStartTest, AGameGivenUpWhilePlayingCountsAsLostInTheKindsStreaks) {
  constexpr int kind = Games::GAME_TYPE_PYRAMID;
  MyUserDefault* prefs = MyUserDefault::getInstance();
  // Fills the kind into a key pattern. The returned string lives until the end of the full call it
  // is used in, so its c_str() is valid there.
  auto key = [](const char* pattern) { return MyHelpers::formatString(pattern, kind); };
  play(kind, -1);
  PlayScene* screen = openPlayScreen();
  ASSERT_NE(screen, nullptr);
  run(3);
  ASSERT_TRUE(screen->mGameLogic->mPlaying);
  // The state after three wins in a row. The first loss turns game.win to false and ends the
  // winning streak but leaves the losing streak at 0; only the second loss, coming after a lost
  // game, raises it to 1.
  prefs->setBoolForKey(key("game.win.%d").c_str(), true);
  prefs->setIntegerForKey(key("game.serialwin.%d").c_str(), 3);
  prefs->setIntegerForKey(key("game.seriallose.%d").c_str(), 0);
  PlayScene::reportLoseIfPlaying();
  // The defaults here and below differ from the expected values, so a key that was never written
  // fails the check.
  EXPECT_FALSE(prefs->getBoolForKey(key("game.win.%d").c_str(), true));
  EXPECT_EQ(prefs->getIntegerForKey(key("game.serialwin.%d").c_str(), -1), 0);
  EXPECT_EQ(prefs->getIntegerForKey(key("game.seriallose.%d").c_str(), -1), 0) << "the game before was won";
  PlayScene::reportLoseIfPlaying();
  EXPECT_EQ(prefs->getIntegerForKey(key("game.seriallose.%d").c_str(), -1), 1);
  // A screen whose game is not running, with no saved game beneath, gives nothing up.
  screen->mGameLogic->mPlaying = false;
  // A saved game would count as one to give up as well, so both it and the playing flag have to be
  // gone for nothing to be reported.
  PlayScene::removeSaveGame();
  PlayScene::reportLoseIfPlaying();
  EXPECT_EQ(prefs->getIntegerForKey(key("game.seriallose.%d").c_str(), -1), 1);
}

TEST_F(PlaySceneStartTest, ADownloadedBackgroundDressesTheTableAndLiesWhereItsEntrySays) {
  namespace fs = std::filesystem;
  engine::Files::instance().setResolutionOrder({"resources"});
  const fs::path designs = fs::path(SOLITAIRE_ASSETS_DIR) / "Designs" / "resources";
  const std::string folder = MyHelpers::getWritablePath();
  // A downloaded sheet under its file number: the design's own picture with the frames of that number.
  auto keepAs = [&](int file) {
    std::ifstream in(designs / "background5.plist");
    std::stringstream text;
    text << in.rdbuf();
    std::string plist = text.str();
    // The plist names its frames and its picture by number, and both must match the new file
    // number, or the sheet would point at the wrong picture.
    for (const std::string from : {"pre_bg_5", "background5.png"}) {
      const std::string to = from == "pre_bg_5" ? "pre_bg_" + std::to_string(file)
                                                : "background" + std::to_string(file) + ".png";
      // The search goes on behind the inserted text. For file 5 the old and new names are equal,
      // so searching again from the same place would find the same match forever.
      for (size_t at = plist.find(from); at != std::string::npos; at = plist.find(from, at + to.size()))
        plist.replace(at, from.size(), to);
    }
    // The temporary stream closes at the end of the statement, so the plist is completely written
    // before anything loads it.
    std::ofstream(folder + "background" + std::to_string(file) + ".plist") << plist;
    fs::copy_file(designs / "background5.png", folder + "background" + std::to_string(file) + ".png",
                  fs::copy_options::overwrite_existing);
  };
  for (int file : {5, 6, 7, 99}) keepAs(file);
  GameUser* user = GameUser::getInstance();
  const auto keptList = user->downloadBackgrounds;
  // Option 4 belongs to the first entry and option 5 to the second. The last field tells whether
  // the picture lies at the bottom left instead of in the middle.
  user->downloadBackgrounds = {{0, "http://127.0.0.1/design/large/background5", true},
                               {0, "http://127.0.0.1/design/large/background6", false}};
  GameOptions* options = GameOptions::getInstance();
  const int kept = options->backgroundNo;
  play(Games::GAME_TYPE_PYRAMID, -1);
  PlayScene* screen = openPlayScreen();
  ASSERT_NE(screen, nullptr);
  engine::Node* holder = screen->background1->getParent();
  ASSERT_NE(holder, nullptr);
  const engine::Vec2 middle(160, 284);
  struct Case {
    int option;
    bool campaignAnchor;
    bool bottomLeft;
  };
  // Option 6 would be the third entry of a list of two, so the campaign.back.anc setting decides
  // there, once each way. Option 5 runs with that setting on to show that an entry's own flag wins
  // over it.
  const Case cases[] = {
      {4, false, true},                     // the first entry's flag
      {5, true, false},                     // the second entry's flag, whatever the campaign says
      {6, false, false},                    // past the list: the campaign link's choice
      {6, true, true},   {98, true, true},  // the campaign's design, file 99
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // Back to the middle before each case, so that none passes on the placement the previous one
    // left behind.
    holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    holder->setPosition(middle);
    MyUserDefault::getInstance()->setBoolForKey("campaign.back.anc", c.campaignAnchor);
    options->backgroundNo = c.option;
    screen->changedOptions(Solitaire::GameLogic::CHANGED_OPTION_BACKGROUND);
    const int file = c.option + 1;
    // A downloaded sheet is known by its full path in the writable folder, a built-in one by its
    // bare file name.
    EXPECT_EQ(screen->mBackgroundSheet, folder + "background" + std::to_string(file) + ".plist");
    EXPECT_EQ(screen->background1->getSpriteFrameName(), "pre_bg_" + std::to_string(file));
    // Downloaded sheets name the second picture with a trailing b, not with the _1 and _2 of the
    // built-in ones.
    EXPECT_EQ(screen->background2->getSpriteFrameName(), "pre_bg_" + std::to_string(file) + "b");
    // Compares two truths, so the case also fails when the holder lies at the bottom left although
    // it should not.
    EXPECT_EQ(holder->getAnchorPoint() == engine::Vec2(0, 0), c.bottomLeft);
    EXPECT_EQ(holder->getPosition() == engine::Vec2(0, 0), c.bottomLeft);
  }
  // A sheet that is gone leaves the table as it was, and no sheet name to unload later.
  fs::remove(folder + "background99.png");
  options->backgroundNo = 98;
  screen->changedOptions(Solitaire::GameLogic::CHANGED_OPTION_BACKGROUND);
  EXPECT_EQ(screen->mBackgroundSheet, "");
  EXPECT_EQ(screen->background1->getSpriteFrameName(), "pre_bg_99");
  EXPECT_NE(screen->background1->getTexture(), nullptr);
  options->backgroundNo = kept;
  user->downloadBackgrounds = keptList;
  MyUserDefault::getInstance()->setBoolForKey("campaign.back.anc", true);
}

// Every text of the screen's tree, button titles included.
void collectTexts(engine::Node* node, std::vector<std::string>& texts) {
  // Goes depth first through the children. The node passed in is not read itself, which is enough
  // for a scene, whose labels all lie below it.
  for (engine::Node* child : node->getChildren()) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(child)) texts.push_back(label->getText());
    collectTexts(child, texts);
  }
}

TEST_F(PlaySceneStartTest, TheToolbarTheHeadingsAndTheReplayButtonsShowInThePlayersLanguage) {
  const engine::Language saved = engine::Device::language();
  struct Case {
    engine::Language language;
    std::vector<std::string> shown, notShown;
  };
  const std::vector<Case> cases = {
      {engine::Language::Japanese,
       {"メニュー", "プレイ", "元に戻す", "ヒント", "設定", "ポーズ", "手数", "時間", "停止", "標準", "高速"},
       {"Menu", "Undo", "Hint", "Settings", "Pause", "Moves", "Time", "Stop", "Fast"}},
      {engine::Language::English, {"Menu", "Play", "Undo", "Hint", "Settings", "Pause", "Moves", "Time"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.front());
    // The language has to be set and the loaded strings dropped before the screen is built,
    // because the labels get their texts during the build.
    engine::Device::setLanguage(c.language);
    LocalizedStrings::reset();
    play(Games::GAME_TYPE_PYRAMID2, -1);
    // The scene is built but never run, so this reference is what keeps it alive; it is released
    // at the end of each round.
    engine::Ref<engine::Scene> built(PlayScene::createScene());
    ASSERT_TRUE(built);
    std::vector<std::string> texts;
    collectTexts(built.get(), texts);
    for (const std::string& text : c.shown)
      EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    // The English words must be absent from the Japanese screen, which catches a label left
    // untranslated beside the translated ones.
    for (const std::string& text : c.notShown)
      EXPECT_EQ(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  }
  engine::Device::setLanguage(saved);
  // Drops the strings of the last language again, so that later tests load those of the restored
  // one.
  LocalizedStrings::reset();
}

}  // namespace
}  // namespace cardtest
