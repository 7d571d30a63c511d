// The records popup over a real deal database and the preference records the result screen keeps:
// the counts, the clear rate (a running saved game of the kind shown is not counted as ended), the
// averages, the streaks, the bar of cleared deals, the paging through the app's kinds and the close.
#include "Classes/menus/MyRecordScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/screens/PlayScene.h"
#include "MenuTestSupport.h"
#include "cardgame/DealDatabaseFixture.h"
#include "engine/resources/Files.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/storage/VarFile.h"
#include "foundation/PopupTestSupport.h"
#include "support/LogCapture.h"

namespace {

using foundation_test::PopupTest;

// The database offers just these two kinds, and the fixture checks that Games::getGames() returns
// them in this order, so index 0 in the tests stands for kind 5 and index 1 for kind 6.
constexpr int kFirstKind = 5;
constexpr int kSecondKind = 6;
// Each kind has 1000 listed deals, so 250 cleared ones fill a quarter of the bar and 3 leave it
// almost empty.
constexpr int kFirstCleared = 250;
constexpr int kSecondCleared = 3;

/// What the result screen keeps for a kind.
struct Records {
  int plays = 0;
  int clears = 0;
  int totalTime = 0;
  int totalPoints = 0;
  bool won = false;
  int streak = 0;
  int longest = 0;
};

// Each test starts from a newly written database and adds its own preferences and saved game
// before it builds the popup. A failed ASSERT in SetUp keeps gtest from running the test body on
// half-made data.
class MyRecordSceneTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // The bar's picture comes from the generated sheets.
    menus_test::usePackagedPictures(folder.file("Published"));
    // Two offered kinds with some of their deals cleared, and a stage row that is not listed.
    std::vector<cardgame_test::DealRow> rows = cardgame_test::listedDeals(kFirstKind, 1, 1000, 1);
    for (int i = 0; i < kFirstCleared; ++i) rows[size_t(i)].cleared = "20240101";
    // The loop takes each row by value so that it can be changed before it is added. Indexes 2001,
    // 2002 and 2003 pass the comparison, which gives the 3 cleared deals.
    for (cardgame_test::DealRow row : cardgame_test::listedDeals(kSecondKind, 2001, 1000, 5001)) {
      if (row.idx < 2001 + kSecondCleared) row.cleared = "20240102";
      rows.push_back(row);
    }
    // This row has the first kind and a clear date but type 1. Were it counted, the popup would
    // show 251 cleared deals where the tests expect 250.
    cardgame_test::DealRow stage = cardgame_test::listedDeals(kFirstKind, 7369, 1, 9001).front();
    stage.type = 1;
    stage.cleared = "20240103";
    rows.push_back(stage);
    ASSERT_TRUE(cardgame_test::writeDealDatabase(folder.file("Published/solitaire.db"), rows));
    // The reset has to follow the write, because the kinds checked next come from the finished
    // file.
    ASSERT_TRUE(DatabaseManager::getInstance()->resetDB());
    ASSERT_EQ(Games::getGames(), (std::vector<int>{kFirstKind, kSecondKind}));
  }
  void TearDown() override {
    PlayScene::removeSaveGame();
    PopupTest::TearDown();
  }

  // All seven keys of the kind are written on each call, zeros included, so a table case never
  // inherits a figure from the case before it. Kind 5 gives keys such as game.playCount.5.
  static void store(int kind, const Records& r) {
    MyUserDefault* prefs = MyUserDefault::getInstance();
    auto key = [kind](const char* pattern) { return MyHelpers::formatString(pattern, kind); };
    prefs->setIntegerForKey(key("game.playCount.%d"), r.plays);
    prefs->setIntegerForKey(key("game.clearCount.%d"), r.clears);
    prefs->setIntegerForKey(key("game.clearTotalTime.%d"), r.totalTime);
    prefs->setIntegerForKey(key("game.clearTotalPoint.%d"), r.totalPoints);
    prefs->setBoolForKey(key("game.win.%d"), r.won);
    prefs->setIntegerForKey(key("game.serialwin.%d"), r.streak);
    prefs->setIntegerForKey(key("game.serialwinmax.%d"), r.longest);
  }

  /// A game in progress of the kind, as the play screen saves it (-1: none).
  static void saveGameOf(int kind) {
    // Removing first makes -1 mean no running game even when the case before it saved one.
    PlayScene::removeSaveGame();
    if (kind < 0) return;
    engine::VarMap map;
    // Neither offered kind is 13, so the case that expects 4(44%) passes only if the popup
    // compares gameId2 with the kind it shows.
    map["common.gameId"] = 13;
    map["common.gameId2"] = kind;
    // A failed write leaves only this helper: the calling test is marked as failed but carries on.
    ASSERT_TRUE(engine::VarFile::write(map, PlayScene::saveGamePath()));
  }

  // A missing label yields a text that matches no expected figure, so the comparison fails instead
  // of the test crashing on a null pointer.
  static std::string text(engine::TextLabel* label) { return label != nullptr ? label->getText() : "(none)"; }
};

