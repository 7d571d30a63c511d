// The fixed stages: the table of 100 stages (checked against the deal tool's rows), the records the
// screens read, their unlocks in the preference store, a stage dealt from its row of the packaged
// deal database and cleared, the chooser's pages that never list a stage row, and stage numbers
// past the table.
#include "Classes/controller/GameLogic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/controller/GameConst.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "cardgame/DatabaseTestFixture.h"
#include "cardgame/TestTableGame.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "support/LogCapture.h"
#include "support/PlayTable.h"
#include "tools/dealdb/common/Generator.h"

namespace {

using Solitaire::GameConst;
using Solitaire::GameLogic;

// The packaged deal database the build generates, with the stage rows.
const std::string kPackagedDatabase = std::string(SOLITAIRE_BUILD_ASSETS_DIR) + "/solitaire.db";

// Unlock progress lives in the preference store, so the store is emptied before and after each
// test and no stage opened by one test is seen by the next.
class StagesTest : public cardgame_test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    engine::KeyValueStore::instance().clear();
    cardtest::registerCardFrames();
    MyOSService::setUrlPlayStart(false);
    // With an advert due, the result screen would wait for it to close; at 0 the hand-over after a
    // clear runs on by itself.
    GameUser::getInstance()->interstitialPercentage = 0;
  }
  void TearDown() override {
    // The play screen and its controller go first, while the store and the database are still set
    // up.
    table.close();
    engine::KeyValueStore::instance().clear();
    DatabaseTest::TearDown();
  }

  /// The generated database as the packaged asset, its writable copy set up afresh.
  void usePackagedDatabase() {
    ASSERT_TRUE(std::filesystem::exists(kPackagedDatabase)) << kPackagedDatabase;
    // Without overwrite_existing, copy_file fails when a database already lies at the packaged
    // path. The copy has to come before resetDB, so that the writable copy is made from the
    // generated rows.
    std::filesystem::copy_file(kPackagedDatabase, packagedPath(),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(db()->resetDB());
  }

  // A missing key reads as 0, the same as a stored 0, so this alone can't tell an untouched store
  // from one where only stage 0 is open.
  static int maxStage() { return MyUserDefault::getInstance()->getIntegerForKey(GameLogic::kMaxStageKey, 0); }

  // Matches any part of a line, so callers can leave out the part of the message that varies, such
  // as the stage number.
  static bool logged(const engine::testsupport::LogCapture& log, const std::string& text) {
    for (const auto& line : log.lines()) {
      if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }

  play_test::PlayTable table{1.7e9};
};

// The rows sit mostly on both sides of a change of kind, and where the row numbers break their
// run. Stages 0 to 23 give 7369 + stage (23 gives 7392), stage 24 steps back to 7368, stages 25 to
// 94 give 7368 + stage (94 gives 7462), and 95 to 99 start again at 7330. Stage 1 is the one
// listed without undo.
TEST_F(StagesTest, TheTableGivesEachStageItsKindRowAndUndo) {
  struct Row {
    int stage;
    int kind;
    int deal;
    bool undo;
  };
  const Row rows[] = {{0, 0, 7369, true},    {1, 0, 7370, false},   {2, 0, 7371, true},
                      {23, 0, 7392, true},   {24, 0, 7368, true},   {25, 1, 7393, true},
                      {49, 1, 7417, true},   {50, 2, 7418, true},   {59, 2, 7427, true},
                      {60, 3, 7428, true},   {70, 117, 7438, true}, {80, 118, 7448, true},
                      {89, 118, 7457, true}, {90, 112, 7458, true}, {94, 112, 7462, true},
                      {95, 113, 7330, true}, {99, 113, 7334, true}};
  const auto stages = GameConst::getStages();
  // An assertion that stops the test, because the rows below index up to stage 99.
  ASSERT_EQ(stages.size(), 100u);
  for (const Row& row : rows) {
    SCOPED_TRACE("stage " + std::to_string(row.stage));
    const GameConst::GameStage& stage = stages[size_t(row.stage)];
    EXPECT_EQ(stage.gameType, row.kind);
    EXPECT_EQ(stage.deal, row.deal);
    EXPECT_EQ(stage.undo, row.undo);
  }
  // Both sides go through LocalizedString, so the comparison holds in whichever language is
  // loaded. Only the stage without undo has the second caption line.
  EXPECT_EQ(stages[1].caption, LocalizedString("クロンダイク1枚めくり\nUNDO無し"));
  EXPECT_EQ(stages[0].caption, LocalizedString("クロンダイク1枚めくり"));
  EXPECT_EQ(stages[99].name, LocalizedString("Double klondike hard"));
  // The deal tool writes the rows the stages name; both must agree on every one of them.
  const auto toolRows = dealdb::stageRows();
  // The loop indexes both lists with one counter, so their lengths must match first.
  ASSERT_EQ(toolRows.size(), stages.size());
  for (size_t i = 0; i < stages.size(); ++i) {
    EXPECT_EQ(toolRows[i].kind, stages[i].gameType) << "stage " << i;
    EXPECT_EQ(toolRows[i].idx, stages[i].deal) << "stage " << i;
  }
}

// A stage is open when its index is at most the stored number. Stored 5 opens the six stages 0 to
// 5; a missing key counts as 0 and leaves just the first open.
TEST_F(StagesTest, TheRecordsAreUnlockedUpToTheStoredHighestStage) {
  struct Case {
    int stored;  // -1: the key is missing
    int lastOpen;
  };
  for (const Case& c : {Case{-1, 0}, Case{5, 5}, Case{99, 99}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    engine::KeyValueStore::instance().clear();
    if (c.stored >= 0) MyUserDefault::getInstance()->setIntegerForKey(GameLogic::kMaxStageKey, c.stored);
    const auto infos = GameLogic::getStageInfos();
    ASSERT_EQ(infos.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(infos[size_t(i)].unlocked, i <= c.lastOpen) << "stage " << i;
    EXPECT_EQ(infos[24].deal, 7368);
    EXPECT_EQ(infos[24].gameId, 13);
    // A stage's record holds -1 here instead of the kind from the table, while a free deal's
    // record below holds the kind it was asked for.
    EXPECT_EQ(infos[24].gameType, -1);
    EXPECT_EQ(infos[24].stageIndex, 24);
    EXPECT_EQ(infos[24].scoreKey, "solitaire_stage_24");
  }
  // Stage -1 asks for a free deal. Deals are indexed from 0 but captioned from 1, so deal 41 reads
  // as 42.
  const auto free = GameLogic::getStageInfo(-1, 5, 41);
  EXPECT_EQ(free.caption, MyHelpers::formatString(LocalizedString("ディール %d"), 42));
  EXPECT_EQ(free.gameId, 0);
  EXPECT_EQ(free.gameType, 5);
  EXPECT_EQ(free.deal, 41);
  EXPECT_EQ(free.stageIndex, -1);
  EXPECT_EQ(GameLogic::getStageInfo(7, 5, 41).stageIndex, 7);
}

TEST_F(StagesTest, AStageDealsItsRowAndItsClearOpensTheNext) {
  usePackagedDatabase();
  PlayScene::stageIndex = 1;
  table.openScreen({320, 420});
  // The result screen replaces the play screen during the test; this reference keeps the old one
  // alive until the end.
  engine::Ref<PlayScene> keep(table.scene);
  // The kind passed is 5 and the deal -1, yet the stage decides: the table's entry for stage 1
  // gives kind 0 and row 7370. With no game attached, the controller makes its own.
  table.makeController(5, 1, -1, nullptr);
  // Stage 1 is Klondike, draw one, without undo.
  EXPECT_EQ(table.logic->mGameType, 0);
  EXPECT_EQ(table.logic->mStageDeal, 7370);
  EXPECT_FALSE(SolitaireOptions::getInstance()->enableUndo);
  table.logic->setup();
  table.logic->start();
  // Long enough for the start delay to pass and the card game to begin before its deal is read.
  play_test::PlayTable::run(3);
  CardGame* game = table.logic->mCardGame;
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->dealIdInPlay, 7370) << "the stage's own row is dealt";
  EXPECT_FALSE(db()->selectWinningDealsFromId(0, 7370).empty());
  EXPECT_EQ(PlayScene::curStage().stageIndex, 1);
  EXPECT_EQ(maxStage(), 0);
  game->clearGame();
  // The 20 s limit turns a game that never ends into a failed expectation below instead of an
  // endless loop. The further 6 s leave room for the clear animation and the hand-over.
  for (double t = 0; t < 20 && table.logic->mPlaying; t += 0.025) play_test::PlayTable::run(0.025);
  play_test::PlayTable::run(6);
  EXPECT_EQ(maxStage(), 2) << "the clear of stage 1 opens stage 2";
  EXPECT_TRUE(GameLogic::getStageInfos()[2].unlocked);
  EXPECT_FALSE(GameLogic::getStageInfos()[3].unlocked);
}

// The stored number becomes the cleared stage plus one, but only if that is higher and still a
// stage. Clearing 2 with 7 stored would give 3, so 7 stays; clearing 99 would give 100, which does
// not exist; a free deal's -1 would give 0, which is no gain.
TEST_F(StagesTest, OnlyAClearOfAStageOpensMoreAndNothingCloses) {
  struct Case {
    const char* name;
    int stored;
    int cleared;
    int after;
  };
  for (const Case& c : {Case{"the next one opens", 3, 3, 4}, Case{"an earlier clear closes nothing", 7, 2, 7},
                        Case{"after the last stage there is none", 99, 99, 99},
                        Case{"a free deal opens nothing", 0, -1, 0}}) {
    SCOPED_TRACE(c.name);
    MyUserDefault::getInstance()->setIntegerForKey(GameLogic::kMaxStageKey, c.stored);
    GameLogic::unlockStageAfter(c.cleared);
    EXPECT_EQ(maxStage(), c.after);
  }
}

TEST_F(StagesTest, TheChoosersPagesNeverListAStageRow) {
  usePackagedDatabase();
  std::set<int> stageRows;
  for (const GameConst::GameStage& stage : GameConst::getStages()) {
    // Every stage finds its row under its own kind.
    EXPECT_FALSE(db()->selectWinningDealsFromId(stage.gameType, stage.deal).empty()) << stage.deal;
    stageRows.insert(stage.deal);
  }
  // Kinds 5 and 6 have free deals to list. Kinds 0, 1 and 113 have stage rows, found by id above,
  // but must count as empty here.
  for (int kind : {5, 6, 0, 1, 113}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const int listed = db()->countWinningDeals(kind, false, false);
    EXPECT_EQ(listed, kind == 5 || kind == 6 ? 1000 : 0);
    // The limit of 2000 is above the 1000 deals expected, so a surplus row would show up in the
    // size instead of being cut off.
    EXPECT_EQ(db()->selectPlayedAndClearedFromIndex(kind, 0, 2000).size(), size_t(listed));
    for (int n = 0; n < listed; ++n) {
      int idx = -1;
      bool played = false, cleared = false;
      // Stops the test when a listed position has no deal, since idx would then not name a row to
      // compare.
      ASSERT_FALSE(db()->selectWinningDeals(kind, n, false, &idx, &played, &cleared).empty());
      EXPECT_EQ(stageRows.count(idx), 0u) << "deal " << n << " is a stage row";
    }
  }
}

TEST_F(StagesTest, AStageNumberPastTheTableIsLoggedAndPlayedAsAFreeDeal) {
  // 100 is the first number past the table, whose last stage is 99; 250 lies well beyond it.
  for (int stage : {100, 250}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    engine::testsupport::LogCapture log;
    // Switched off beforehand, so that the check below proves the controller turns undo on for a
    // free deal.
    SolitaireOptions::getInstance()->enableUndo = false;
    table.makeController(5, stage, -1, new cardtest::TestTableGame(5));
    EXPECT_EQ(table.logic->mStageIndex, -1);
    EXPECT_EQ(table.logic->mGameType, 5);
    EXPECT_TRUE(SolitaireOptions::getInstance()->enableUndo);
    // The score goes under the kind's key, not under a stage key for a stage that does not exist.
    EXPECT_EQ(table.logic->getHighScoreKey(), "Solitaire_5");
    EXPECT_TRUE(logged(log, "is out of range (0 to 99); playing a free deal"));
    // The lookup falls back on its own, apart from the controller, and keeps the deal it was
    // given. Its message ends differently, so the two checks on the same log can't satisfy each
    // other.
    const auto info = GameLogic::getStageInfo(stage, 5, 3);
    EXPECT_EQ(info.stageIndex, -1);
    EXPECT_EQ(info.gameId, 0);
    EXPECT_EQ(info.deal, 3);
    EXPECT_TRUE(logged(log, "is out of range (0 to 99); describing a free deal"));
  }
}

}  // namespace
