// The Pyramid solver: its solutions clear under the independent checker, and its verdicts.
#include "tools/dealdb/pyramid/Pyramid.h"

#include <gtest/gtest.h>

#include "DealdbTestSupport.h"
#include "tools/dealdb/common/Shuffle.h"

namespace dealdb::pyramid {
namespace {

using Status = SolveResult::Status;

TEST(PyramidSolver, EverySolutionClearsUnderTheChecker) {
  for (int kind : {5, 6, 7, 8, 116}) {
    int solved = 0;
    for (std::uint64_t serial = 0; serial < 40; ++serial) {
      const Deal deal = shuffledDeal(1, dealSeed(11, kind, serial));
      const SolveResult r = solve(deal, kind, 2000000);
      if (r.status != Status::Solved) {
        EXPECT_TRUE(r.moves.empty());
        continue;
      }
      ++solved;
      const CheckResult c = check(deal, kind, r.moves);
      EXPECT_TRUE(c.cleared()) << "kind " << kind << " serial " << serial << ": move " << c.moveIndex << " "
                               << c.reason << "\n"
                               << formatMoveList(r.moves);
      // The list ends with the clearing removal, as the replay clears when the list runs out.
      EXPECT_EQ(r.moves.back().toType, pile::Discard);
    }
    EXPECT_GT(solved, 10) << "kind " << kind;
  }
}

TEST(PyramidSolver, ACardWhosePartnersAllLieBelowItIsADeadStart) {
  // The apex lies above every other pyramid card, so with all four eights in the pyramid the
  // five at the apex can never pair.
  const Deal dead = testing::dealWith({{0, "5H"}, {3, "8S"}, {10, "8H"}, {20, "8C"}, {27, "8D"}});
  const SolveResult r = solve(dead, 5, 1000000);
  EXPECT_EQ(r.status, Status::Unsolvable);
  EXPECT_EQ(r.nodes, 1u);
  // With one eight in the stock the same start is searched, not refused at once.
  const Deal open = testing::dealWith({{0, "5H"}, {3, "8S"}, {10, "8H"}, {20, "8C"}, {40, "8D"}});
  EXPECT_GT(solve(open, 5, 1000000).nodes, 1u);
}

TEST(PyramidSolver, StopsAtItsNodeBudget) {
  const Deal deal = shuffledDeal(1, 2);  // solved after a few thousand nodes
  const SolveResult full = solve(deal, 6, 1000000);
  ASSERT_EQ(full.status, Status::Solved);
  ASSERT_GT(full.nodes, 1000u);
  const SolveResult cut = solve(deal, 6, 100);
  EXPECT_EQ(cut.status, Status::OverBudget);
  EXPECT_TRUE(cut.moves.empty());
  // The short search and the deciding search each stop at the budget.
  EXPECT_LE(cut.nodes, 2 * 101u);
}

TEST(PyramidSolver, TheSecondWasteCardWinsDealsTheOtherKindsLose) {
  const Deal deal = shuffledDeal(1, 4);
  const SolveResult veryOpen = solve(deal, 116, 5000000);
  ASSERT_EQ(veryOpen.status, Status::Solved);
  EXPECT_TRUE(check(deal, 116, veryOpen.moves).cleared());
  EXPECT_EQ(solve(deal, 6, 5000000).status, Status::Unsolvable);
  EXPECT_EQ(check(deal, 6, veryOpen.moves).verdict, CheckResult::Verdict::Illegal);
}

TEST(PyramidSolver, SumThirteenSolutionsDoNotPlayAtFourteen) {
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    const Deal deal = shuffledDeal(1, seed);
    const SolveResult r = solve(deal, 5, 1000000);
    if (r.status != Status::Solved) continue;
    EXPECT_EQ(check(deal, 7, r.moves).verdict, CheckResult::Verdict::Illegal) << "seed " << seed;
  }
}

TEST(PyramidSolver, FaceDownKindsSolveLikeTheirOpenTwins) {
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    const Deal deal = shuffledDeal(1, seed);
    EXPECT_EQ(solve(deal, 5, 5000000).status, solve(deal, 6, 5000000).status) << "seed " << seed;
    EXPECT_EQ(solve(deal, 7, 5000000).status, solve(deal, 8, 5000000).status) << "seed " << seed;
  }
}

TEST(PyramidSolver, TheShortestSearchIsNeverBeatenAndClears) {
  for (std::uint64_t serial = 0; serial < 12; ++serial) {
    const Deal deal = shuffledDeal(1, dealSeed(1, 6, serial));
    const SolveResult fast = solve(deal, 6, 200000);
    const SolveResult best = solveShortest(deal, 6, 2000000);
    // A deal searched to the end without a clear has no shortest solution either.
    if (fast.status == Status::Unsolvable) {
      EXPECT_NE(best.status, Status::Solved) << "serial " << serial;
    }
    if (best.status != Status::Solved || fast.status != Status::Solved) continue;
    EXPECT_TRUE(check(deal, 6, best.moves).cleared()) << "serial " << serial;
    EXPECT_LE(best.moves.size(), fast.moves.size()) << "serial " << serial;
  }
}

TEST(PyramidSolver, SameDealSameSolution) {
  const Deal deal = shuffledDeal(1, 9);
  EXPECT_EQ(solve(deal, 5, 1000000).moves, solve(deal, 5, 1000000).moves);
}

TEST(PyramidSolver, AnswersNothingForOtherKindsAndDecks) {
  const Deal deal = shuffledDeal(1, 2);
  for (int kind : {0, 4, 9, 117}) {
    const SolveResult r = solve(deal, kind, 1000);
    EXPECT_EQ(r.status, Status::Unsolvable) << kind;
    EXPECT_TRUE(r.moves.empty());
  }
  EXPECT_EQ(solve(shuffledDeal(2, 2), 5, 1000).status, Status::Unsolvable);
}

}  // namespace
}  // namespace dealdb::pyramid