// The rate is clears over ended games, and a running game of the shown kind takes one off the
// plays: 4 of 10 is 40%, 4 of 9 is 44%. Averages divide the totals by the clears: 14768 / 4 = 3692
// s, or 1:01:32, and 4936 / 4 = 1234. Fractions are cut, not rounded: 2 of 3 gives 66% and 3001 /
// 2 gives 1500.
TEST_F(MyRecordSceneTest, ShowsTheKindsCountsRatesAveragesAndStreaks) {
  struct Case {
    const char* name;
    Records records;
    int savedKind;
    const char* cleared;
    const char* time;
    const char* score;
    std::string streak;
  };
  const std::string win = LocalizedString("勝");
  const std::string inARow = LocalizedString("連勝");
  // A streak of 1 takes the first word and one of 5 the second. When the last game was not won the
  // field is empty, although the stored streak is still 5. A first game still running leaves 1 - 1
  // = 0 ended games, and the rate must then be 0% rather than a division by zero.
  const Case cases[] = {
      {"nothing played yet", {}, -1, "0(0%)", "0:00:00", "0", ""},
      {"ten played, four cleared",
       {10, 4, 14768, 4936, true, 1, 3},
       -1,
       "4(40%)",
       "1:01:32",
       "1234",
       "1" + win},
      {"the running game of this kind has not ended",
       {10, 4, 14768, 4936, true, 1, 3},
       kFirstKind,
       "4(44%)",
       "1:01:32",
       "1234",
       "1" + win},
      {"a running game of another kind counts nothing here",
       {10, 4, 14768, 4936, true, 1, 3},
       kSecondKind,
       "4(40%)",
       "1:01:32",
       "1234",
       "1" + win},
      {"the first game still running", {1, 0, 0, 0, false, 0, 0}, kFirstKind, "0(0%)", "0:00:00", "0", ""},
      {"two clears averaged", {3, 2, 7384, 3001, true, 5, 5}, -1, "2(66%)", "1:01:32", "1500", "5" + inARow},
      {"a lost game ends the streak shown", {6, 5, 500, 100, false, 5, 5}, -1, "5(83%)", "0:01:40", "20", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Records and saved game go in before createLayer, because the labels are read right after it
    // without a frame in between.
    store(kFirstKind, c.records);
    saveGameOf(c.savedKind);
    MyRecordScene* popup = MyRecordScene::createLayer();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->mIsPopup);
    EXPECT_EQ(popup->mGameIndex, 0);
    EXPECT_EQ(text(popup->titleLabel), Games::getGameName(kFirstKind));
    EXPECT_EQ(text(popup->clearedDealLabel), "250/1000") << "listed deals only: the stage row is left out";
    EXPECT_EQ(text(popup->playCountLabel), std::to_string(c.records.plays));
    EXPECT_EQ(text(popup->clearedCountLabel), c.cleared);
    EXPECT_EQ(text(popup->timeLabel), c.time);
    EXPECT_EQ(text(popup->scoreLabel), c.score);
    EXPECT_EQ(text(popup->currentLabal), c.streak);
    EXPECT_EQ(text(popup->maxLabel), std::to_string(c.records.longest));
    EXPECT_EQ(popup->background1, nullptr) << "the popup lies over a screen with its own background";
  }
}

TEST_F(MyRecordSceneTest, TheArrowsPageRoundTheKindsAndTheBarScalesFromItsFullWidth) {
  store(kFirstKind, {4, 2, 100, 100, true, 2, 2});
  store(kSecondKind, {7, 1, 60, 50, false, 0, 1});
  MyRecordScene* popup = MyRecordScene::createLayer();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->bar, nullptr);
  // The full width is kept as the base for every later check. If a page scaled the bar from its
  // current width instead, going from 250 to 3 deals would give 0.25 * 0.003 of the full width,
  // not 0.003.
  const float full = popup->mBarWidth;
  ASSERT_GT(full, 0) << "the bar's picture is loaded";
  EXPECT_FLOAT_EQ(popup->bar->getTextureRect().size.width, full / 4) << "250 of 1000 deals";
  struct Step {
    void (MyRecordScene::*press)(engine::Object*, engine::ButtonEvent);
    int index;
    const char* cleared;
    const char* plays;
    int clearedDeals;
  };
  // Each step starts where the last one ended. The second press goes past the last kind back to
  // index 0, and the third goes below index 0 to the last kind.
  const Step steps[] = {{&MyRecordScene::onClickNext, 1, "3/1000", "7", kSecondCleared},
                        {&MyRecordScene::onClickNext, 0, "250/1000", "4", kFirstCleared},
                        {&MyRecordScene::onClickPrev, 1, "3/1000", "7", kSecondCleared},
                        {&MyRecordScene::onClickPrev, 0, "250/1000", "4", kFirstCleared}};
  for (const Step& s : steps) {
    // Clearing the sounds per step lets the check below demand exactly one effect for this press.
    engine::Audio::reset();
    (popup->*s.press)(nullptr, engine::ButtonEvent::TouchUpInside);
    EXPECT_EQ(popup->mGameIndex, s.index);
    EXPECT_EQ(text(popup->clearedDealLabel), s.cleared);
    EXPECT_EQ(text(popup->playCountLabel), s.plays);
    EXPECT_FLOAT_EQ(popup->bar->getTextureRect().size.width, float(s.clearedDeals) * full / 1000);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{Constant::SE::OK_S}));
  }
  EXPECT_EQ(MyUserDefault::getInstance()->getIntegerForKey("selectGame", 0), 0) << "paging chooses nothing";
}

