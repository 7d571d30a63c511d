// The real Pyramid's stock and waste, tapped as the controller taps them: the two display slots of
// the two-slot kind, and the two redeals that bring the waste back in drawing order.
#include "Classes/rules/Pyramid.h"

#include <gtest/gtest.h>

#include "Classes/cardgame/TCard.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "engine/core/Runtime.h"
#include "rules/PyramidGameFixture.h"

namespace pyramid_test {
namespace {

constexpr int kFirstStock = 28;

bool tapHits(Pyramid* game, TCard* card) {
  const engine::Vec2 at = card->getPosition();
  return game->findTapCard(at.x, at.y) == card;
}

TEST_F(PyramidGameTest, DrawsFillTheTwoSlotsAndARemovalLeavesOnlyTheTop) {
  SolitaireOptions::getInstance()->tapMode = 1;
  start(116, quietDealWith({{kFirstStock, "05"}, {kFirstStock + 1, "08"}, {kFirstStock + 2, "0D"}}));
  const CardList dealt = dealOrder();
  TCard* five = dealt[kFirstStock];
  TCard* eight = dealt[kFirstStock + 1];
  TCard* king = dealt[kFirstStock + 2];
  tap(game->leftoverCards.back());
  ASSERT_EQ(game->leftoverOpenCards, CardList{five});
  EXPECT_EQ(game->countTouchableLeftoverOpen(), 1);
  tap(game->leftoverCards.back());
  ASSERT_EQ(game->leftoverOpenCards, (CardList{five, eight}));
  EXPECT_EQ(five->getValue1(), 1);
  EXPECT_EQ(eight->getValue1(), 0);
  EXPECT_TRUE(tapHits(game, five));
  EXPECT_TRUE(tapHits(game, eight));
  // 5 and 8 are the two cards shown, and they pair.
  EXPECT_TRUE(game->isRemovable(eight, five));
  tap(game->leftoverCards.back());
  ASSERT_EQ(game->leftoverOpenCards, (CardList{five, eight, king}));
  EXPECT_EQ(five->getValue1(), 1);
  EXPECT_EQ(eight->getValue1(), 1);
  EXPECT_EQ(king->getValue1(), 0);
  EXPECT_FALSE(game->isRemovable(eight, five));  // the 5 is buried now
  tap(king);
  ASSERT_EQ(game->leftoverOpenCards, (CardList{five, eight}));
  EXPECT_EQ(game->countTouchableLeftoverOpen(), 1);
  EXPECT_FALSE(tapHits(game, five));
  EXPECT_TRUE(tapHits(game, eight));
}

TEST_F(PyramidGameTest, TwoRedealsBringTheWasteBackInDrawingOrderThenNone) {
  start(5, quietDealWith({}));
  const CardList dealt = dealOrder();
  TCard* first = dealt[kFirstStock];
  TCard* last = dealt.back();
  const std::size_t stock = game->leftoverCards.size() - 1;  // without the base card
  ASSERT_EQ(stock, 24u);
  for (std::size_t i = 0; i < stock; ++i) tap(game->leftoverCards.back());
  EXPECT_EQ(game->leftoverOpenCards.back(), last);
  for (int left = 1; left >= 0; --left) {
    tap(game->leftoverCards.back());  // the base card: a redeal
    EXPECT_EQ(game->restLeftover, left);
    ASSERT_EQ(game->leftoverCards.size(), stock + 1);
    EXPECT_TRUE(game->leftoverOpenCards.empty());
    EXPECT_EQ(game->leftoverCards.back(), first);
    EXPECT_FALSE(first->isOpen());
    for (std::size_t i = 0; i < stock; ++i) tap(game->leftoverCards.back());
    EXPECT_EQ(game->leftoverOpenCards.back(), last);
  }
  EXPECT_FALSE(game->canTapLeftoverCard());
  const TableState spent = state();
  tap(game->leftoverCards.back());
  EXPECT_EQ(state(), spent);
}

// Undo while the drawn card still flies to the waste: the draw's end step must not run after the
// undo, or the card lies face down on the waste spot and the automatic stock turn draws it again.
TEST_F(PyramidGameTest, UndoInTheMiddleOfADrawLeavesTheCardOnTheStock) {
  SolitaireOptions::getInstance()->enableAutoOpenStock = true;
  for (const int kind : {5, 116}) {
    SCOPED_TRACE(kind);
    start(kind, quietDealWith({}));
    const TableState dealt = state();
    TCard* drawn = game->leftoverCards.back();
    game->preMoveCard();
    game->preSingleTap(drawn);
    game->onSingleTap(drawn);
    game->afterOnSingleTap();
    ASSERT_EQ(game->leftoverOpenCards, CardList{drawn});
    engine::Runtime::instance().step(0.05f);  // half-way to the waste
    ASSERT_GT(drawn->getNumberOfRunningActions(), 0);
    logic->onUndo();
    settle(1.0f);
    EXPECT_EQ(state(), dealt);
    EXPECT_TRUE(game->leftoverOpenCards.empty());
    EXPECT_EQ(game->leftoverCards.back(), drawn);
    EXPECT_FALSE(drawn->isOpen());
    EXPECT_EQ(drawn->getPosition(), game->getLeftoverPoint());
    EXPECT_FALSE(game->undo());  // the draw was undone and not made again
  }
}

}  // namespace
}  // namespace pyramid_test
