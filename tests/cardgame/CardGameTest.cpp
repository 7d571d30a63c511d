// The card game core through a small game of our own: construction, geometry, undo round trips, save
// and restore through the value-map file, the refusal of impossible saved games, score and clock.
#include <random>

#include "CardGameTestFixture.h"
#include "Classes/cardgame/CardUndoItemNormal.h"
#include "Classes/foundation/LocalizedString.h"
#include "engine/scene/TextLabel.h"
#include "engine/storage/VarFile.h"

namespace cardtest {
namespace {

// Plays `count` random legal moves chosen by a seeded generator; answers how many were played.
int playRandomMoves(TestTableGame& game, unsigned seed, int count) {
  // The generator is local and seeded by the caller, so choosing moves draws nothing from the
  // engine's own random source. The same seed on the same table picks the same moves on each run.
  std::mt19937 pick(seed);
  int played = 0;
  for (int i = 0; i < count; ++i) {
    const auto moves = game.legalMoves();
    // A table without legal moves ends the run early, so a caller that relies on the full count
    // has to check the answer.
    if (moves.empty()) break;
    game.play(moves[pick() % moves.size()]);
    ++played;
  }
  return played;
}

TEST_F(CardGameTest, NewGameStartsFromTheDocumentedValues) {
  // The view is cleared before the game is constructed, so the values below are those of a game
  // built without one.
  engine::Runtime::instance().setView(nullptr);
  TestTableGame game;
  EXPECT_EQ(game.restLeftover, 2);  // the test game's own setting
  EXPECT_EQ(game.stockX, 10);
  EXPECT_EQ(game.stockY, 10);
  EXPECT_FLOAT_EQ(game.replayStep, 0.8f);
  EXPECT_EQ(game.dealIndexInPlay, -1);
  EXPECT_EQ(game.dealIdInPlay, -1);
  EXPECT_EQ(game.maxCardWidth, 1024);
  // Place 2 folds onto 0 and 3 onto 1, while 1 stays as it is. This is the same split the loop
  // below checks: 1 and 3 put the stock on the right, 0 and 2 on the left.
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
  // The expected numbers depend on this width. Layout x 10 becomes 10 + 60 / 2 = 40, which moves
  // from a card's edge to its middle. The y axis is turned over: h - 55 is h less the 10 and a
  // further 45, in keeping with half of a card 90 high.
  TCard::setStandardWidth(60);
  const float h = game->playArea()->getContentSize().height;
  EXPECT_EQ(game->androidP2sceneP(10, 10), engine::Vec2(40, h - 55));
  EXPECT_EQ(game->sceneP2androidP(game->androidP2sceneP(10, 10)), engine::Vec2(10, 10));
  game->calcCardZoomSize(320);
  EXPECT_EQ(TCard::zoomWidth, 51);
  // The same call is made for both sides of the stock. The fan offset is positive with the stock
  // on the left and negative on the right, and 87 against -127 shows that one is not just the
  // mirror of the other.
  game->stockLocate = 0;
  EXPECT_FLOAT_EQ(game->getLeftoverOpenDx(3, 0), 87);
  game->stockLocate = 1;
  EXPECT_FLOAT_EQ(game->getLeftoverOpenDx(3, 0), -127);
}

TEST_F(CardGameTest, ThreeCardFanSlotsFollowThePlaceInTheWaste) {
  TestTableGame* game = deal();
  game->showThreeLeftoverOpen = true;
  // Each tap turns one card. A fresh deal has 40 cards in the stock, so five taps cannot reach a
  // redeal.
  for (int i = 0; i < 5; ++i) game->play({TestTableGame::Move::Kind::Stock});
  ASSERT_EQ(game->leftoverOpenCards.size(), 5u);
  // The call also writes through this pointer. Starting at 1 makes the 3 expected after the first
  // call a real change rather than a leftover value.
  int n = 1;
  const CardList& waste = game->leftoverOpenCards;
  // With five cards in the waste the last three fill the fan: index 4 is in slot 2, index 3 in
  // slot 1 and index 2 in slot 0. Index 1 lies beneath the fan and is held at slot 0 instead of
  // going negative.
  EXPECT_EQ(game->adjustLeftoverOpenIndex(waste[4], &n, 0), 2);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(game->adjustLeftoverOpenIndex(waste[3], &n, 0), 1);
  EXPECT_EQ(game->adjustLeftoverOpenIndex(waste[2], &n, 0), 0);
  EXPECT_EQ(game->adjustLeftoverOpenIndex(waste[1], &n, 0), 0);
}

TEST_F(CardGameTest, DealBuildsOneDeckAndAStockWithItsBaseCard) {
  TestTableGame* game = deal();
  ASSERT_EQ(game->allCards.size(), 52u);
  // Sorting makes the check independent of the shuffle. With exactly 52 keys, finding k at
  // position k - 1 for 1 to 52 rules out both a gap and a duplicate.
  std::vector<int> keys;
  for (const TCard* card : game->allCards) keys.push_back(card->key);
  std::sort(keys.begin(), keys.end());
  for (int k = 1; k <= 52; ++k) EXPECT_EQ(keys[k - 1], k);
  // Twelve cards go to the columns, which leaves 40, and the base card at the front makes 41. Code
  // that walks this list must allow for the base card, as getStockNum() does when it answers 40.
  ASSERT_EQ(game->leftoverCards.size(), 52u - 12u + 1u);
  EXPECT_EQ(game->leftoverCards.front()->type, -5);
  EXPECT_EQ(game->getStockNum(), 40);
  EXPECT_FALSE(game->startingUp);
  // A fresh deal already has one entry on the undo stack, so a size of 1 means there is nothing to
  // take back, not that one move was made.
  EXPECT_EQ(CardGame::mUndoManager.getUndoStackSize(), 1);
}

TEST_F(CardGameTest, RandomLegalMovesUndoneGiveBackTheDealtTable) {
  TestTableGame* game = deal();
  // The snapshot holds copied values, not card pointers, so later moves cannot change it.
  const TableSnapshot dealt = snapshot(*game);
  const int played = playRandomMoves(*game, 2024, 150);
  ASSERT_EQ(played, 150);
  // Without this check, moves that did nothing would let the final comparison pass.
  EXPECT_NE(snapshot(*game), dealt);
  // undo() answers false once the history is used up, and that ends the loop. The count then shows
  // that each move made exactly one undo step.
  int undone = 0;
  while (game->undo()) ++undone;
  EXPECT_EQ(undone, played);
  EXPECT_EQ(snapshot(*game), dealt);
  EXPECT_EQ(game->useUndoCount, played);
  EXPECT_EQ(game->cardMoveCount, 2 * played);  // an undo counts as a move
  // A snapshot leaves out a card's own type, so the base card's look has to be checked separately.
  EXPECT_EQ(game->leftoverCards.front()->type, -5);
}

TEST_F(CardGameTest, UndoWithNothingClosedChangesNothing) {
  TestTableGame* game = deal();
  const TableSnapshot dealt = snapshot(*game);
  EXPECT_FALSE(game->undo());
  EXPECT_EQ(game->useUndoCount, 0);
  EXPECT_EQ(game->cardMoveCount, 0);
  EXPECT_EQ(snapshot(*game), dealt);
  // The failed undo must not remove the entry that the next move will need.
  EXPECT_EQ(CardGame::mUndoManager.getUndoStackSize(), 1);
}

TEST_F(CardGameTest, LastRedealUndoneGivesTheBaseCardItsRedealLookAgain) {
  TestTableGame* game = deal();
  // With one redeal left, the redeal below is the last. The loop stops at size 1 because the base
  // card stays in the list after the stock has run out.
  game->restLeftover = 1;
  while (game->leftoverCards.size() > 1) game->play({TestTableGame::Move::Kind::Stock});
  game->play({TestTableGame::Move::Kind::Stock});  // the redeal
  EXPECT_EQ(game->restLeftover, 0);
  // The base card's type follows the redeal count: -6 at zero, -5 while one is still allowed.
  EXPECT_EQ(game->leftoverCards.front()->type, -6);
  EXPECT_FALSE(game->canTapLeftoverCard() && game->leftoverOpenCards.empty() &&
               game->leftoverCards.size() == 1);
  // A redeal moves the whole waste, yet a single undo has to bring back both the count and the
  // base card's type.
  ASSERT_TRUE(game->undo());
  EXPECT_EQ(game->restLeftover, 1);
  EXPECT_EQ(game->leftoverCards.front()->type, -5);
}

TEST_F(CardGameTest, RedealPutsTheWasteBackInReverse) {
  TestTableGame* game = deal();
  while (game->leftoverCards.size() > 1) game->play({TestTableGame::Move::Kind::Stock});
  // Both ends of the waste are noted beforehand because the redeal empties it. The back is the
  // card turned last.
  const TCard* oldTop = game->leftoverOpenCards.back();
  const TCard* oldBottom = game->leftoverOpenCards.front();
  game->play({TestTableGame::Move::Kind::Stock});
  // Index 0 belongs to the base card, so the pile proper starts at 1. The card turned last goes
  // deepest and the one turned first ends on top, so the next pass turns the cards in the same
  // order.
  EXPECT_EQ(game->leftoverCards[1], oldTop);
  EXPECT_EQ(game->leftoverCards.back(), oldBottom);
  EXPECT_TRUE(game->leftoverOpenCards.empty());
}

TEST_F(CardGameTest, WithUndoOffAMoveRecordsAndCountsNothing) {
  TestTableGame* game = deal();
  // As in a stage without undo (a free deal's controller turns undo on).
  SolitaireOptions::getInstance()->enableUndo = false;
  game->play({TestTableGame::Move::Kind::Stock});
  // The move still takes place, but the move counter stands still along with the history.
  EXPECT_EQ(game->cardMoveCount, 0);
  EXPECT_FALSE(game->undo());
}

TEST_F(CardGameTest, SaveAndRestoreThroughTheFileKeepTableAndHistory) {
  TestTableGame* game = deal();
  const TableSnapshot dealt = snapshot(*game);
  const int played = playRandomMoves(*game, 99, 40);
  // The manual clock moves on after the last move, so the saved play time has a known value, 95.5,
  // to be found again after the restore.
  engine::Clock::advance(95.5);
  engine::VarMap saved;
  game->saveGame(saved);
  ASSERT_FALSE(saved.empty());
  const std::string path = writable.file("savegame.pfile");
  ASSERT_TRUE(engine::VarFile::write(saved, path));
  const TableSnapshot before = snapshot(*game);
  // The undo manager is static and shared by successive games, so the history is copied out before
  // the next deal() makes it the fresh game's.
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
  // Undoing on the restored game must end at the first game's deal, not at the fresh one. This
  // shows that the saved history suffices to rebuild each earlier state.
  int undone = 0;
  while (fresh->undo()) ++undone;
  EXPECT_EQ(undone, played);
  EXPECT_EQ(snapshot(*fresh), dealt);
}

// Piles rebuilt from card save records draw on one working copy of the deck: a card named twice
// lands in the first pile only, and a list with no pile to fill is not read.
TEST_F(CardGameTest, PilesRebuiltFromRecordsTakeEachCardOnce) {
  TestTableGame* game = deal();
  TCard* a = game->allCards[0];
  TCard* b = game->allCards[1];
  TCard* c = game->allCards[2];
  // The index is set before the records are written and reset to 0 afterwards, so the 3 found on
  // the card later can only have come from its record.
  a->listIndex = 3;
  const engine::VarList ab = TCard::toValueVector(CardList{a, b});
  a->listIndex = 0;
  CardList one;
  EXPECT_TRUE(game->restoreTCardVector(ab, one));
  EXPECT_EQ(one, (CardList{a, b}));
  EXPECT_EQ(a->listIndex, 3);

  const engine::VarList bc = TCard::toValueVector(CardList{b, c});
  std::vector<CardList> two(2);
  // The second list names b again, but the first pile has already taken it. The call answers false
  // and still fills what it can: {a, b} and {c}. A caller has to look at the answer, since filled
  // piles alone do not mean success.
  EXPECT_FALSE(game->restoreTCardVector(engine::VarList{engine::Var(ab), engine::Var(bc)}, two));
  EXPECT_EQ(two[0], (CardList{a, b}));
  EXPECT_EQ(two[1], CardList{c});

  // Two lists meet one pile. The first is read as usual, the second is left alone, and the vector
  // is not enlarged to hold it.
  std::vector<CardList> short1(1);
  EXPECT_FALSE(game->restoreTCardVector(engine::VarList{engine::Var(ab), engine::Var(bc)}, short1));
  EXPECT_EQ(short1[0], (CardList{a, b}));

  CardList skipped;
  // The number 3 is not a card record. It is passed over and makes the answer false, while the
  // valid record after it still yields b.
  EXPECT_FALSE(game->restoreTCardVector(engine::VarList{engine::Var(3), ab[1]}, skipped));
  EXPECT_EQ(skipped, CardList{b});
}

TEST_F(CardGameTest, SaveWritesNothingDuringAReplayOrOutsidePlay) {
  TestTableGame* game = deal();
  game->autoPlayMode = true;
  engine::VarMap saved;
  game->saveGame(saved);
  EXPECT_TRUE(saved.empty());
  // The replay flag is lifted again so that the second half tests the stopped controller on its
  // own.
  game->autoPlayMode = false;
  logic->mPlaying = false;
  game->saveGame(saved);
  EXPECT_TRUE(saved.empty());
}

TEST_F(CardGameTest, SaveDuringAPauseDoesNotCountThePause) {
  TestTableGame* game = deal();
  game->play({TestTableGame::Move::Kind::Stock});
  engine::Clock::advance(10);
  // The pause is made by setting its start time directly. Of the 310 seconds that pass, the 300
  // after this point are left out, so 10 are saved.
  logic->mPauseStartTime = CardGame::now();
  engine::Clock::advance(300);
  engine::VarMap saved;
  game->saveGame(saved);
  EXPECT_NEAR(saved["saveTime"].asDouble(), 10.0, 1e-6);
}

// Each row damages a good save in one way; every one must be refused as a whole.
struct DamagedSave {
  // This becomes the last part of the test's name, so it has to be unique among the rows and made
  // of letters, digits or underscores.
  const char* name;
  // A plain function pointer, so the lambdas in the rows cannot capture anything and work on the
  // map alone.
  void (*damage)(engine::VarMap&);
};

class ImpossibleSaveTest : public CardGameTest, public ::testing::WithParamInterface<DamagedSave> {};

TEST_P(ImpossibleSaveTest, IsRefusedAsAWhole) {
  TestTableGame* game = deal();
  // The moves give the save a history with records in it, which the rows that damage the undo list
  // need.
  playRandomMoves(*game, 5, 12);
  engine::VarMap saved;
  game->saveGame(saved);
  GetParam().damage(saved);
  TestTableGame* fresh = deal();
  fresh->startGame();
  // The state to compare with is taken after the fresh game has started and before the restore, so
  // any difference later comes from the refused save.
  const TableSnapshot dealt = snapshot(*fresh);
  const engine::VarList emptyHistory = CardGame::mUndoManager.toValueList();
  const int moves = fresh->cardMoveCount;
  const int undos = fresh->useUndoCount;
  const double playTime = fresh->savedPlayTime;
  const bool firstMoved = fresh->firstMoved;
  fresh->restoreGame(saved);
  ASSERT_TRUE(fresh->restoreRefused);
  // Nothing of the refused game is applied: the fresh deal, its counters and an empty history stay.
  EXPECT_EQ(snapshot(*fresh), dealt);
  EXPECT_EQ(fresh->cardMoveCount, moves);
  EXPECT_EQ(fresh->useUndoCount, undos);
  EXPECT_EQ(fresh->savedPlayTime, playTime);
  EXPECT_EQ(fresh->firstMoved, firstMoved);
  EXPECT_EQ(CardGame::mUndoManager.toValueList(), emptyHistory);
  // A history loaded in part would show here, as an undo that acts on cards of the wrong deal.
  EXPECT_FALSE(fresh->undo());
  EXPECT_EQ(snapshot(*fresh), dealt);
  // The refused file is not written over while the flag stands.
  engine::VarMap again;
  fresh->saveGame(again);
  EXPECT_TRUE(again.empty());
}

// The first pile-change record of a saved undo history.
engine::VarMap& firstPileChange(engine::VarMap& m) {
  // Both loops go by reference and the answer points into the caller's map, so a row that writes
  // to it changes the save itself.
  for (engine::Var& unit : m["undo"].list()) {
    for (engine::Var& item : unit.map()["items"].list()) {
      if (item.map()["moveType"].asInt() == CardGame::MOVE_TYPE_TYPE) return item.map();
    }
  }
  // ADD_FAILURE does not leave the function, so there must still be a map to refer to. A static
  // one outlives the call, and writing to it touches no save.
  static engine::VarMap none;
  ADD_FAILURE() << "no pile-change record in the saved history";
  return none;
}

// The rows cover cards lost, repeated or unknown, values of the wrong kind, and numbers just
// outside their range. In the last row the piles are good and only the history is bad, so the
// restore must check the history before it applies the piles.
INSTANTIATE_TEST_SUITE_P(
    Damage, ImpossibleSaveTest,
    ::testing::Values(
        DamagedSave{"MissingCard", [](engine::VarMap& m) { m["columns"].list()[0].list().pop_back(); }},
        DamagedSave{
            "RepeatedCard",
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
                      // The deck's keys run from 1 to 52, so 99 names no card. The record is added
                      // to the first unit and the ones already there stay good.
                      record["key"] = 99;
                      record["moveType"] = 1;
                      m["undo"].list()[0].map()["items"].list().emplace_back(std::move(record));
                    }},
        DamagedSave{"UndoNotAList", [](engine::VarMap& m) { m["undo"] = 3; }},
        DamagedSave{"UndoNamesAPileKindTheGameHasNot",
                    [](engine::VarMap& m) { firstPileChange(m)["value1"] = CardGame::LISTTYPE_WASTE; }},
        DamagedSave{"UndoNamesAPileBeyondTheKindsCount",
                    [](engine::VarMap& m) {
                      engine::VarMap& change = firstPileChange(m);
                      change["value1"] = CardGame::LISTTYPE_SHUFFLE;
                      // Columns are counted from 0, so kColumns is the first number past the last
                      // one and tests the exact edge of the range.
                      change["value2"] = TestTableGame::kColumns;
                    }},
        DamagedSave{"DealIndexAbove999", [](engine::VarMap& m) { m["dealIndexInPlay"] = 1000; }},
        DamagedSave{"DealIndexBelowMinusOne", [](engine::VarMap& m) { m["dealIndexInPlay"] = -2; }},
        DamagedSave{"ScoreAsText", [](engine::VarMap& m) { m["score"] = "lots"; }},
        DamagedSave{"ScoreAsAList", [](engine::VarMap& m) { m["score"] = engine::VarList{}; }},
        DamagedSave{"FlagAsText", [](engine::VarMap& m) { m["firstMoved"] = "yes"; }},
        DamagedSave{"GoodPilesBadHistory",
                    [](engine::VarMap& m) { m["undo"].list().emplace_back(engine::VarMap{{"items", 5}}); }}),
    [](const ::testing::TestParamInfo<DamagedSave>& row) { return std::string(row.param.name); });

TEST_F(CardGameTest, ASaveWithoutHistoryRestoresWithUndoOnAndNothingToUndo) {
  TestTableGame* game = deal();
  playRandomMoves(*game, 7, 10);
  engine::VarMap saved;
  game->saveGame(saved);
  saved.erase("undo");  // as a game saved with undo off is written
  const TableSnapshot before = snapshot(*game);
  // The rest of the test needs undo switched on. With it off, the undo after the restore would
  // fail for another reason.
  ASSERT_TRUE(CardGame::isEnableUndo());
  TestTableGame* fresh = deal();
  fresh->startGame();
  fresh->restoreGame(saved);
  ASSERT_FALSE(fresh->restoreRefused);
  EXPECT_EQ(snapshot(*fresh), before);
  // The shared manager must hold nothing from the earlier game, whose moves would otherwise be
  // undone on this table.
  EXPECT_FALSE(fresh->undo());
  EXPECT_EQ(snapshot(*fresh), before);
  // Moves after the restore are recorded and undone as usual.
  const auto moves = fresh->legalMoves();
  ASSERT_FALSE(moves.empty());
  fresh->play(moves.front());
  EXPECT_TRUE(fresh->undo());
  EXPECT_EQ(snapshot(*fresh), before);
}

TEST_F(CardGameTest, DealIndexAtEitherEndOfItsRangeIsKept) {
  // These are both ends of the accepted range and the first real index. Their neighbours outside
  // it, -2 and 1000, are among the refused saves above.
  for (const int index : {-1, 0, 999}) {
    TestTableGame* game = deal();
    engine::VarMap saved;
    game->saveGame(saved);
    saved["dealIndexInPlay"] = index;
    TestTableGame* fresh = deal();
    fresh->startGame();
    fresh->restoreGame(saved);
    EXPECT_FALSE(fresh->restoreRefused) << index;
    EXPECT_EQ(fresh->dealIndexInPlay, index);
  }
}

TEST_F(CardGameTest, ClearBonusFollowsTimeAndUndos) {
  TestTableGame* game = deal();
  // The expected bonuses agree with 700000 / seconds plus 3000 / (undos + 1): here 2000 + 1500 =
  // 3500. At zero seconds there is no time part and no division, which leaves 3000.
  game->scoreDisplay.seconds = 350;
  game->useUndoCount = 1;
  game->addClearBonus();
  EXPECT_EQ(game->scorePoint, 3500);
  // The bonus is added to the score, so the score is cleared before each new case.
  game->scorePoint = 0;
  game->scoreDisplay.seconds = 0;
  game->useUndoCount = 0;
  game->addClearBonus();
  EXPECT_EQ(game->scorePoint, 3000);
  game->scorePoint = 0;
  // In mode 0 neither added points nor the clear bonus reach the score.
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
  // The score is kept between the two calls, so a second bonus would show as a difference.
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
  // The opening animation has to finish first, so that the dead end is met in normal play.
  run(3);
  game->deadEnd = true;
  // While undo is on, a dead end is not the end, because the player can still take moves back.
  // With undo off further down, the same table ends the game as not cleared.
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
  // The top card of column 3 is its third, at index 2, so its layout place is x = 10 + 150 = 160
  // and y = 80 + 40 = 120, converted here to scene coordinates.
  const engine::Vec2 expected = game->androidP2sceneP(10.0f + 50 * 3, 80.0f + 20 * 2);
  EXPECT_EQ(game->columns[3].back()->getPosition(), expected);
  EXPECT_EQ(game->leftoverCards.back()->getPosition(), game->getLeftoverPoint());
}

TEST_F(CardGameTest, SetupWhileAMenuIsDueDealsNothingUntilLater) {
  PlayScene::gameSelectPopup = true;
  TestTableGame* game = deal();
  EXPECT_TRUE(game->allCards.empty());
  // The flag is forced on so that the check after setup() shows that setup() itself turned it off.
  logic->mPlaying = true;
  game->setup(0, 0);
  EXPECT_FALSE(logic->mPlaying);
  // The flag is static and would outlast this test, so it has to be cleared for later games as
  // well as for the second setup.
  PlayScene::gameSelectPopup = false;
  game->setup(0, 0);
  EXPECT_EQ(game->allCards.size(), 52u);
}

TEST_F(CardGameTest, PlayTimeCountsFromTheFirstMoveAndStandsAfterTheEnd) {
  TestTableGame* game = deal(Screen::Live);
  run(3);
  // Five idle seconds after the opening would show on the clock if time ran before the first move.
  run(5);
  game->updateTime();
  EXPECT_EQ(game->scoreDisplay.seconds, 0) << "no time before the first move";
  game->play({TestTableGame::Move::Kind::Stock});
  // This short run lets the card land. With the next ten seconds it makes 10.2, shown as 10 whole
  // seconds.
  run(0.2);
  run(10);
  EXPECT_EQ(game->scoreDisplay.seconds, 10);
  game->endGame();
  run(5);
  // The time is updated by hand as well, to show that it stands still even when asked for again.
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
  // The seventh tick may fall on either side of a frame, so either sign of the hint is accepted:
  // it is on show, or the count has just started again.
  EXPECT_TRUE(TCard::inHint || game->idleTicks == 0);
  EXPECT_LE(game->idleTicks, 1);
  // The hint has to go away by itself, with no tap or move to dismiss it.
  run(1.5);
  EXPECT_FALSE(TCard::inHint);
}

}  // namespace
}  // namespace cardtest