TEST_F(MyRecordSceneTest, OpensAtTheKindChosenLastAndFallsBackToTheFirst) {
  struct Case {
    int stored;
    int index;
  };
  // With two kinds only 0 and 1 are usable. 7 lies past the end and -3 before the start, and both
  // must open index 0 instead of indexing outside the list.
  for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{7, 0}, Case{-3, 0}}) {
    SCOPED_TRACE("selectGame " + std::to_string(c.stored));
    MyUserDefault::getInstance()->setIntegerForKey("selectGame", c.stored);
    engine::testsupport::LogCapture log;
    MyRecordScene* popup = MyRecordScene::createLayer();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->mGameIndex, c.index);
    EXPECT_EQ(text(popup->titleLabel), Games::getGameName(Games::getGames()[size_t(c.index)]));
  }
}

TEST_F(MyRecordSceneTest, OpenQueuesThePopupAndCloseTakesItAway) {
  engine::Audio::reset();
  // The reference keeps the popup alive after closing removes it from its parent, so its members
  // can still be read at the end.
  engine::Ref<MyRecordScene> popup(MyRecordScene::open(scene));
  ASSERT_NE(popup.get(), nullptr);
  EXPECT_EQ(MyHelpers::frontPopup(), popup.get());
  EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{Constant::SE::OK_S}));
  advance(0.25f);
  EXPECT_EQ(popup->popup->getNumberOfRunningActions(), 0u) << "slid in";
  engine::Audio::reset();
  popup->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  // The closing needs time to run, so the queue and the parent are looked at only after half a
  // second.
  advance(0.5f);
  EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{Constant::SE::OK_S}));
  EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
  EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(MyRecordSceneTest, TheScreenFormKeepsItsBackgroundAndShowsTheSameFigures) {
  store(kFirstKind, {10, 4, 14768, 4936, true, 1, 3});
  engine::Scene* records = MyRecordScene::createScene();
  ASSERT_NE(records, nullptr);
  // The records layer is expected as the scene's last child; the cast gives null if another kind
  // of node is there.
  auto* layer = dynamic_cast<MyRecordScene*>(records->getChildren().back());
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->mIsPopup);
  EXPECT_NE(layer->background1, nullptr);
  EXPECT_NE(layer->background2, nullptr);
  EXPECT_EQ(text(layer->clearedCountLabel), "4(40%)");
  EXPECT_EQ(text(layer->clearedDealLabel), "250/1000");
}

TEST_F(MyRecordSceneTest, TheCharacterShowsItsSevenFramesInTurnAndStartsAgain) {
  engine::Ref<MyRecordScene> popup(MyRecordScene::open(scene));
  ASSERT_NE(popup.get(), nullptr);
  ASSERT_NE(popup->animeSpr, nullptr);
  popup->anime();
  std::vector<std::string> seen;
  // Read in the middle of each frame's 0.15 s.
  engine::Runtime::instance().step(0.075f);
  // Seven frames of 0.15 s make a round of 1.05 s. Reading i happens at 0.075 + 0.15 * i seconds,
  // so the eighth falls at 1.125 s, already in the second round, and shows the first frame again.
  // Staying half a frame from each change keeps rounding of the time from picking the neighbour.
  for (int i = 0; i < 9; ++i) {
    seen.push_back(popup->animeSpr->getSpriteFrameName());
    engine::Runtime::instance().step(0.15f);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"popup_bg_chara_1", "popup_bg_chara_2", "popup_bg_chara_3",
                                            "popup_bg_chara_4", "popup_bg_chara_5", "popup_bg_chara_6",
                                            "popup_bg_chara_7", "popup_bg_chara_1", "popup_bg_chara_2"}));
}

}  // namespace
