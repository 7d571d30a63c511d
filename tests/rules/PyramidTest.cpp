// The real Pyramid on the real card game core, driven through CardGame's virtual operations as
// the controller calls them: stored solutions clear, dead ends end, undo gives back the deal,
// covered cards never play, the two-slot waste, hints, and saved games.
#include "Classes/rules/Pyramid.h"

#include <gtest/gtest.h>

#include <map>

#include "Classes/rules/PyramidRules.h"
#include "rules/PyramidGameFixture.h"
#include "tools/dealdb/common/DealDatabase.h"
#include "tools/dealdb/common/Generator.h"

namespace pyramid_test {
namespace {

// One solved deal per kind, written to a deal database file and read back as the game would get it.
const std::map<int, dealdb::DatabaseRow>& storedSolutions() {
  static const std::map<int, dealdb::DatabaseRow> rows = [] {
    dealdb::GenerateRequest request;
    request.kinds = {5, 6, 7, 8, 116};
    request.count = 1;
    request.seed = 11;
    request.budget = 200000;
    const dealdb::GenerateResult g = dealdb::generate(request, nullptr);
    EXPECT_TRUE(g.ok()) << g.error;
    engine::testsupport::TempFolder temp("pyramid-db");
    EXPECT_EQ(dealdb::writeDatabase(temp.file("s.db"), g.deals, {}), "");
    std::map<int, dealdb::DatabaseRow> out;
    const auto read = dealdb::readDatabase(temp.file("s.db"));
    EXPECT_TRUE(read.has_value());
    if (read) {
      for (const dealdb::DatabaseRow& row : *read) out[row.kind] = row;
    }
    return out;
  }();
  return rows;
}

class PyramidSolutionTest : public PyramidGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(PyramidSolutionTest, AStoredSolutionPlayedMoveByMoveClearsTheGame) {
  const int kind = GetParam();
  ASSERT_TRUE(storedSolutions().count(kind));
  const dealdb::DatabaseRow& row = storedSolutions().at(kind);
  start(kind, row.cards);
  ASSERT_EQ(game->pyramidCards.size(), 28u);
  const auto items = moves(row.solution);
  ASSERT_FALSE(items.empty());
  for (std::size_t i = 0; i < items.size(); ++i) {
    ASSERT_FALSE(game->cleared) << "cleared early at move " << i;
    play(items[i]);
    if (HasFatalFailure()) FAIL() << "move " << i << " of " << row.solution;
  }
  EXPECT_TRUE(game->pyramidCards.empty());
  EXPECT_TRUE(game->cleared);
  EXPECT_TRUE(logic->mFinished);
  EXPECT_TRUE(logic->mClearedResult);
  EXPECT_EQ(game->alignmentCards.size() + game->leftoverOpenCards.size() + game->leftoverCards.size(), 53u);
}

TEST_P(PyramidSolutionTest, EveryMoveUndoneInReverseGivesBackTheDeal) {
  const int kind = GetParam();
  const dealdb::DatabaseRow& row = storedSolutions().at(kind);
  start(kind, row.cards);
  const auto items = moves(row.solution);
  // The last move clears the game, after which nothing is undone; stop before it.
  std::vector<TableState> before;
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    before.push_back(state());
    play(items[i]);
    if (HasFatalFailure()) return;
  }
  for (std::size_t i = before.size(); i-- > 0;) {
    ASSERT_TRUE(game->undo()) << "undo of move " << i;
    settle();
    ASSERT_EQ(state(), before[i]) << "after undoing move " << i;
  }
  EXPECT_EQ(game->scorePoint, 0);
  EXPECT_EQ(game->restLeftover, 2);
  // Every covered pyramid card is untouchable again, every uncovered one touchable.
  for (TCard* c : game->pyramidCards) EXPECT_EQ(c->touchable, !game->hasChildren(c)) << c->key;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PyramidSolutionTest, ::testing::Values(5, 6, 7, 8, 116));

// Base row aces and twos, stock ranks 3 to 8: nothing ever pairs, and the kings, queens and
// jacks lie covered.
std::string deadDeal() {
  return PyramidGameTest::quietDealWith({});
}

TEST_F(PyramidGameTest, DeadDealWithUndoOffEndsInTheDeadEndPath) {
  start(5, deadDeal());
  // As in a stage without undo (a free deal's controller turns undo on).
  SolitaireOptions::getInstance()->enableUndo = false;
  ASSERT_EQ(game->pyramidCards.size(), 28u);
  int taps = 0;
  while (logic->mPlaying && taps < 100) {
    tap(game->leftoverCards.back());
    ++taps;
  }
  EXPECT_EQ(taps, 3 * 24 + 2);  // three passes through the stock, two redeals between them
  EXPECT_FALSE(logic->mPlaying);
  EXPECT_TRUE(logic->mFinished);
  EXPECT_FALSE(logic->mClearedResult);
  EXPECT_FALSE(game->cleared);
  EXPECT_TRUE(game->isGameOver());
}

TEST_F(PyramidGameTest, DeadDealWithUndoShowsNoMovesAndPlayGoesOn) {
  start(5, deadDeal());
  for (int i = 0; i < 3 * 24 + 2; ++i) tap(game->leftoverCards.back());
  EXPECT_TRUE(game->noMovesShown);
  EXPECT_TRUE(logic->mPlaying);
  EXPECT_TRUE(game->undo());
  settle();
  EXPECT_FALSE(game->noMovesShown);
}

// A fresh game has nothing to undo, and a tap the rules refuse is no move: the move count, the
// undo count and the clock all stay where the deal left them, so the clear bonus stays whole.
TEST_F(PyramidGameTest, AFreshGameHasNothingToUndoAndARefusedTapIsNoMove) {
  for (const int kind : {5, 6, 116}) {
    SCOPED_TRACE(kind);
    start(kind, deadDeal());
    EXPECT_TRUE(CardGame::mUndoManager.isCurrentUnitEmpty());
    // An ace on the base row pairs with nothing on a dead deal.
    TCard* ace = nullptr;
    for (TCard* c : game->pyramidCards) {
      if (c->number == 1 && c->getValue1() == PyramidRules::kRows - 1) ace = c;
    }
    ASSERT_NE(ace, nullptr);
    const TableState dealt = state();
    tap(ace);
    EXPECT_EQ(state(), dealt);
    EXPECT_EQ(game->cardMoveCount, 0);
    EXPECT_FALSE(game->firstMoved);
    EXPECT_TRUE(CardGame::mUndoManager.isCurrentUnitEmpty());
    EXPECT_FALSE(game->undo());
    EXPECT_EQ(game->useUndoCount, 0);
    EXPECT_EQ(game->cardMoveCount, 0);
    // A score change of nothing records nothing either.
    game->addScore(0);
    EXPECT_TRUE(CardGame::mUndoManager.isCurrentUnitEmpty());
    EXPECT_FALSE(game->undo());
    EXPECT_EQ(game->useUndoCount, 0);
  }
}

TEST_F(PyramidGameTest, WithARedealLeftTheHintPointsAtTheStockBaseCard) {
  start(6, deadDeal());
  for (int i = 0; i < 24; ++i) tap(game->leftoverCards.back());
  ASSERT_EQ(game->leftoverCards.size(), 1u);
  EXPECT_FALSE(game->isGameOver());
  game->hintCards.clear();
  EXPECT_TRUE(game->isExistHint());
  ASSERT_EQ(game->hintCards.size(), 1u);
  EXPECT_EQ(game->hintCards[0], game->leftoverCards[0]);
}

TCard* pyramidAt(Pyramid* game, int row, int column) {
  for (TCard* c : game->pyramidCards) {
    if (c->getValue1() == row && c->getListIndex() == column) return c;
  }
  return nullptr;
}

// Kind 6 deals everything face up: a removal uncovers a card, undo covers it again. That card
// must then be found by no hit test and refused by a drop, whatever its number.
TEST_F(PyramidGameTest, AfterUndoACoveredCardNeverPlays) {
  start(6, dealWith({{23, "06"}, {24, "07"}, {17, "0D"}, {22, "1D"}}));
  TCard* six = pyramidAt(game, 6, 2);
  TCard* seven = pyramidAt(game, 6, 3);
  TCard* king = pyramidAt(game, 5, 2);
  TCard* otherKing = pyramidAt(game, 6, 1);
  ASSERT_TRUE(six && seven && king && otherKing);
  ASSERT_TRUE(drop(six, seven));
  EXPECT_TRUE(king->touchable);
  ASSERT_TRUE(game->undo());
  settle();
  EXPECT_FALSE(king->touchable);
  EXPECT_TRUE(game->hasChildren(king));
  const engine::Vec2 at = king->getPosition();
  const float w = float(TCard::mStandardWidth);
  for (const engine::Vec2 p :
       {at, engine::Vec2(at.x, at.y + w * 0.6f), engine::Vec2(at.x - w * 0.3f, at.y)}) {
    EXPECT_NE(game->findTapCard(p.x, p.y), king);
    const CardList picked = game->findDragCardArray(p.x, p.y);
    EXPECT_TRUE(picked.empty() || picked[0] != king);
    EXPECT_NE(game->findDropCard(otherKing, p.x, p.y), king);
  }
  CardList forced{king};
  EXPECT_FALSE(game->onDrop(forced, six));
  game->onSingleTap(king);
  settle();
  EXPECT_EQ(king->getListType(), int(CardGame::LISTTYPE_SHUFFLE));
  EXPECT_EQ(game->pyramidCards.size(), 28u);
  EXPECT_EQ(game->scorePoint, 0);
}

TEST_F(PyramidGameTest, RemovalsScoreTenPerPyramidCardAndAKingGoesAlone) {
  start(5, dealWith({{21, "0D"}, {23, "07"}, {28, "16"}}));
  TCard* king = pyramidAt(game, 6, 0);
  TCard* seven = pyramidAt(game, 6, 2);
  ASSERT_EQ(game->leftoverCards.back()->number, 6);
  tap(king);
  EXPECT_EQ(king->getListType(), int(CardGame::LISTTYPE_ALIGNMENT));
  EXPECT_EQ(game->scorePoint, 10);
  tap(game->leftoverCards.back());
  TCard* drawn = game->leftoverOpenCards.back();
  ASSERT_TRUE(drop(drawn, seven));
  EXPECT_EQ(game->scorePoint, 20);  // the waste card scores nothing
  EXPECT_EQ(game->alignmentCards, (CardList{king, drawn, seven}));
}

TEST_F(PyramidGameTest, KindSevenTakesAKingOnlyWithAnAce) {
  start(7, dealWith({{21, "0D"}, {25, "01"}}));
  TCard* king = pyramidAt(game, 6, 0);
  TCard* ace = pyramidAt(game, 6, 4);
  SolitaireOptions::getInstance()->tapMode = 1;  // no pairing by tap: a tap alone removes nothing
  tap(king);
  EXPECT_EQ(king->getListType(), int(CardGame::LISTTYPE_SHUFFLE));
  SolitaireOptions::getInstance()->tapMode = 2;
  tap(king);  // pairs by itself with the only ace
  EXPECT_EQ(king->getListType(), int(CardGame::LISTTYPE_ALIGNMENT));
  EXPECT_EQ(ace->getListType(), int(CardGame::LISTTYPE_ALIGNMENT));
}

TEST_F(PyramidGameTest, TwoSlotWasteShowsAndPlaysBothCards) {
  start(116, dealWith({{28, "05"}, {29, "18"}}));
  tap(game->leftoverCards.back());
  tap(game->leftoverCards.back());
  ASSERT_EQ(game->leftoverOpenCards.size(), 2u);
  TCard* slot1 = game->leftoverOpenCards[0];
  TCard* slot0 = game->leftoverOpenCards[1];
  EXPECT_EQ(slot1->getValue1(), 1);
  EXPECT_EQ(slot0->getValue1(), 0);
  EXPECT_EQ(game->countTouchableLeftoverOpen(), 2);
  EXPECT_GT(std::abs(slot1->getPositionX() - slot0->getPositionX()), float(TCard::mStandardWidth));
  ASSERT_TRUE(drop(slot0, slot1));  // 8 + 5
  EXPECT_TRUE(game->leftoverOpenCards.empty());
  ASSERT_TRUE(game->undo());
  settle();
  EXPECT_EQ(game->leftoverOpenCards, (CardList{slot1, slot0}));
  EXPECT_EQ(game->countTouchableLeftoverOpen(), 2);
}

TEST_F(PyramidGameTest, TwoSlotUndoOfTheSlotOneCardPutsItBelowTheTop) {
  start(116, dealWith({{23, "07"}, {28, "06"}, {29, "19"}}));
  tap(game->leftoverCards.back());
  tap(game->leftoverCards.back());
  TCard* six = game->leftoverOpenCards[0];
  TCard* nine = game->leftoverOpenCards[1];
  ASSERT_EQ(six->number, 6);
  ASSERT_TRUE(drop(six, pyramidAt(game, 6, 2)));
  ASSERT_EQ(game->leftoverOpenCards, CardList{nine});
  EXPECT_EQ(game->countTouchableLeftoverOpen(), 1);
  ASSERT_TRUE(game->undo());
  settle();
  EXPECT_EQ(game->leftoverOpenCards, (CardList{six, nine}));
}

}  // namespace
}  // namespace pyramid_test
