// Every Freecell deal of a full-size generated run that we call solvable, fc-solve solves too.
#include "tools/dealdb/freecell/Freecell.h"

#include <gtest/gtest.h>

#include "DealdbTestSupport.h"
#include "FcSolveSupport.h"
#include "tools/dealdb/common/Generator.h"

namespace dealdb {
namespace {

// Generates 300 deals from a fixed seed and gives each stored card string, parsed back, to
// fc-solve as a second opinion. A program that could not be run ends the test at once, because it
// says nothing about the deal.
TEST(FreecellLong, EveryStoredDealIsSolvedByFcSolve) {
  GenerateRequest request;
  request.kinds = {freecell::kKind};
  request.count = 300;
  request.seed = 2024;
  request.budget = 200000;
  const GenerateResult g = generate(request, nullptr);
  ASSERT_TRUE(g.ok()) << g.error;
  ASSERT_EQ(g.deals.size(), 300u);
  testing::TempFolder temp("dealdb");
  int failed = 0;
  for (const StoredDeal& d : g.deals) {
    const ParsedDeal deal = parseDealString(d.cards, 1);
    ASSERT_TRUE(deal.deal);
    const auto verdict = testing::fcSolveVerdict(*deal.deal, temp);
    ASSERT_NE(verdict, testing::FcSolveVerdict::NotRun) << "fc-solve could not be run";
    // The count rises for each unsolved deal, but only the first ten are printed.
    if (verdict != testing::FcSolveVerdict::Solvable && ++failed <= 10)
      ADD_FAILURE() << "idx " << d.idx << ": " << d.cards;
  }
  EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace dealdb
