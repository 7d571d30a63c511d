// The Freecell solver: solutions that clear under the checker, its budget, and every deal it
// calls solvable solved by Debian's fc-solve too.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "DealdbTestSupport.h"
#include "FcSolveSupport.h"
#include "tools/dealdb/common/Shuffle.h"
#include "tools/dealdb/freecell/Freecell.h"

namespace dealdb::freecell {
namespace {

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
  EXPECT_LE(r.nodes, 4u);
}

TEST(FreecellSolver, SameDealSameSolution) {
  const Deal deal = shuffledDeal(1, dealSeed(9, kKind, 1));
  EXPECT_EQ(formatMoveList(solve(deal, kKind, 200000).moves), formatMoveList(solve(deal, kKind, 200000).moves));
}

TEST(FreecellSolver, AnswersNothingForOtherKindsAndDecks) {
  const Deal deal = shuffledDeal(1, dealSeed(9, kKind, 0));
  EXPECT_EQ(solve(deal, 0, 200000).status, SolveResult::Status::Unsolvable);
  EXPECT_EQ(solve(shuffledDeal(2, 1), kKind, 200000).status, SolveResult::Status::Unsolvable);
}

TEST(FreecellSolver, ASampleOfSolvedDealsIsSolvedByFcSolve) {
  testing::TempFolder temp("dealdb");
  int compared = 0;
  for (std::uint64_t serial = 0; serial < 12; ++serial) {
    const Deal deal = shuffledDeal(1, dealSeed(11, kKind, serial));
    if (solve(deal, kKind, 200000).status != SolveResult::Status::Solved) continue;
    ++compared;
    EXPECT_EQ(testing::fcSolveVerdict(deal, temp), testing::FcSolveVerdict::Solvable) << "serial " << serial;
  }
  EXPECT_GE(compared, 8);
}

}  // namespace
}  // namespace dealdb::freecell
