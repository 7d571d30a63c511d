// The saved game on a real Pyramid: a game saved in the middle through the play screen's own file is
// resumed by a new play screen on the same writable folder with the same table, score, moves, play
// time and undo history; a file that cannot be read, or names a game this build cannot play, or
// describes a table that cannot be laid out, is set aside with a log line while a fresh deal starts.
#include "Classes/screens/PlayScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "engine/storage/VarFile.h"
#include "rules/PyramidGameFixture.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tools/dealdb/common/Generator.h"

namespace pyramid_test {
namespace {

using engine::testsupport::readBytes;
using engine::testsupport::writeBytes;

constexpr int kKind = 5;

const dealdb::StoredDeal& solvedDeal() {
  static const dealdb::StoredDeal deal = [] {
    dealdb::GenerateRequest request;
    request.kinds = {kKind};
    request.count = 1;
    request.seed = 23;
    request.budget = 200000;
    const dealdb::GenerateResult g = dealdb::generate(request, nullptr);
    EXPECT_TRUE(g.ok()) << g.error;
    return g.deals.at(0);
  }();
  return deal;
}

bool exists(const std::string& path) {
  return std::filesystem::exists(path);
}

class PlaySceneSaveTest : public PyramidGameTest {
 protected:
  void SetUp() override {
    PyramidGameTest::SetUp();
    MyOSService::setUrlPlayStart(false);
  }

  /// Plays the first half of the solution; `oneBack` gets the table before its last move.
  void playHalf(TableState* oneBack) {
    start(kKind, solvedDeal().cards);
    const auto items = moves(solvedDeal().moves);
    const std::size_t half = items.size() / 2;
    for (std::size_t i = 0; i + 1 < half; ++i) play(items[i]);
    *oneBack = state();
    play(items[half - 1]);
  }

