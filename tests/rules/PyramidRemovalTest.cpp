// Which removals the real Pyramid takes, played as the controller plays them (the game's own hit
// tests, then its tap and drop calls) on tables set up by a chosen deal and a few moves: the
// discard pile, the score and the undo history after each. A refused move is also forced past
// the hit tests, straight into the game's tap and drop operations, and must still change nothing.
#include "Classes/rules/Pyramid.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/cardgame/TCard.h"
#include "rules/PyramidGameFixture.h"

namespace pyramid_test {
namespace {

// Deal positions: 0-27 the pyramid row by row ((r, c) at r(r+1)/2 + c), 28 on the stock cards in
// the order they are drawn.
constexpr int kFirstStock = 28;

// Picks which game calls a row goes through, both in the normal pass and in the forced one.
enum class Move { Tap, Drop };
// Kept apart from the discard list because a stock draw discards nothing and still writes an undo
// record.
enum class Undo { Recorded, NotRecorded };

// One case of the removal table. Cards are named by deal position throughout, so a row can follow
// a card from the stock to the waste without knowing where it lies at the time.
struct RemovalRow {
  std::string name;
  int kind;
  // Deal position to card, as suit digit and rank character: {21, "0D"} puts a king at (6, 0), the
  // left end of the base row, since 6 * 7 / 2 + 0 = 21. The rest of the deal is the quiet one, so
  // no other pair gets in the way.
  std::map<int, std::string> chosen;
  int draws;                   ///< stock taps before the move
  std::vector<int> setupTaps;  ///< then these cards are tapped (each must leave)
  Move move;
  // Deal position of the tapped or dragged card.
  int card;
  int target;                  ///< drops only
  // For a pair the dragged card comes first and the target second, so dropping 27 onto 21 gives
  // {27, 21}. An empty list means that the move removes nothing.
  std::vector<int> discarded;  ///< what the move adds to the discard pile, in order
  // In these rows a pyramid card brings 10 points and a waste card none, so a mixed pair scores 10
  // and two waste cards score 0.
  int score;                   ///< what the move adds to the score
  Undo undo;
};

// Runs one row at a time: set up the table, play the move through the hit tests, compare, then
// either force a refused move or undo a removal. The remembered deal ties the steps together,
// because it still finds a card by position after the card has changed piles.
class PyramidRemovalTest : public PyramidGameTest {
 protected:
  // Must run straight after the deal, since dealOrder reads the piles as they lie and a first move
  // would shift the positions.
  void rememberDeal() { dealt = dealOrder(); }
  // The lookup is range-checked, and a target of -1 turns into a huge index that throws. Tap rows
  // therefore must not look up their target.
  TCard* at(int position) const { return dealt.at(std::size_t(position)); }

  // The assertions here leave just this method, so the caller has to ask HasFatalFailure before it
  // goes on.
  void setUpTable(const RemovalRow& row) {
    SolitaireOptions::getInstance()->tapMode = 1;  // a tap removes a card alone, never a pair
    start(row.kind, PyramidGameTest::quietDealWith(row.chosen));
    rememberDeal();
    ASSERT_EQ(dealt.size(), 52u) << row.name;
    // The back of the stock is the next card drawn, and it is read again for every tap. After two
    // draws, position 29 is the waste top and 28 lies under it.
    for (int i = 0; i < row.draws; ++i) tap(game->leftoverCards.back());
    for (int p : row.setupTaps) {
      tap(at(p));
      // A set-up card that stayed on the table would leave the wrong cards covered, and a later
      // refusal would then prove nothing.
      ASSERT_EQ(at(p)->getListType(), int(CardGame::LISTTYPE_ALIGNMENT)) << row.name << ": set-up tap " << p;
    }
  }

  // The answer says whether the hit tests let the move through and the game took it. The caller
  // judges by the table instead, so the same checks serve taken and refused moves.
  bool playThroughHitTests(const RemovalRow& row) {
    if (row.move == Move::Tap) return tapIfHit(at(row.card));
    return dropIfHit(at(row.card), at(row.target));
  }

