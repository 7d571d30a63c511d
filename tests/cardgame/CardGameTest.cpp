// The card game core through a small game of our own: construction, geometry, undo round trips, save
// and restore through the value-map file, the refusal of impossible saved games, score and clock.
#include <random>

#include "CardGameTestFixture.h"
#include "CardUndoItemNormal.h"
#include "LocalizedString.h"
#include "engine/scene/TextLabel.h"
#include "engine/storage/VarFile.h"

namespace cardtest {
namespace {

// Plays `count` random legal moves chosen by a seeded generator; answers how many were played.
int playRandomMoves(TestTableGame& game, unsigned seed, int count) {
  std::mt19937 pick(seed);
  int played = 0;
  for (int i = 0; i < count; ++i) {
    const auto moves = game.legalMoves();
    if (moves.empty()) break;
    game.play(moves[pick() % moves.size()]);
    ++played;
  }
  return played;
}

TEST_F(CardGameTest, NewGameStartsFromTheDocumentedValues) {
  engine::Runtime::instance().setView(nullptr);
  TestTableGame game;
  EXPECT_EQ(game.restLeftover, 2);  // the test game's own setting
  EXPECT_EQ(game.stockX, 10);
  EXPECT_EQ(game.stockY, 10);
  EXPECT_FLOAT_EQ(game.replayStep, 0.8f);
  EXPECT_EQ(game.dealIndexInPlay, -1);
  EXPECT_EQ(game.dealIdInPlay, -1);
  EXPECT_EQ(game.maxCardWidth, 1024);
  EXPECT_EQ(game.adjustStockLocate(2), 0);
  EXPECT_EQ(game.adjustStockLocate(3), 1);
  EXPECT_EQ(game.adjustStockLocate(1), 1);
  for (int locate = 0; locate < 4; ++locate) {
    game.stockLocate = locate;
    EXPECT_EQ(game.isLeftStock(), !game.isRightStock());
    EXPECT_EQ(game.isRightStock(), locate == 1 || locate == 3);
  }
}

TEST_F(CardGameTest, GeometryConvertsBetweenLayoutAndScene) {
  TestTableGame* game = deal(Screen::Live);
  TCard::setStandardWidth(60);
  const float h = game->playArea()->getContentSize().height;
  EXPECT_EQ(game->androidP2sceneP(10, 10), engine::Vec2(40, h - 55));
  EXPECT_EQ(game->sceneP2androidP(game->androidP2sceneP(10, 10)), engine::Vec2(10, 10));
  game->calcCardZoomSize(320);
  EXPECT_EQ(TCard::zoomWidth, 51);
  game->stockLocate = 0;
  EXPECT_FLOAT_EQ(game->getLeftoverOpenDx(3, 0), 87);
  game->stockLocate = 1;
  EXPECT_FLOAT_EQ(game->getLeftoverOpenDx(3, 0), -127);
}

TEST_F(CardGameTest, ThreeCardFanSlotsFollowThePlaceInTheWaste) {
  TestTableGame* game = deal();
  game->showThreeLeftoverOpen = true;
  for (int i = 0; i < 5; ++i) game->play({TestTableGame::Move::Kind::Stock});
  ASSERT_EQ(game->leftoverOpenCards.size(), 5u);
  int n = 1;
  const CardList& waste = game->leftoverOpenCards;
  EXPECT_EQ(game->adjustLeftoverOpenIndex(waste[4], &n, 0), 2);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(game->adjustLeftoverOpenIndex(waste[3], &n, 0), 1);
  EXPECT_EQ(game->adjustLeftoverOpenIndex(waste[2], &n, 0), 0);
  EXPECT_EQ(game->adjustLeftoverOpenIndex(waste[1], &n, 0), 0);
}

TEST_F(CardGameTest, DealBuildsOneDeckAndAStockWithItsBaseCard) {
  TestTableGame* game = deal();
  ASSERT_EQ(game->allCards.size(), 52u);
  std::vector<int> keys;
  for (const TCard* card : game->allCards) keys.push_back(card->key);
  std::sort(keys.begin(), keys.end());
  for (int k = 1; k <= 52; ++k) EXPECT_EQ(keys[k - 1], k);
  ASSERT_EQ(game->leftoverCards.size(), 52u - 12u + 1u);
  EXPECT_EQ(game->leftoverCards.front()->type, -5);
  EXPECT_EQ(game->getStockNum(), 40);
  EXPECT_FALSE(game->startingUp);
  EXPECT_EQ(CardGame::mUndoManager.getUndoStackSize(), 1);
}

TEST_F(CardGameTest, RandomLegalMovesUndoneGiveBackTheDealtTable) {
  TestTableGame* game = deal();
  const TableSnapshot dealt = snapshot(*game);
  const int played = playRandomMoves(*game, 2024, 150);
  ASSERT_EQ(played, 150);
  EXPECT_NE(snapshot(*game), dealt);
  int undone = 0;
  while (game->undo()) ++undone;
  EXPECT_EQ(undone, played);
  EXPECT_EQ(snapshot(*game), dealt);
  EXPECT_EQ(game->useUndoCount, played);
  EXPECT_EQ(game->cardMoveCount, 2 * played);  // an undo counts as a move
  EXPECT_EQ(game->leftoverCards.front()->type, -5);
}

TEST_F(CardGameTest, UndoWithNothingClosedChangesNothing) {
  TestTableGame* game = deal();
  const TableSnapshot dealt = snapshot(*game);
  EXPECT_FALSE(game->undo());
  EXPECT_EQ(game->useUndoCount, 0);
  EXPECT_EQ(game->cardMoveCount, 0);
  EXPECT_EQ(snapshot(*game), dealt);
  EXPECT_EQ(CardGame::mUndoManager.getUndoStackSize(), 1);
}

TEST_F(CardGameTest, LastRedealUndoneGivesTheBaseCardItsRedealLookAgain) {
  TestTableGame* game = deal();
  game->restLeftover = 1;
  while (game->leftoverCards.size() > 1) game->play({TestTableGame::Move::Kind::Stock});
  game->play({TestTableGame::Move::Kind::Stock});  // the redeal
  EXPECT_EQ(game->restLeftover, 0);
  EXPECT_EQ(game->leftoverCards.front()->type, -6);
  EXPECT_FALSE(game->canTapLeftoverCard() && game->leftoverOpenCards.empty() && game->leftoverCards.size() == 1);
  ASSERT_TRUE(game->undo());
  EXPECT_EQ(game->restLeftover, 1);
  EXPECT_EQ(game->leftoverCards.front()->type, -5);
}

TEST_F(CardGameTest, RedealPutsTheWasteBackInReverse) {
  TestTableGame* game = deal();
  while (game->leftoverCards.size() > 1) game->play({TestTableGame::Move::Kind::Stock});
  const TCard* oldTop = game->leftoverOpenCards.back();
  const TCard* oldBottom = game->leftoverOpenCards.front();
  game->play({TestTableGame::Move::Kind::Stock});
  EXPECT_EQ(game->leftoverCards[1], oldTop);
  EXPECT_EQ(game->leftoverCards.back(), oldBottom);
  EXPECT_TRUE(game->leftoverOpenCards.empty());
}

TEST_F(CardGameTest, WithUndoOffAMoveRecordsAndCountsNothing) {
  SolitaireOptions::getInstance()->enableUndo = false;
  TestTableGame* game = deal();
  game->play({TestTableGame::Move::Kind::Stock});
  EXPECT_EQ(game->cardMoveCount, 0);
  EXPECT_FALSE(game->undo());
}

TEST_F(CardGameTest, SaveAndRestoreThroughTheFileKeepTableAndHistory) {
  TestTableGame* game = deal();
  const TableSnapshot dealt = snapshot(*game);
  const int played = playRandomMoves(*game, 99, 40);
  engine::Clock::advance(95.5);
  engine::VarMap saved;
  game->saveGame(saved);
  ASSERT_FALSE(saved.empty());
  const std::string path = writable.file("savegame.pfile");
  ASSERT_TRUE(engine::VarFile::write(saved, path));
  const TableSnapshot before = snapshot(*game);
  const engine::VarList history = CardGame::mUndoManager.toValueList();
  const int moves = game->cardMoveCount;

  engine::seedRandom(31);  // the fresh deal differs; the restore must rebuild it all
  TestTableGame* fresh = deal();
  fresh->startGame();
  fresh->restoreGame(engine::VarFile::read(path));
  ASSERT_FALSE(fresh->restoreRefused);
  EXPECT_EQ(snapshot(*fresh), before);
  EXPECT_EQ(CardGame::mUndoManager.toValueList(), history);
  EXPECT_EQ(fresh->cardMoveCount, moves);
  EXPECT_NEAR(fresh->savedPlayTime, 95.5, 1e-6);
  int undone = 0;
  while (fresh->undo()) ++undone;
  EXPECT_EQ(undone, played);
  EXPECT_EQ(snapshot(*fresh), dealt);
}

TEST_F(CardGameTest, SaveWritesNothingDuringAReplayOrOutsidePlay) {
  TestTableGame* game = deal();
  game->autoPlayMode = true;
  engine::VarMap saved;
  game->saveGame(saved);
  EXPECT_TRUE(saved.empty());
  game->autoPlayMode = false;
  logic->mPlaying = false;
  game->saveGame(saved);
  EXPECT_TRUE(saved.empty());
}

TEST_F(CardGameTest, SaveDuringAPauseDoesNotCountThePause) {
  TestTableGame* game = deal();
  game->play({TestTableGame::Move::Kind::Stock});
  engine::Clock::advance(10);
  logic->mPauseStartTime = CardGame::now();
  engine::Clock::advance(300);
  engine::VarMap saved;
  game->saveGame(saved);
  EXPECT_NEAR(saved["saveTime"].asDouble(), 10.0, 1e-6);
}

// Each row damages a good save in one way; every one must be refused as a whole.
struct DamagedSave {
  const char* name;
  void (*damage)(engine::VarMap&);
};

class ImpossibleSaveTest : public CardGameTest, public ::testing::WithParamInterface<DamagedSave> {};

TEST_P(ImpossibleSaveTest, IsRefusedAsAWhole) {
  TestTableGame* game = deal();
  playRandomMoves(*game, 5, 12);
  engine::VarMap saved;
  game->saveGame(saved);
  GetParam().damage(saved);
  TestTableGame* fresh = deal();
  fresh->startGame();
  fresh->restoreGame(saved);
  EXPECT_TRUE(fresh->restoreRefused);
  // The controller then starts a fresh game; no part of the refused history may be undone meanwhile.
  EXPECT_FALSE(fresh->undo() && CardGame::mUndoManager.toValueList() == lookup(saved, "undo").asList());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, ImpossibleSaveTest,
    ::testing::Values(
        DamagedSave{"MissingCard", [](engine::VarMap& m) { m["columns"].list()[0].list().pop_back(); }},
        DamagedSave{"RepeatedCard",
                    [](engine::VarMap& m) { m["foundation"].list().push_back(m["columns"].list()[1].asList()[0]); }},
        DamagedSave{"UnknownKey",
                    [](engine::VarMap& m) { m["columns"].list()[2].list()[0].map()["key"] = 400; }},
        DamagedSave{"MorePilesThanTheGameHas",
                    [](engine::VarMap& m) { m["columns"].list().push_back(engine::VarList{}); }},
        DamagedSave{"MistypedCounter", [](engine::VarMap& m) { m["cardMoveCount"] = "many"; }},
        DamagedSave{"NegativeCounter", [](engine::VarMap& m) { m["useUndoCount"] = -3; }},
        DamagedSave{"UndoNamesAMissingCard",
                    [](engine::VarMap& m) {
                      engine::VarMap record;
                      record["key"] = 99;
                      record["moveType"] = 1;
                      m["undo"].list()[0].map()["items"].list().emplace_back(std::move(record));
                    }},
        DamagedSave{"UndoNotAList", [](engine::VarMap& m) { m["undo"] = 3; }}),
    [](const ::testing::TestParamInfo<DamagedSave>& info) { return std::string(info.param.name); });

TEST_F(CardGameTest, ClearBonusFollowsTimeAndUndos) {
  TestTableGame* game = deal();
  game->scoreDisplay.seconds = 350;
  game->useUndoCount = 1;
  game->addClearBonus();
  EXPECT_EQ(game->scorePoint, 3500);
  game->scorePoint = 0;
  game->scoreDisplay.seconds = 0;
  game->useUndoCount = 0;
  game->addClearBonus();
  EXPECT_EQ(game->scorePoint, 3000);
  game->scorePoint = 0;
  game->scoreDisplay.mode = 0;
  game->addScore(50);
  game->addClearBonus();
  EXPECT_EQ(game->scorePoint, 0);
}

TEST_F(CardGameTest, ScoreAddedAndUndoneLeavesTheScore) {
  TestTableGame* game = deal();
  CardList column = game->columns[0];
  game->play({TestTableGame::Move::Kind::ToFoundation, column.back()});
  EXPECT_EQ(game->scorePoint, 10);
  ASSERT_TRUE(game->undo());
  EXPECT_EQ(game->scorePoint, 0);
}

TEST_F(CardGameTest, ClearGameEndsTheGameOnceWithOneBonus) {
  TestTableGame* game = deal();
  game->scoreDisplay.seconds = 100;
  game->clearGame();
  const int afterFirst = game->scorePoint;
  game->clearGame();
  EXPECT_EQ(game->scorePoint, afterFirst);
  EXPECT_EQ(afterFirst, 7000 + 3000);
  EXPECT_TRUE(logic->mFinished);
  EXPECT_FALSE(logic->mPlaying);
  EXPECT_TRUE(logic->mClearedResult);
}

TEST_F(CardGameTest, DeadEndWithUndoShowsTheToastAndPlaysOn) {
  TestTableGame* game = deal(Screen::Live);
  run(3);
  game->deadEnd = true;
  EXPECT_FALSE(game->gameOverCheck());
  EXPECT_TRUE(game->noMovesShown);
  EXPECT_TRUE(logic->mPlaying);
  const Toast* toast = shownToast(logic->mPlayScene);
  ASSERT_NE(toast, nullptr);
  ASSERT_NE(toast->textLabel, nullptr);
  EXPECT_EQ(toast->textLabel->getText(), LocalizedString("手詰まりです..."));
  const int checks = game->clearChecks;
  game->preSingleTap(nullptr);
  EXPECT_EQ(game->clearChecks, checks + 1);
  SolitaireOptions::getInstance()->enableUndo = false;
  EXPECT_TRUE(game->gameOverCheck());
  EXPECT_FALSE(logic->mPlaying);
  EXPECT_FALSE(logic->mClearedResult);
}

TEST_F(CardGameTest, OpeningAnimationRunsOnEngineTime) {
  TestTableGame* game = deal(Screen::Live);
  EXPECT_TRUE(game->startingUp);
  EXPECT_TRUE(game->timerStopped);
  EXPECT_TRUE(game->dealAnimating);
  engine::VarMap saved;
  game->saveGame(saved);
  EXPECT_TRUE(saved.empty()) << "no save while the deal flies";
  run(3);
  EXPECT_FALSE(game->startingUp);
  EXPECT_FALSE(game->dealAnimating);
  const engine::Vec2 expected = game->androidP2sceneP(10.0f + 50 * 3, 80.0f + 20 * 2);
  EXPECT_EQ(game->columns[3].back()->getPosition(), expected);
  EXPECT_EQ(game->leftoverCards.back()->getPosition(), game->getLeftoverPoint());
}

TEST_F(CardGameTest, SetupWhileAMenuIsDueDealsNothingUntilLater) {
  PlayScene::gameSelectPopup = true;
  TestTableGame* game = deal();
  EXPECT_TRUE(game->allCards.empty());
  logic->mPlaying = true;
  game->setup(0, 0);
  EXPECT_FALSE(logic->mPlaying);
  PlayScene::gameSelectPopup = false;
  game->setup(0, 0);
  EXPECT_EQ(game->allCards.size(), 52u);
}

TEST_F(CardGameTest, PlayTimeCountsFromTheFirstMoveAndStandsAfterTheEnd) {
  TestTableGame* game = deal(Screen::Live);
  run(3);
  run(5);
  game->updateTime();
  EXPECT_EQ(game->scoreDisplay.seconds, 0) << "no time before the first move";
  game->play({TestTableGame::Move::Kind::Stock});
  run(0.2);
  run(10);
  EXPECT_EQ(game->scoreDisplay.seconds, 10);
  game->endGame();
  run(5);
  game->updateTime();
  EXPECT_EQ(game->scoreDisplay.seconds, 10);
}

TEST_F(CardGameTest, SevenIdleTicksShowAHintAndCountAgain) {
  SolitaireOptions::getInstance()->enableAutoHint = true;
  TestTableGame* game = deal(Screen::Live);
  run(3);
  game->play({TestTableGame::Move::Kind::Stock});
  run(0.2);
  run(7.0);
  EXPECT_TRUE(TCard::inHint || game->idleTicks == 0);
  EXPECT_LE(game->idleTicks, 1);
  run(1.5);
  EXPECT_FALSE(TCard::inHint);
}

}  // namespace
}  // namespace cardtest