  /// A new play screen's reading step, as the app's next start makes it (the play state is back at its
  /// start values). Answers whether it took a saved game.
  bool readOnNewScreen() {
    PlayScene::resetStaticState();
    table.openScreen({kBoardWidth, kBoardHeight});
    return scene->readSaveGame();
  }
};

TEST_F(PlaySceneSaveTest, ANewPlayScreenResumesTheSameGame) {
  TableState oneBack;
  playHalf(&oneBack);
  ASSERT_FALSE(HasFatalFailure());
  settle(20);  // twenty seconds of play
  logic->mScorePoint = game->scorePoint;
  const TableState before = state();
  const int moveCount = game->cardMoveCount;
  const int score = game->scorePoint;
  const double playedFor = game->playTime;
  const engine::VarList history = CardGame::mUndoManager.toValueList();
  const int dealIndex = PlayScene::dealIndex;
  const int dealId = PlayScene::dealId;
  ASSERT_GT(playedFor, 20);
  ASSERT_GT(moveCount, 1);
  ASSERT_TRUE(scene->saveGame());

  ASSERT_TRUE(readOnNewScreen());
  // The file never outlives its reading.
  EXPECT_FALSE(exists(PlayScene::saveGamePath()));
  EXPECT_EQ(PlayScene::gameId, 13);
  EXPECT_EQ(PlayScene::gameId2, kKind);
  EXPECT_EQ(PlayScene::stageIndex, -1);
  EXPECT_EQ(PlayScene::dealIndex, dealIndex);
  EXPECT_EQ(PlayScene::dealId, dealId);
  const engine::VarMap taken = scene->mSavedGame;
  EXPECT_EQ(MyHelpers::getValue(taken, "common.scorePoint").asInt(), score);

  start(PlayScene::gameId2, solvedDeal().cards, &taken);
  ASSERT_FALSE(game->restoreRefused);
  EXPECT_EQ(state(), before);
  EXPECT_EQ(game->cardMoveCount, moveCount);
  EXPECT_EQ(game->scorePoint, score);
  EXPECT_EQ(CardGame::mUndoManager.toValueList(), history);
  // The clock goes on from the saved play time.
  EXPECT_NEAR(game->savedPlayTime, playedFor, 1.05);
  settle(2);
  EXPECT_GE(game->playTime, playedFor);
  EXPECT_LT(game->playTime, playedFor + 3.5);
  // The history undoes the last move made before the save.
  ASSERT_TRUE(game->undo());
  settle();
  EXPECT_EQ(state(), oneBack);
}

TEST_F(PlaySceneSaveTest, AFileThatNamesNoPlayableGameIsSetAsideAndNothingIsTaken) {
  start(kKind, solvedDeal().cards);
  logic->mScorePoint = 0;
  ASSERT_TRUE(scene->saveGame());
  const engine::VarMap good = engine::VarFile::read(PlayScene::saveGamePath());
  ASSERT_FALSE(good.empty());
  struct Row {
    const char* name;
    std::function<void(engine::VarMap&)> spoil;  // null: the bytes are not a property list
  };
  const Row rows[] = {
      {"not a property list", nullptr},
      {"another game id", [](engine::VarMap& m) { m["common.gameId"] = 0; }},
      {"a kind this build does not offer", [](engine::VarMap& m) { m["common.gameId2"] = 0; }},
      {"an unknown kind", [](engine::VarMap& m) { m["common.gameId2"] = 99; }},
      {"a stage past the last", [](engine::VarMap& m) { m["common.curStageIndex"] = 100; }},
      {"a deal index past the last", [](engine::VarMap& m) { m["common.dealIndex"] = 1000; }},
      {"a requested deal below -1", [](engine::VarMap& m) { m["common.gameId3"] = -2; }},
      {"a missing game id", [](engine::VarMap& m) { m.erase("common.gameId"); }},
      {"a score that is not a number", [](engine::VarMap& m) { m["common.scorePoint"] = "lots"; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.spoil) {
      engine::VarMap spoiled = good;
      row.spoil(spoiled);
      ASSERT_TRUE(engine::VarFile::write(spoiled, PlayScene::saveGamePath()));
    } else {
      writeBytes(PlayScene::saveGamePath(), "<plist><dict><key>common.gameId");
    }
    const std::string bytes = readBytes(PlayScene::saveGamePath());
    engine::testsupport::LogCapture log;
    EXPECT_FALSE(readOnNewScreen());
    EXPECT_FALSE(scene->hasSavedGameToRestore());
    // The play state stays as it was: the new screen deals afresh.
    EXPECT_EQ(PlayScene::gameId, 0) << "the start value stays";
    EXPECT_EQ(PlayScene::gameId2, -1);
    EXPECT_EQ(PlayScene::dealIndex, -1);
    EXPECT_EQ(PlayScene::stageIndex, -1);
    EXPECT_FALSE(exists(PlayScene::saveGamePath()));
    EXPECT_EQ(readBytes(PlayScene::setAsideSaveGamePath()), bytes);
    EXPECT_TRUE(log.has(engine::LogPriority::Warn, "saved game set aside")) << log.text();
  }
}

TEST_F(PlaySceneSaveTest, ATableThatCannotBeLaidOutIsSetAsideAndTheFreshDealGoesOn) {
  start(kKind, solvedDeal().cards);
  const TableState dealt = state();
  play(moves(solvedDeal().moves).at(0));
  ASSERT_TRUE(scene->saveGame());
  engine::VarMap spoiled = engine::VarFile::read(PlayScene::saveGamePath());
  spoiled["shuffle"].list().pop_back();  // a pyramid card lost
  ASSERT_TRUE(engine::VarFile::write(spoiled, PlayScene::saveGamePath()));

  ASSERT_TRUE(readOnNewScreen());
  const engine::VarMap taken = scene->mSavedGame;
  engine::testsupport::LogCapture log;
  start(PlayScene::gameId2, solvedDeal().cards, &taken);
  EXPECT_TRUE(game->restoreRefused);
  EXPECT_EQ(state(), dealt);
  EXPECT_EQ(game->cardMoveCount, 0);
  EXPECT_EQ(logic->mScorePoint, 0);
  EXPECT_EQ(engine::VarFile::read(PlayScene::setAsideSaveGamePath()), spoiled);
  EXPECT_TRUE(log.has(engine::LogPriority::Warn, "saved game set aside")) << log.text();
}

TEST_F(PlaySceneSaveTest, DeletingASavedGameThatIsNotThereIsNoError) {
  PlayScene::removeSaveGame();
  PlayScene::endGame();
  EXPECT_FALSE(PlayScene::isSaveGame());
  table.openScreen({kBoardWidth, kBoardHeight});
  EXPECT_FALSE(scene->readSaveGame());
  EXPECT_FALSE(exists(PlayScene::setAsideSaveGamePath()));
}

}  // namespace
}  // namespace pyramid_test
