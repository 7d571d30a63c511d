// The independent Freecell move checker, move by move on a hand-built table.
#include "tools/dealdb/freecell/Freecell.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "DealdbTestSupport.h"
#include "FcSolveSupport.h"

namespace dealdb::freecell {
namespace {

using testing::fcSolveBoard;

// Column c's card of row r is deal position 8 r + c. Column 0 ends 8S 7H 6S (a run of three),
// column 1 ends 9H, column 2 ends AS; columns 4 to 7 end KD KC KH QD over TC TD JC JD.
Deal table() {
  return testing::dealWith({{32, "8S"},
                            {40, "7H"},
                            {48, "6S"},
                            {49, "9H"},
                            {50, "AS"},
                            {44, "KD"},
                            {45, "KC"},
                            {46, "KH"},
                            {47, "QD"},
                            {36, "TC"},
                            {37, "TD"},
                            {38, "JC"},
                            {39, "JD"},
                            {42, "2S"}});
}

// The ace of spades up (the two follows by itself), then the tops of columns 4.. into free
// cells 0..; 2 + n moves.
std::string toCells(int n) {
  std::string s = "0-2-7-1-0-1,0-2-6-1-0-2,";
  for (int i = 0; i < n; ++i) s += "0-" + std::to_string(4 + i) + "-6-4-" + std::to_string(i) + "-1,";
  return s;
}

struct Case {
  const char* name;
  std::string moves;
  CheckResult::Verdict verdict;
  std::size_t moveIndex;
};

TEST(FreecellChecker, AppliesTheRules) {
  using V = CheckResult::Verdict;
  const Case cases[] = {
      {"ace up as the first move", "0-2-7-1-0-1", V::NotCleared, 1},
      {"no automatic move before the first move", "0-0-7-4-0-1", V::NotCleared, 1},
      {"ace left down after a move", "0-0-7-4-0-1,0-1-7-4-1-1", V::Illegal, 1},
      {"the game's automatic move listed", "0-0-7-4-0-1,0-2-7-1-0-1", V::NotCleared, 2},
      {"automatic move to the wrong foundation", "0-0-7-4-0-1,0-2-7-1-1-1", V::Illegal, 1},
      {"the two follows the ace by itself", "0-2-7-1-0-1,0-2-6-4-0-1", V::Illegal, 1},
      {"run of three onto a nine with four free cells", "0-0-5-0-1-7-3", V::NotCleared, 1},
      {"run of three with two free cells", toCells(2) + "0-0-5-0-1-7-3", V::NotCleared, 5},
      {"run of three with one free cell", toCells(3) + "0-0-5-0-1-7-3", V::Illegal, 5},
      {"run of three with no free cell", toCells(4) + "0-0-5-0-1-7-3", V::Illegal, 6},
      {"part of a run that does not fit", "0-0-6-0-1-7-2", V::Illegal, 0},
      {"cards under the top are not the top", "0-0-5-0-1-7", V::Illegal, 0},
      {"a card into a full free cell", "0-0-7-4-0-1,0-2-7-1-0-1,0-2-6-1-0-2,0-3-7-4-0-1", V::Illegal, 3},
      {"free cell card onto a column that does not take it", "0-4-6-4-0-1,4-0-1-0-5-6", V::Illegal, 1},
      {"wrong target position", "0-0-5-0-1-6-3", V::Illegal, 0},
      {"card onto a foundation that does not take it", "0-0-7-1-0-1", V::Illegal, 0},
      {"foundation cards stay up", "0-2-7-1-0-1,0-2-6-1-0-2,1-0-2-0-1-7", V::Illegal, 2},
      {"a pair form is refused", "0-0-7-0-1-7-0-1-7", V::Illegal, 0},
      {"pile number out of range", "0-8-6-4-0-1", V::Illegal, 0},
  };
  for (const Case& c : cases) {
    const auto moves = parseMoveList(c.moves);
    ASSERT_TRUE(moves) << c.name;
    const CheckResult r = check(table(), kKind, *moves);
    EXPECT_EQ(r.verdict, c.verdict) << c.name << ": " << r.reason;
    EXPECT_EQ(r.moveIndex, c.moveIndex) << c.name << ": " << r.reason;
  }
}

TEST(FreecellChecker, RefusesOtherKindsAndDecks) {
  EXPECT_EQ(check(table(), 0, {}).verdict, CheckResult::Verdict::Illegal);
  Deal two = table();
  two.decks = 2;
  EXPECT_EQ(check(two, kKind, {}).verdict, CheckResult::Verdict::Illegal);
}

TEST(FreecellChecker, BoardForFcSolveListsColumnsBottomFirst) {
  const std::string board = fcSolveBoard(table());
  const std::string first = board.substr(0, board.find('\n'));
  EXPECT_EQ(first.size(), 7u * 3 - 1);
  EXPECT_EQ(first.substr(first.size() - 5), "7H 6S");
  EXPECT_EQ(std::count(board.begin(), board.end(), '\n'), 8);
}

}  // namespace
}  // namespace dealdb::freecell
