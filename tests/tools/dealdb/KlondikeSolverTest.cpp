// The Klondike solver: the deals its search once called lost, and what "unsolvable" means.
#include "tools/dealdb/klondike/Klondike.h"

#include <gtest/gtest.h>

#include "tools/dealdb/common/Shuffle.h"
#include "tools/dealdb/klondike/KlondikeExact.h"

namespace dealdb::klondike {
namespace {

using Status = SolveResult::Status;

Deal streamDeal(int kind, std::uint64_t serial) {
  return shuffledDeal(shapeOf(kind)->decks, dealSeed(1, kind, serial));
}

// Found by the exhaustive search (about 29 million positions): the winning line takes foundation
// cards back and taps the stock while the game keeps them down, so that the cards it would send
// up by itself stay in the talon.
constexpr const char* kSerial719Win =
    "0-3-4-0-6-7,2-0-24-3-0-0,0-4-5-0-2-3,2-0-23-3-0-1,3-0-1-0-3-3,2-0-22-3-0-1,"
    "2-0-21-3-0-2,2-0-20-3-0-3,2-0-19-3-0-4,2-0-18-3-0-5,3-0-5-1-0-1,2-0-17-3-0-5,"
    "2-0-16-3-0-6,2-0-15-3-0-7,3-0-7-1-1-1,0-2-4-1-1-2,3-0-6-0-1-2,2-0-14-3-0-6,"
    "2-0-13-3-0-7,2-0-12-3-0-8,3-0-8-0-3-4,2-0-11-3-0-8,2-0-10-3-0-9,2-0-9-3-0-10,"
    "2-0-8-3-0-11,2-0-7-3-0-12,2-0-6-3-0-13,2-0-5-3-0-14,2-0-4-3-0-15,2-0-3-3-0-16,"
    "2-0-2-3-0-17,3-0-17-1-0-2,2-0-1-3-0-17,3-0-17-2-0-1-18,2-0-18-3-0-0,2-0-17-3-0-1,"
    "2-0-16-3-0-2,2-0-15-3-0-3,2-0-14-3-0-4,2-0-13-3-0-5,2-0-12-3-0-6,2-0-11-3-0-7,"
    "2-0-10-3-0-8,2-0-9-3-0-9,2-0-8-3-0-10,2-0-7-3-0-11,2-0-6-3-0-12,2-0-5-3-0-13,"
    "2-0-4-3-0-14,3-0-14-1-0-3,0-6-8-1-0-4,0-4-4-1-0-5,0-4-3-1-2-1,0-4-2-1-2-2,0-4-1-1-1-3,"
    "2-0-3-3-0-14,2-0-2-3-0-15,2-0-1-3-0-16,3-0-16-2-0-1-17,2-0-17-3-0-0,3-0-0-1-0-6,"
    "2-0-16-3-0-0,3-0-0-1-2-3,2-0-15-3-0-0,2-0-14-3-0-1,2-0-13-3-0-2,2-0-12-3-0-3,"
    "3-0-3-1-0-7,0-0-1-1-0-8,0-1-3-1-0-9,2-0-11-3-0-3,2-0-10-3-0-4,2-0-9-3-0-5,2-0-8-3-0-6,"
    "2-0-7-3-0-7,1-0-9-0-1-2,2-0-6-3-0-8,2-0-5-3-0-9,0-1-3-1-0-9,2-0-4-3-0-10,2-0-3-3-0-11,"
    "2-0-2-3-0-12,3-0-12-1-2-4,0-6-7-1-2-5,0-6-6-0-3-5,0-6-5-0-0-0,2-0-1-3-0-12,"
    "3-0-12-2-0-1-13,2-0-13-3-0-0,2-0-12-3-0-1,3-0-1-1-2-6,2-0-11-3-0-1,2-0-10-3-0-2,"
    "3-0-2-0-3-6,2-0-9-3-0-2,3-0-2-0-0-1,2-0-8-3-0-2,2-0-7-3-0-3,2-0-6-3-0-4,1-0-9-0-1-2,"
    "0-6-4-0-1-3,0-6-3-1-2-7,0-6-2-1-3-1,0-5-6-0-6-1,0-5-5-0-3-7,3-0-4-0-3-8,2-0-5-3-0-4,"
    "2-0-4-3-0-5,2-0-3-3-0-6,3-0-6-0-1-4,2-0-2-3-0-6,2-0-1-3-0-7,3-0-7-1-2-8,0-5-4-1-2-9,"
    "3-0-6-2-0-1-7,2-0-7-3-0-0,3-0-0-1-3-2,2-0-6-3-0-0,0-2-3-1-3-3,0-3-9-1-3-4,"
    "0-1-3-0-6-2-3,0-1-2-1-2-10,0-1-1-1-1-4,0-2-2-1-2-11,0-3-8-1-1-5,0-2-1-1-1-6,"
    "0-5-3-0-1-0,0-5-2-0-0-2,0-6-4-0-5-1-2,0-6-3-1-0-9,2-0-5-3-0-1,2-0-4-3-0-2,2-0-3-3-0-3,"
    "3-0-3-1-0-10,0-0-3-1-0-11,2-0-2-3-0-3,3-0-3-1-2-12,2-0-1-3-0-3,3-0-3-1-3-5,"
    "0-3-7-1-3-6,0-3-6-1-1-7,0-5-3-1-3-7,0-3-5-1-3-8,0-5-2-1-1-8,0-3-4-1-1-9,0-5-1-1-3-9,"
    "0-3-3-1-3-10,0-6-2-1-1-10,0-6-1-1-3-11,3-0-2-1-1-11,0-0-2-1-1-12,0-3-2-1-1-13,"
    "0-3-1-1-2-13,3-0-1-1-3-12,0-0-1-1-3-13,3-0-0-1-0-12,0-1-1-1-0-13";

TEST(KlondikeSolver, TheDealsOnceCalledLostAreWonUnderTheGamesRules) {
  // Kind 0, the 658th and 720th deals of the seed-1 stream. Each winning list replays to a clear
  // through the checker, which makes every automatic move the game makes.
  const Deal d657 = streamDeal(0, 657);
  const SolveResult r657 = solve(d657, 0, 200000);
  ASSERT_EQ(r657.status, Status::Solved);
  EXPECT_TRUE(check(d657, 0, r657.moves).cleared());

  const Deal d719 = streamDeal(0, 719);
  EXPECT_EQ(formatDealString(d719),
            "N28341A361B031D3D0A243312112532092B2D19353A0B0117380D371526391302162C21272931063C080C3B042A1C072"
            "305142218");
  const auto win = parseMoveList(kSerial719Win);
  ASSERT_TRUE(win);
  const CheckResult c = check(d719, 0, *win);
  EXPECT_TRUE(c.cleared()) << c.reason << " at " << c.moveIndex;
  // Too deep for the fast search within the budget, but never called lost.
  EXPECT_NE(solve(d719, 0, 100000).status, Status::Unsolvable);
}

TEST(KlondikeSolver, TheExhaustiveSearchFindsAWinTheOldSearchMissed) {
  const Deal deal = streamDeal(0, 657);
  const auto shape = *shapeOf(0);
  const SolveResult r = detail::solveExactly(detail::dealTable(deal, shape), detail::rulesOf(shape), 2000000);
  ASSERT_EQ(r.status, Status::Solved);
  EXPECT_TRUE(check(deal, 0, r.moves).cleared());
}

TEST(KlondikeSolver, UnsolvableOnlyOnceEveryPositionWasTried) {
  // Kind 112 (two redeals), serial 54: lost, as the exhaustive search shows within the budget.
  const Deal deal = streamDeal(112, 54);
  const SolveResult full = solve(deal, 112, 200000);
  EXPECT_EQ(full.status, Status::Unsolvable);
  const auto shape = *shapeOf(112);
  EXPECT_EQ(detail::solveExactly(detail::dealTable(deal, shape), detail::rulesOf(shape), 200000).status,
            Status::Unsolvable);
  // With too small a budget for the exhaustive search the answer is "over budget".
  const SolveResult cut = solve(deal, 112, full.nodes / 2);
  EXPECT_EQ(cut.status, Status::OverBudget);
  EXPECT_TRUE(cut.moves.empty());
}

TEST(KlondikeSolver, EverySolutionClearsUnderTheChecker) {
  for (int kind : {0, 1, 2, 112, 118}) {
    int solved = 0;
    for (std::uint64_t serial = 0; serial < 12; ++serial) {
      const Deal deal = streamDeal(kind, serial);
      const SolveResult r = solve(deal, kind, 20000);
      if (r.status != Status::Solved) continue;
      ++solved;
      const CheckResult c = check(deal, kind, r.moves);
      EXPECT_TRUE(c.cleared()) << "kind " << kind << " serial " << serial << ": " << c.reason << " at "
                               << c.moveIndex;
    }
    EXPECT_GT(solved, 0) << "kind " << kind;
  }
}

}  // namespace
}  // namespace dealdb::klondike
