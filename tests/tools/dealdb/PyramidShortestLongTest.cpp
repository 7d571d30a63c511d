// The Pyramid solver's answers against shortest solutions, on a sample of seeded deals.
#include "tools/dealdb/pyramid/Pyramid.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tools/dealdb/common/Shuffle.h"

namespace dealdb::pyramid {
namespace {

// Runs the fast solver on 100 seeded deals each of kinds 5 and 6, then the shortest search on
// those it solves, and sums both move counts. Each shortest answer must clear under the checker
// and be no longer than the fast one. The summed ratio per kind may reach 1.2.
TEST(PyramidShortestLong, AnswersStayWithinATenthOrTwoOfTheShortest) {
  for (int kind : {5, 6}) {
    std::size_t ours = 0, shortest = 0;
    int compared = 0;
    for (std::uint64_t serial = 0; serial < 100; ++serial) {
      const Deal deal = shuffledDeal(1, dealSeed(1, kind, serial));
      const SolveResult fast = solve(deal, kind, 200000);
      if (fast.status != SolveResult::Status::Solved) continue;
      const SolveResult best = solveShortest(deal, kind, 5000000);
      if (best.status != SolveResult::Status::Solved) continue;
      ++compared;
      EXPECT_TRUE(check(deal, kind, best.moves).cleared()) << "kind " << kind << " serial " << serial;
      EXPECT_LE(best.moves.size(), fast.moves.size()) << "kind " << kind << " serial " << serial;
      ours += fast.moves.size();
      shortest += best.moves.size();
    }
    // Deals that either search leaves unsolved were skipped, so at least 51 must remain. A failed
    // ASSERT also returns before the divisions below could meet a zero.
    ASSERT_GT(compared, 50) << "kind " << kind;
    const double ratio = double(ours) / double(shortest);
    std::printf("kind %d: %d deals, %.1f moves against %.1f shortest, ratio %.3f\n", kind, compared,
                double(ours) / compared, double(shortest) / compared, ratio);
    EXPECT_LE(ratio, 1.2) << "kind " << kind;
  }
}

}  // namespace
}  // namespace dealdb::pyramid