  // Makes the game refuse the move in its own operations, where a hit test can no longer hide a
  // missing rule. It is meant for refused rows, as it expects onDrop to answer false and then
  // finishes the drag as a cancelled one.
  void forcePastHitTests(const RemovalRow& row) {
    game->preMoveCard();
    if (row.move == Move::Tap) {
      game->onSingleTap(at(row.card));
      game->afterOnSingleTap();
    } else {
      CardList dragged{at(row.card)};
      EXPECT_FALSE(game->onDrop(dragged, at(row.target))) << row.name;
      game->afterCancelDrag();
    }
    // Lets the table come to rest before the caller compares its state.
    settle();
  }

  void check(const RemovalRow& row) {
    setUpTable(row);
    if (HasFatalFailure()) return;
    // Taken after the set-up, so earlier draws and removals do not count. In the row that first
    // taps away two kings, the pile already holds two cards here, and the row still expects just
    // its own two cards and 20 points.
    const TableState before = state();
    const std::size_t pileBefore = game->alignmentCards.size();
    const int recordsBefore = undoRecordCount();
    playThroughHitTests(row);
    // Removed cards are appended, so those past the old size are what this move added, in order.
    CardList added(game->alignmentCards.begin() + long(pileBefore), game->alignmentCards.end());
    CardList expected;
    for (int p : row.discarded) expected.push_back(at(p));
    EXPECT_EQ(added, expected) << row.name;
    EXPECT_EQ(game->scorePoint - before.score, row.score) << row.name;
    // Asks for growth and not for an exact number, so a row does not depend on how many records
    // one move writes.
    EXPECT_EQ(undoRecordCount() > recordsBefore, row.undo == Undo::Recorded) << row.name;
    // Two cases discard nothing. A refused move must leave table and history alone, even when
    // forced; a stock draw is recorded and changes the table, so it skips those checks and the
    // undo below.
    if (row.discarded.empty()) {
      if (row.undo == Undo::NotRecorded) {
        EXPECT_EQ(state(), before) << row.name << ": a refused move changed the table";
        forcePastHitTests(row);
        EXPECT_EQ(state(), before) << row.name << ": the game took the move past its hit tests";
        EXPECT_EQ(undoRecordCount(), recordsBefore) << row.name;
      }
      return;
    }
    ASSERT_TRUE(game->undo()) << row.name;
    settle();
    // The state includes the score, so undo must take back the points as well as return the cards.
    EXPECT_EQ(state(), before) << row.name << ": undo of the removal";
  }

