// The Freecell solver: solutions that clear under the checker, its budget, and every deal it
// calls solvable solved by Debian's fc-solve too.
#include "tools/dealdb/freecell/Freecell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "DealdbTestSupport.h"
#include "FcSolveSupport.h"
#include "tools/dealdb/common/Shuffle.h"

namespace dealdb::freecell {
namespace {

// Runs the Freecell solver on seeded and numbered deals and lets other judges confirm its answers:
// the checker replays the moves, and fc-solve gives its own verdict on the deal. A serial goes
// through dealSeed and shuffledDeal to a deal, solve returns a status with moves and a node count,
// and the moves go to check with the same deal and kind. Loops that skip deals not marked Solved
// count the rest and demand a minimum, since a solver that solved nothing would otherwise pass.
TEST(FreecellSolver, EverySolutionClearsUnderTheChecker) {
  int solved = 0;
  for (std::uint64_t serial = 0; serial < 20; ++serial) {
    const Deal deal = shuffledDeal(1, dealSeed(9, kKind, serial));
    const SolveResult r = solve(deal, kKind, 200000);
    if (r.status != SolveResult::Status::Solved) continue;
    ++solved;
    const CheckResult c = check(deal, kKind, r.moves);
    EXPECT_TRUE(c.cleared()) << "serial " << serial << ": " << c.reason << " at " << c.moveIndex;
  }
  EXPECT_GE(solved, 15);
}

TEST(FreecellSolver, StopsAtItsNodeBudget) {
  const Deal deal = shuffledDeal(1, dealSeed(9, kKind, 0));
  const SolveResult r = solve(deal, kKind, 3);
  EXPECT_EQ(r.status, SolveResult::Status::OverBudget);
  EXPECT_TRUE(r.moves.empty());
  // The count may pass the budget by one: with a budget of 3, 4 nodes are still accepted.
  EXPECT_LE(r.nodes, 4u);
}

TEST(FreecellSolver, SameDealSameSolution) {
  const Deal deal = shuffledDeal(1, dealSeed(9, kKind, 1));
  EXPECT_EQ(formatMoveList(solve(deal, kKind, 200000).moves),
            formatMoveList(solve(deal, kKind, 200000).moves));
}

TEST(FreecellSolver, AnswersNothingForOtherKindsAndDecks) {
  const Deal deal = shuffledDeal(1, dealSeed(9, kKind, 0));
  // One deck under kind 0, then two decks under the right kind: both answer Unsolvable, so that
  // status also covers deals the solver does not take on.
  EXPECT_EQ(solve(deal, 0, 200000).status, SolveResult::Status::Unsolvable);
  EXPECT_EQ(solve(shuffledDeal(2, 1), kKind, 200000).status, SolveResult::Status::Unsolvable);
}

TEST(FreecellSolver, NumberedDealsAreTheOnesFreecellProgramsShare) {
  // Columns bottom first, as Debian's make-microsoft-freecell-board prints them.
  const struct {
    int number;
    const char* board;
  } cases[] = {
      {1,
       "JD KD 2S 4C 3S 6D 6S\n2D KC KS 5C TD 8S 9C\n9H 9S 9D TS 4S 8D 2H\nJC 5S QD QH TH QS 6H\n"
       "5D AD JS 4H 8H 6C\n7H QC AS AC 2C 3D\n7C KH AH 4D JH 8C\n5H 3H 3C 7S 7D TC\n"},
      {11982,
       "AH 3D KD JC 6C JD KC\nAS 3H 6H 5D 2C 7D 8D\n4H QS 5S 5C TH 8H 2S\nAC QC 4D 8C QH 9C 3S\n"
       "2D 8S 9H 9D 6D 2H\n6S 7H JH TD TC QD\nTS AD 9S KH 4S 4C\nJS KS 3C 7C 7S 5H\n"},
      {32000,
       "QD 3S 8C JH 3D 6H TC\n8D JD 9H 7D 7S 8H 2S\nQS 7C 5S 6S 2H TS 3H\n4H 9D 4C 9C AD 6C AH\n"
       "2C KD 5H 3C AS 4D\nJC 5C AC 9S JS QC\n2D 5D KS TD KH KC\nTH 6D 7H QH 8S 4S\n"},
  };
  // The comparison is exact text, so a board needs its eight lines with their closing newlines:
  // four columns of 7 cards and four of 6, 28 + 24 = 52.
  for (const auto& c : cases) EXPECT_EQ(testing::fcSolveBoard(numberedDeal(c.number)), c.board) << c.number;
}

TEST(FreecellSolver, NumberedDealsSolveShortAndClear) {
  // Deal 11982 is the one numbered deal no Freecell program wins.
  for (int number = 1; number <= 40; ++number) {
    const Deal deal = numberedDeal(number);
    const SolveResult r = solve(deal, kKind, 200000);
    ASSERT_EQ(r.status, SolveResult::Status::Solved) << number;
    const CheckResult c = check(deal, kKind, r.moves);
    EXPECT_TRUE(c.cleared()) << number << ": " << c.reason << " at " << c.moveIndex;
    // 52 foundation moves and a short line of play: nothing near the wandering lists of old.
    EXPECT_LT(r.moves.size(), 150u) << number;
  }
}

TEST(FreecellSolver, ASampleOfSolvedDealsIsSolvedByFcSolve) {
  testing::TempFolder temp("dealdb");
  int compared = 0;
  for (std::uint64_t serial = 0; serial < 12; ++serial) {
    const Deal deal = shuffledDeal(1, dealSeed(11, kKind, serial));
    // Only Solved answers go to fc-solve; Unsolvable and OverBudget ones are neither compared nor
    // counted.
    if (solve(deal, kKind, 200000).status != SolveResult::Status::Solved) continue;
    ++compared;
    EXPECT_EQ(testing::fcSolveVerdict(deal, temp), testing::FcSolveVerdict::Solvable) << "serial " << serial;
  }
  EXPECT_GE(compared, 8);
}

}  // namespace
}  // namespace dealdb::freecell
