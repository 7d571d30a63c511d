// The independent Pyramid move checker, move by move on a hand-built table.
#include "tools/dealdb/pyramid/Pyramid.h"

#include <gtest/gtest.h>

#include "DealdbTestSupport.h"

namespace dealdb::pyramid {
namespace {

// Base row (positions 21..27): 6H 7H KS QC AH JS 5D; stock, first drawn first: AD QD 2C.
// Position 15 (row 5, column 0), KH, is covered by 21 and 22.
Deal table() {
  // The ranks are chosen for the pairs the cases play at sum 13: 6H with 7H, AD with QC, QD with
  // AH, 2C with JS, and AD with QD inside the waste. Positions from 28 on are the stock, 52 - 28 =
  // 24 cards, so position 28 is the card a move calls stock place 24.
  return testing::dealWith({{15, "KH"},
                            {21, "6H"},
                            {22, "7H"},
                            {23, "KS"},
                            {24, "QC"},
                            {25, "AH"},
                            {26, "JS"},
                            {27, "5D"},
                            {28, "AD"},
                            {29, "QD"},
                            {30, "2C"}});
}

// Writes n draws from a full stock onto an empty waste: stock places count down from 24 while
// waste places count up from 0, so draws(2) is "2-0-24-3-0-0,2-0-23-3-0-1". It holds for n up to
// 24. There is no closing comma, so callers put one before the next move.
std::string draws(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ",";
    s += "2-0-" + std::to_string(24 - i) + "-3-0-" + std::to_string(i);
  }
  return s;
}

struct Case {
  const char* name;
  int kind;
  std::string moves;
  CheckResult::Verdict verdict;
  // For an illegal list this is the refused move, counted from 0; for a legal one that leaves
  // cards over it is the number of moves in the list.
  std::size_t moveIndex;
};

TEST(PyramidChecker, AppliesTheRulesOfEachKind) {
  using V = CheckResult::Verdict;
  // These draws take indexes 0 to 23, so whatever follows is move 24. In the case with three
  // redeals, 24 + 1 + 24 + 1 + 24 puts the refused one at 74.
  const std::string twentyFour = draws(24);
  // None of the lists clears the table, so NotCleared stands for "each move was accepted". Rules
  // that differ by kind are shown by the same moves under two kinds, such as the lone king under 5
  // and 7 or the waste pair under 116 and 6.
  const Case cases[] = {
      {"pair of uncovered base cards", 5, "0-0-21-0-0-22-1-0-0", V::NotCleared, 1},
      {"pair with a covered card", 5, "0-0-15-0-0-21-1-0-0", V::Illegal, 0},
      {"card uncovered once both children left", 5, "0-0-21-0-0-22-1-0-0,0-0-15-1-0-2", V::NotCleared, 2},
      {"pair that misses the sum", 5, "0-0-21-0-0-23-1-0-0", V::Illegal, 0},
      {"a king alone at sum 13", 5, "0-0-23-1-0-0", V::NotCleared, 1},
      {"a king alone at sum 14", 7, "0-0-23-1-0-0", V::Illegal, 0},
      {"six and seven at sum 14", 7, "0-0-22-0-0-21-1-0-0", V::Illegal, 0},
      {"a card paired with itself", 5, "0-0-23-0-0-23-1-0-0", V::Illegal, 0},
      {"discard position must follow the pile", 5, "0-0-23-1-0-1", V::Illegal, 0},
      {"draw takes the top stock card", 5, "2-0-24-3-0-0", V::NotCleared, 1},
      {"draw of a card below the top", 5, "2-0-23-3-0-0", V::Illegal, 0},
      {"draw onto a wrong waste position", 5, "2-0-24-3-0-1", V::Illegal, 0},
      {"waste top pairs with a base card", 5, "2-0-24-3-0-0,0-0-24-3-0-0-1-0-0", V::NotCleared, 2},
      {"card under the waste top does not play", 5, draws(2) + ",3-0-0-0-0-24-1-0-0", V::Illegal, 2},
      {"two waste cards pair in kind 116", 116, draws(2) + ",3-0-1-3-0-0-1-0-0", V::NotCleared, 3},
      {"two waste cards do not pair in kind 6", 6, draws(2) + ",3-0-1-3-0-0-1-0-0", V::Illegal, 2},
      {"after the fresh card leaves only the top plays", 116,
       draws(3) + ",3-0-2-0-0-26-1-0-0,3-0-0-0-0-24-1-0-2", V::Illegal, 4},
      {"the top card still plays then", 116, draws(3) + ",3-0-2-0-0-26-1-0-0,3-0-1-0-0-25-1-0-2",
       V::NotCleared, 5},
      {"redeal while the stock holds cards", 5, draws(1) + ",3-0-0-2-0-1", V::Illegal, 1},
      {"redeal of the whole waste", 5, twentyFour + ",3-0-23-2-0-1-24", V::NotCleared, 25},
      {"redeal of part of the waste", 5, twentyFour + ",3-0-22-2-0-1-23", V::Illegal, 24},
      {"two redeals then none", 5,
       twentyFour + ",3-0-23-2-0-1-24," + twentyFour + ",3-0-23-2-0-1-24," + twentyFour + ",3-0-23-2-0-1-24",
       V::Illegal, 74},
      {"draw from an empty stock", 5, twentyFour + ",2-0-0-3-0-24", V::Illegal, 24},
      {"a Klondike move", 5, "0-1-2-0-3-4", V::Illegal, 0},
  };
  const Deal deal = table();
  for (const Case& c : cases) {
    const auto moves = parseMoveList(c.moves);
    // A mistyped list stops the test here instead of passing for a move the checker refused.
    ASSERT_TRUE(moves) << c.name;
    const CheckResult r = check(deal, c.kind, *moves);
    EXPECT_EQ(r.verdict, c.verdict) << c.name << ": " << describe(r.verdict) << " " << r.reason;
    // The verdict alone would also accept a refusal at the wrong move, for instance in the draws
    // that lead up to the one being tested.
    EXPECT_EQ(r.moveIndex, c.moveIndex) << c.name << ": " << r.reason;
  }
}

TEST(PyramidChecker, RedealPutsTheFirstDrawnCardBackOnTop) {
  // After a full pass and a redeal, the next draw shows the first stock card (AD) again, which
  // pairs with QC; had the waste gone back the other way, the top would be the last card.
  const auto moves = parseMoveList(draws(24) + ",3-0-23-2-0-1-24,2-0-24-3-0-0,3-0-0-0-0-24-1-0-0");
  ASSERT_TRUE(moves);
  const CheckResult r = check(table(), 5, *moves);
  EXPECT_EQ(r.verdict, CheckResult::Verdict::NotCleared) << r.reason;
  // 24 draws, the redeal, one more draw and the pair make 27 moves, and all must be accepted.
  EXPECT_EQ(r.moveIndex, moves->size());
}

TEST(PyramidChecker, RefusesOtherKindsAndDecks) {
  // With no moves to refuse, Illegal can only come from the kind itself.
  EXPECT_EQ(check(table(), 0, {}).verdict, CheckResult::Verdict::Illegal);
  Deal two = table();
  two.cards.insert(two.cards.end(), two.cards.begin(), two.cards.end());
  two.decks = 2;
  EXPECT_EQ(check(two, 5, {}).verdict, CheckResult::Verdict::Illegal);
}

}  // namespace
}  // namespace dealdb::pyramid
