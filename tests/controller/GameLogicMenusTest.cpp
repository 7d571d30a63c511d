// The play screen's menus on a live play table with a real deal database: every button of the other
// menu, its ranking and share menus and the play menu, pressed as the player presses it, and where
// each one leads; the greyed choices of a demonstration or an undealt first run; the retry of a deal
// cleared today asking first.
#include "Classes/controller/GameLogic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/menus/BadgeCalendarScene.h"
#include "Classes/menus/DealInfoScene.h"
#include "Classes/menus/HelpScene.h"
#include "Classes/menus/InfoScene.h"
#include "Classes/menus/MyRecordScene.h"
#include "Classes/screens/PlayScene.h"
#include "Classes/screens/SelectDealScene.h"
#include "cardgame/CardGameTestFixture.h"
#include "cardgame/DatabaseTestFixture.h"
#include "engine/base/Object.h"
#include "engine/core/Runtime.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/PushButton.h"
#include "foundation/JavaSideTestSupport.h"
#include "support/LogCapture.h"
#include "support/PlayTable.h"

namespace {

constexpr int kKind = Games::GAME_TYPE_PYRAMID;
// An index counted from zero: the menus show this deal as number 5. It has to stay below the 40
// deals that SetUp installs.
constexpr int kDeal = 4;

class GameLogicMenusTest : public cardgame_test::DatabaseTest {
 protected:
  // The order matters: settings, card frames, database and asset paths are in place before
  // playGame builds a screen from them. The recorded Java calls are cleared last, so that calls
  // made while the screen opened don't count in a test.
  void SetUp() override {
    DatabaseTest::SetUp();
    ASSERT_TRUE(Constant::loadSettings(std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json"));
    cardtest::registerCardFrames();
    ASSERT_TRUE(installDatabase(cardgame_test::listedDeals(kKind, 1, 40, 1001)));
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(SOLITAIRE_ASSETS_DIR);
    files.setSearchPaths({"Published"});
    files.setResolutionOrder({"resources"});
    // Static members outlive a test, so what an earlier one left in the play screen is dropped
    // before a new game starts.
    PlayScene::resetStaticState();
    side = std::make_unique<bridge_test::JavaSide>();
    PlayScene::playGame(13, kKind, kDeal, -1, false, false);
    play_test::PlayTable::run(3.0f);
    screen = PlayScene::getCurrentScene();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->mGameLogic, nullptr);
    // The screen holds its logic by a base type; the tests need the solitaire class to reach its
    // menus and card game.
    logic = dynamic_cast<Solitaire::GameLogic*>(screen->mGameLogic);
    ASSERT_NE(logic, nullptr);
    side->java.clearCalls();
  }
  // Popups go first, while the screen they lie on still exists; the table closes before the
  // settings and the database are taken away.
  void TearDown() override {
    MyHelpers::resetPopupsAndToasts();
    side.reset();
    table.close();
    Constant::resetSettings();
    DatabaseTest::TearDown();
  }
  /// The menu on screen after its slide-in.
  static PopupMenuCCB* shownMenu() {
    play_test::PlayTable::run(0.5f);
    return dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
  }
  /// Presses the button of the menu on screen; the menu slides out and its handler runs.
  static void press(int tag) {
    // A fatal check in this helper returns from the helper only. The calling test goes on, so its
    // own checks still run after a missing button.
    PopupMenuCCB* menu = shownMenu();
    ASSERT_NE(menu, nullptr);
    engine::Node* button = MyHelpers::findByTag(menu, tag);
    ASSERT_NE(button, nullptr) << "button " << tag;
    // The handler is called directly with the button as sender; no touch is sent through the
    // screen.
    menu->onClickButton(button, engine::ButtonEvent::TouchUpInside);
    play_test::PlayTable::run(0.6f);
  }
  // The count covers the time since the last clearCalls, not the whole test.
  size_t calls(const engine::JavaMethod& m) const { return side->callsTo(m).size(); }
  template <class Popup>
  static bool frontIs() {
    // With no popup in front the cast of null gives null, so the answer is false and getParent is
    // not reached. The parent check demands that the popup is really attached to a scene.
    engine::Layer* front = MyHelpers::frontPopup();
    return dynamic_cast<Popup*>(front) != nullptr && front->getParent() != nullptr;
  }
  // Menus share one class, so an open submenu is recognised by a button tag that the test expects
  // in it.
  static bool menuHas(int tag) {
    engine::Layer* front = MyHelpers::frontPopup();
    return dynamic_cast<PopupMenuCCB*>(front) != nullptr && MyHelpers::findByTag(front, tag) != nullptr;
  }

  play_test::PlayTable table{1.7e9};
  std::unique_ptr<bridge_test::JavaSide> side;
  // Neither this pointer nor the logic below owns anything. Both go stale once a test starts
  // another game, which is why such tests ask for the current screen again.
  PlayScene* screen = nullptr;
  Solitaire::GameLogic* logic = nullptr;
};

TEST_F(GameLogicMenusTest, EveryButtonOfTheOtherMenuAndItsSubmenusLeadsWhereItShould) {
  using Check = std::function<bool(const bridge_test::JavaSide&, const engine::testsupport::LogCapture&)>;
  const struct {
    // Tags pressed one after the other, each on the menu that the press before opened: {5, 4}
    // presses 5 on the other menu, then 4 on the share menu.
    std::vector<int> taps;
    const char* leads;
    Check check;
  } rows[] = {
      {{0}, "deal information popup", [](auto&, auto&) { return DealInfoScene::sCurrentScene != nullptr; }},
      {{1},
       "world ranking",
       [](auto& t, auto&) { return t.callsTo(JavaMethods::startLeaderBoardActivity).size() == 1; }},
      {{2}, "ranking menu", [](auto&, auto&) { return menuHas(1) && menuHas(2); }},
      {{2, 1},
       "leaderboards",
       [](auto& t, auto&) { return t.callsTo(JavaMethods::showGoogleLeaderBoard).size() == 1; }},
      {{2, 2},
       "achievements",
       [](auto& t, auto&) { return t.callsTo(JavaMethods::showGoogleAchivement).size() == 1; }},
      {{3}, "records", [](auto&, auto&) { return frontIs<MyRecordScene>(); }},
      {{4}, "badge calendar", [](auto&, auto&) { return frontIs<BadgeCalendarScene>(); }},
      {{5}, "share menu", [](auto&, auto&) { return menuHas(4); }},
      {{5, 0}, "Twitter", [](auto& t, auto&) { return t.callsTo(JavaMethods::postSNS).size() == 1; }},
      {{5, 1}, "Facebook", [](auto& t, auto&) { return t.callsTo(JavaMethods::postSNS).size() == 1; }},
      {{5, 2}, "LINE", [](auto& t, auto&) { return t.callsTo(JavaMethods::postSNS).size() == 1; }},
      {{5, 3}, "mail", [](auto& t, auto&) { return t.callsTo(JavaMethods::postMail).size() == 1; }},
      {{5, 4},
       "review",
       [](auto& t, auto&) { return t.callsTo(JavaMethods::showSupportReviewAlert).size() == 1; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.leads);
    // Each row starts with no popup and no recorded calls, so a check for exactly one call counts
    // this row's presses alone.
    MyHelpers::resetPopupsAndToasts();
    side->java.clearCalls();
    engine::testsupport::LogCapture log;
    logic->onMenu();
    // The press helper first waits for the slide-in, so a submenu is on screen before its button
    // is looked up.
    for (int tap : row.taps) press(tap);
    EXPECT_TRUE(row.check(*side, log)) << bridge_test::describe(side->java.calls());
    EXPECT_EQ(PlayScene::getCurrentScene(), screen) << "the play screen stays";
  }
}

TEST_F(GameLogicMenusTest, TheRulesHelpAndInformationChoicesSaveTheGameAndOpenTheirPage) {
  // Takes the address up to its placeholder and adds the language: a setting of "pages/%s" would
  // give "pages/en". Without a placeholder find returns npos and the whole setting is kept. Only
  // the beginning is compared later, so whatever follows the language is left open.
  const std::string rules = Constant::RULES_URL.substr(0, Constant::RULES_URL.find("%s")) + "en";
  const struct {
    int tag;
    const char* leads;
    bool pushed;
    // Returns the open page when its state is the expected one and null otherwise, so a single
    // null check covers both a missing page and a wrong one.
    std::function<MyBaseScene*()> page;
  } rows[] = {
      {6, "rules", false,
       [&rules]() -> MyBaseScene* {
         HelpScene* help = HelpScene::sInstance;
         // Searching backwards from position 0 can match only at the start, which makes this a
         // starts-with test.
         return help != nullptr && help->url.rfind(rules, 0) == 0 && !help->pushed ? help : nullptr;
       }},
      {7, "help", true,
       []() -> MyBaseScene* {
         HelpScene* help = HelpScene::sInstance;
         // Help is told from the rules, which use the same class, by its empty address and by
         // being pushed.
         return help != nullptr && help->url.empty() && help->pushed ? help : nullptr;
       }},
      {8, "information", false,
       []() -> MyBaseScene* {
         InfoScene* info = InfoScene::sInstance;
         return info != nullptr && !info->pushed ? info : nullptr;
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.leads);
    MyHelpers::resetPopupsAndToasts();
    // A fresh game for each row, because a page that took the play screen's place leaves the
    // fixture's pointers unusable.
    PlayScene::playGame(13, kKind, kDeal, -1, false, false);
    play_test::PlayTable::run(3.0f);
    // Held, so that a new play screen cannot take the old one's address.
    engine::Ref<PlayScene> before(PlayScene::getCurrentScene());
    ASSERT_NE(before.get(), nullptr);
    // Removes an earlier save, so the file found after the press must have been written by that
    // press.
    PlayScene::removeSaveGame();
    before->mGameLogic->onMenu();
    press(row.tag);
    EXPECT_TRUE(std::filesystem::exists(PlayScene::saveGamePath())) << "the game is saved first";
    MyBaseScene* page = row.page();
    ASSERT_NE(page, nullptr);
    engine::Runtime& runtime = engine::Runtime::instance();
    EXPECT_EQ(runtime.runningScene()->getChildren().back(), page);
    // A pushed page leaves the play screen beneath it, two scenes in all; a page that replaces it
    // leaves one.
    EXPECT_EQ(runtime.sceneStackSize(), row.pushed ? 2u : 1u)
        << "pushed over the play screen, or in its place";
    page->onBackKey();
    play_test::PlayTable::run(0.5f);
    PlayScene* after = PlayScene::getCurrentScene();
    ASSERT_NE(after, nullptr);
    // For a pushed page the very same screen object has to return; for the others a new one is
    // built, and the next check shows it took up the saved deal.
    EXPECT_EQ(after == before.get(), row.pushed) << "popped back to it, or a new play screen";
    EXPECT_EQ(after->mGameLogic->mDealIndex, kDeal) << "the saved game comes back";
  }
}

TEST_F(GameLogicMenusTest, TheShareTextNamesTheDealAndItsLink) {
  logic->onMenu();
  press(5);
  press(0);
  const auto posted = side->callsTo(JavaMethods::postSNS);
  ASSERT_EQ(posted.size(), 1u);
  const std::string text = std::get<std::string>(posted[0].args[1]);
  // Index 4 is written for players as 5, here without leading zeros.
  EXPECT_NE(text.find("#5"), std::string::npos) << text;
  EXPECT_FALSE(std::get<std::string>(posted[0].args[2]).empty());
}

TEST_F(GameLogicMenusTest, EveryButtonOfThePlayMenuLeadsWhereItShould) {
  const struct {
    int tag;
    const char* leads;
  } rows[] = {{0, "deal list"}, {1, "random deal"}, {2, "daily challenge"}, {3, "retry"}, {4, "game choice"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.leads);
    MyHelpers::resetPopupsAndToasts();
    PlayScene::playGame(13, kKind, kDeal, -1, false, false);
    play_test::PlayTable::run(3.0f);
    PlayScene* before = PlayScene::getCurrentScene();
    ASSERT_NE(before, nullptr);
    // Called on the screen just made, as the fixture's logic belongs to one that an earlier row
    // may have replaced.
    before->mGameLogic->onPlayMenu();
    PopupMenuCCB* menu = shownMenu();
    ASSERT_NE(menu, nullptr);
    auto* label = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(menu, 99));
    ASSERT_NE(label, nullptr);
    // The menu pads the number to four digits: index 4 becomes 5, then 0005.
    EXPECT_EQ(label->getText(), "#0005");
    EXPECT_TRUE(label->isVisible());
    press(row.tag);
    play_test::PlayTable::run(0.5f);
    switch (row.tag) {
      case 0:
        EXPECT_NE(SelectDealScene::sCurrentScene, nullptr);
        break;
      // Random, daily and retry all replace the play screen, so they share that check; the daily
      // deal and the retry also have a known index to compare.
      case 1:
      case 2:
      case 3:
        EXPECT_NE(PlayScene::getCurrentScene(), before) << "a new deal starts";
        if (row.tag == 2) {
          EXPECT_EQ(PlayScene::dealIndex, CardGame::getDailyChallengeDealIndex(kKind)) << "the day's deal";
        }
        if (row.tag == 3) {
          EXPECT_EQ(PlayScene::dealIndex, kDeal);
        }
        break;
      // Tag 4 keeps the play screen and lays the chooser over it, recognised by its first kind's
      // name label, tag 30.
      default:
        EXPECT_TRUE(menuHas(30)) << "the game-kind chooser shows";
        break;
    }
  }
}

TEST_F(GameLogicMenusTest, ARetryOfADealClearedTodayAsksFirst) {
  // Records the current deal as played and cleared before the menu opens, which is the state that
  // makes the retry ask.
  ASSERT_TRUE(db()->updatePlayedAndClearedFromId(kKind, PlayScene::dealId, true, true));
  // Refusing comes first and must leave the screen as it was, so the second round can ask again on
  // the same cleared deal; accepting then replaces the screen.
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    PlayScene* before = PlayScene::getCurrentScene();
    before->mGameLogic->onPlayMenu();
    side->java.clearCalls();
    press(3);
    // Counted before the answer is given: the press alone raises the alert and does not yet
    // restart the deal.
    EXPECT_EQ(calls(JavaMethods::showAlert), 1u);
    MyOSService::answerAlert(yes);
    play_test::PlayTable::run(0.5f);
    EXPECT_EQ(PlayScene::getCurrentScene() != before, yes);
  }
}

TEST_F(GameLogicMenusTest, ADemonstrationGreysTheDealsOwnChoices) {
  // Set before either menu is opened, so both are opened with the demonstration already on.
  logic->mCardGame->demoMode = true;
  logic->onMenu();
  PopupMenuCCB* menu = shownMenu();
  ASSERT_NE(menu, nullptr);
  // Deal information, world ranking and sharing.
  for (int tag : {0, 1, 5}) {
    auto* button = dynamic_cast<engine::PushButton*>(MyHelpers::findByTag(menu, tag));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled()) << tag;
    EXPECT_EQ(button->getColor(), engine::Color3B(0x77, 0x77, 0x77)) << tag;
  }
  // The player's records stay open to a demonstration, so the menu isn't greyed as a whole.
  EXPECT_TRUE(dynamic_cast<engine::PushButton*>(MyHelpers::findByTag(menu, 3))->isEnabled());
  // Clears the first menu away, so that the menu found next is the play menu.
  MyHelpers::resetPopupsAndToasts();
  logic->onPlayMenu();
  menu = shownMenu();
  ASSERT_NE(menu, nullptr);
  auto* retry = dynamic_cast<engine::PushButton*>(MyHelpers::findByTag(menu, 3));
  ASSERT_NE(retry, nullptr);
  EXPECT_FALSE(retry->isEnabled());
  // The retry button is dimmed through its opacity, where the other menu's buttons take a grey
  // tint.
  EXPECT_EQ(retry->getOpacity(), 99);
  EXPECT_FALSE(MyHelpers::findByTag(menu, 99)->isVisible()) << "no deal number in a demonstration";
}

}  // namespace
