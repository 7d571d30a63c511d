// A sample of generated databases, read back from disk: every stored solution clears its deal.
#include <gtest/gtest.h>

#include <map>

#include "DealdbTestSupport.h"
#include "tools/dealdb/common/DealDatabase.h"
#include "tools/dealdb/common/Generator.h"
#include "tools/dealdb/common/Kinds.h"

namespace dealdb {
namespace {

TEST(StoredSolutions, ASampleOfEveryBuiltKindReplaysToAClear) {
  GenerateRequest request;
  for (const KindInfo& k : allKinds()) request.kinds.push_back(k.kind);
  // A small budget keeps this quick on the many-deck kinds; the long label replays far more.
  request.count = 3;
  request.seed = 77;
  request.budget = 20000;
  const GenerateResult g = generate(request, nullptr);
  ASSERT_TRUE(g.ok()) << g.error;
  testing::TempFolder temp("dealdb");
  ASSERT_EQ(writeDatabase(temp.file("s.db"), g.deals, {}), "");
  const auto rows = readDatabase(temp.file("s.db"));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 3 * request.kinds.size());
  std::map<int, int> perKind;
  for (const DatabaseRow& row : *rows) {
    EXPECT_EQ(testing::replayRow(row), "");
    ++perKind[row.kind];
  }
  for (int kind : request.kinds) EXPECT_EQ(perKind[kind], 3) << "kind " << kind;
}

TEST(StoredSolutions, ATamperedSolutionIsCaught) {
  GenerateRequest request;
  request.kinds = {5};
  request.count = 1;
  const GenerateResult g = generate(request, nullptr);
  ASSERT_TRUE(g.ok()) << g.error;
  DatabaseRow row;
  row.idx = g.deals[0].idx;
  row.kind = 5;
  row.cards = g.deals[0].cards;
  row.solution = g.deals[0].moves;
  ASSERT_EQ(testing::replayRow(row), "");
  const std::size_t lastMove = row.solution.rfind(',');
  ASSERT_NE(lastMove, std::string::npos);
  DatabaseRow cut = row;
  cut.solution.resize(lastMove);
  EXPECT_NE(testing::replayRow(cut).find("not cleared"), std::string::npos);
  // The apex swapped with a base card of another rank: every removal with either card now
  // misses the sum.
  DatabaseRow swapped = row;
  std::size_t other = 1 + 2 * 21;
  while (swapped.cards[other + 1] == swapped.cards[2]) other += 2;
  std::swap(swapped.cards[1], swapped.cards[other]);
  std::swap(swapped.cards[2], swapped.cards[other + 1]);
  EXPECT_NE(testing::replayRow(swapped).find("illegal move"), std::string::npos);
}

}  // namespace
}  // namespace dealdb