  CardList dealt;
};

TEST_F(PyramidRemovalTest, LegalAndIllegalRemovalsOnTheTable) {
  const int S = kFirstStock;
  // Kinds 5, 6 and 116 pair to 13 and let a king go alone; kinds 7 and 8 pair to 14, so a king
  // needs an ace. Position 15 is (5, 0) and rests under 21 and 22, so tapping away 21 alone still
  // leaves it covered. Kind 116 has two playable waste cards: after three draws S is third and
  // refused. Once S + 2 has gone, S + 1 is the top, and S below it is still refused although 5 and
  // 8 make 13.
  const RemovalRow rows[] = {
      {"kind 5: a king alone by tap", 5, {{21, "0D"}}, 0, {}, Move::Tap, 21, -1, {21}, 10, Undo::Recorded},
      {"kind 6: a king alone by tap", 6, {{24, "2D"}}, 0, {}, Move::Tap, 24, -1, {24}, 10, Undo::Recorded},
      {"kind 7: no king alone with sum 14",
       7,
       {{21, "0D"}},
       0,
       {},
       Move::Tap,
       21,
       -1,
       {},
       0,
       Undo::NotRecorded},
      {"kind 6: no queen alone", 6, {{21, "0C"}}, 0, {}, Move::Tap, 21, -1, {}, 0, Undo::NotRecorded},
      {"kind 7: king and ace make 14",
       7,
       {{21, "0D"}, {22, "01"}},
       0,
       {},
       Move::Drop,
       21,
       22,
       {21, 22},
       20,
       Undo::Recorded},
      {"kind 5: 6 and 7 make 13",
       5,
       {{21, "06"}, {23, "07"}},
       0,
       {},
       Move::Drop,
       21,
       23,
       {21, 23},
       20,
       Undo::Recorded},
      {"kind 6: 7 and 6 make 13",
       6,
       {{21, "06"}, {27, "17"}},
       0,
       {},
       Move::Drop,
       27,
       21,
       {27, 21},
       20,
       Undo::Recorded},
      {"kind 8: 6 and 8 make 14",
       8,
       {{21, "06"}, {23, "08"}},
       0,
       {},
       Move::Drop,
       21,
       23,
       {21, 23},
       20,
       Undo::Recorded},
      {"kind 8: 6 and 7 miss 14",
       8,
       {{21, "06"}, {23, "07"}},
       0,
       {},
       Move::Drop,
       21,
       23,
       {},
       0,
       Undo::NotRecorded},
      {"kind 6: a covered king", 6, {{15, "0D"}}, 0, {}, Move::Tap, 15, -1, {}, 0, Undo::NotRecorded},
      {"kind 6: a covered 6 onto a free 7",
       6,
       {{15, "06"}, {23, "07"}},
       0,
       {},
       Move::Drop,
       15,
       23,
       {},
       0,
       Undo::NotRecorded},
      {"kind 6: a free 7 onto a covered 6",
       6,
       {{15, "06"}, {23, "07"}},
       0,
       {},
       Move::Drop,
       23,
       15,
       {},
       0,
       Undo::NotRecorded},
      {"kind 6: a 6 still covered on one side",
       6,
       {{21, "0D"}, {15, "06"}, {23, "07"}},
       0,
       {21},
       Move::Drop,
       15,
       23,
       {},
       0,
       Undo::NotRecorded},
      {"kind 5: a 6 uncovered and turned up",
       5,
       {{21, "0D"}, {22, "1D"}, {15, "06"}, {23, "07"}},
       0,
       {21, 22},
       Move::Drop,
       15,
       23,
       {15, 23},
       20,
       Undo::Recorded},
      {"kind 5: a king on the waste top", 5, {{S, "0D"}}, 1, {}, Move::Tap, S, -1, {S}, 0, Undo::Recorded},
      {"kind 7: no king alone on the waste top",
       7,
       {{S, "0D"}},
       1,
       {},
       Move::Tap,
       S,
       -1,
       {},
       0,
       Undo::NotRecorded},
      {"kind 5: a king under the waste top",
       5,
       {{S, "0D"}},
       2,
       {},
       Move::Tap,
       S,
       -1,
       {},
       0,
       Undo::NotRecorded},
      {"kind 5: the waste top onto a base card",
       5,
       {{S, "06"}, {21, "07"}},
       1,
       {},
       Move::Drop,
       S,
       21,
       {S, 21},
       10,
       Undo::Recorded},
      {"kind 5: a base card onto the waste top",
       5,
       {{S, "06"}, {21, "07"}},
       1,
       {},
       Move::Drop,
       21,
       S,
       {21, S},
       10,
       Undo::Recorded},
      {"kind 5: the card under the waste top onto a base card",
       5,
       {{S, "06"}, {21, "07"}},
       2,
       {},
       Move::Drop,
       S,
       21,
       {},
       0,
       Undo::NotRecorded},
      {"kind 5: a base card onto the card under the waste top",
       5,
       {{S, "06"}, {21, "07"}},
       2,
       {},
       Move::Drop,
       21,
       S,
       {},
       0,
       Undo::NotRecorded},
      {"kind 116: the second waste card onto a base card",
       116,
       {{S, "06"}, {21, "07"}},
       2,
       {},
       Move::Drop,
       S,
       21,
       {S, 21},
       10,
       Undo::Recorded},
      {"kind 116: a base card onto the second waste card",
       116,
       {{S, "06"}, {21, "07"}},
       2,
       {},
       Move::Drop,
       21,
       S,
       {21, S},
       10,
       Undo::Recorded},
      {"kind 116: a king in the second slot",
       116,
       {{S, "0D"}},
       2,
       {},
       Move::Tap,
       S,
       -1,
       {S},
       0,
       Undo::Recorded},
      {"kind 116: the two shown waste cards",
       116,
       {{S, "05"}, {S + 1, "08"}},
       2,
       {},
       Move::Drop,
       S + 1,
       S,
       {S + 1, S},
       0,
       Undo::Recorded},
      {"kind 116: the third waste card",
       116,
       {{S, "06"}, {21, "07"}},
       3,
       {},
       Move::Drop,
       S,
       21,
       {},
       0,
       Undo::NotRecorded},
      {"kind 116: a slot-1 card below the top once slot 0 is gone",
       116,
       {{S, "05"}, {S + 1, "08"}, {S + 2, "0D"}},
       3,
       {S + 2},
       Move::Drop,
       S,
       S + 1,
       {},
       0,
       Undo::NotRecorded},
      {"kind 5: the stock top king is drawn, not removed",
       5,
       {{S, "0D"}},
       0,
       {},
       Move::Tap,
       S,
       -1,
       {},
       0,
       Undo::Recorded},
      {"kind 5: the stock top onto a base card",
       5,
       {{S, "07"}, {21, "06"}},
       0,
       {},
       Move::Drop,
       S,
       21,
       {},
       0,
       Undo::NotRecorded},
      {"kind 5: a base card onto the stock top",
       5,
       {{S, "07"}, {21, "06"}},
       0,
       {},
       Move::Drop,
       21,
       S,
       {},
       0,
       Undo::NotRecorded},
      {"kind 116: a base card onto the stock top",
       116,
       {{S + 2, "07"}, {21, "06"}},
       2,
       {},
       Move::Drop,
       21,
       S + 2,
       {},
       0,
       Undo::NotRecorded},
  };
  // Every row deals a new game, so rows do not affect one another. A fatal failure ends the loop,
  // because later rows would run on a fixture in doubt.
  for (const RemovalRow& row : rows) {
    check(row);
    if (HasFatalFailure()) return;
  }
}

// Follows one king through two taps: the first draws it from the stock to the waste, the second
// removes it. The score stays 0 because the king was never in the pyramid.
TEST_F(PyramidRemovalTest, TheStockTopKingTappedLandsOnTheWaste) {
  SolitaireOptions::getInstance()->tapMode = 1;
  start(5, PyramidGameTest::quietDealWith({{kFirstStock, "0D"}}));
  rememberDeal();
  TCard* king = at(kFirstStock);
  // Also confirms that deal position 28 is the back of the stock, which the draws in setUpTable
  // rely on.
  ASSERT_EQ(game->leftoverCards.back(), king);
  tap(king);
  EXPECT_EQ(game->leftoverOpenCards.back(), king);
  EXPECT_TRUE(game->alignmentCards.empty());
  tap(king);  // from the waste now it goes
  EXPECT_EQ(game->alignmentCards, CardList{king});
  EXPECT_EQ(game->scorePoint, 0);
}

// Removes two neighbours from the base row, 23 at (6, 2) and 24 at (6, 3). Card 17 lay under both
// and is freed; card 16 lay under 22 and 23, and 22 is still there. In this kind a covered card is
// face down as well as untouchable, so both properties are checked before and after the drop.
TEST_F(PyramidRemovalTest, RemovalUncoversAndTurnsUpTheCardsAbove) {
  start(5, PyramidGameTest::quietDealWith({{23, "06"}, {24, "07"}}));
  rememberDeal();
  TCard* freed = at(17);  // (5,2) rests on (6,2) and (6,3)
  TCard* still = at(16);  // (5,1) rests on (6,1) and (6,2)
  EXPECT_FALSE(freed->isOpen());
  EXPECT_FALSE(freed->touchable);
  ASSERT_TRUE(drop(at(23), at(24)));
  EXPECT_EQ(game->pyramidCards.size(), 26u);
  EXPECT_TRUE(freed->isOpen());
  EXPECT_TRUE(freed->touchable);
  // One covering card is enough to keep a card closed and out of play.
  EXPECT_FALSE(still->isOpen());
  EXPECT_FALSE(still->touchable);
  EXPECT_FALSE(game->cleared);
}

}  // namespace
}  // namespace pyramid_test
