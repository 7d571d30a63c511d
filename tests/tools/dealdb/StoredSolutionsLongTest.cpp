// Full replays: every solution stored in the packaged database, and in a larger generated
// database of every kind, clears its deal under the move checker.
#include <gtest/gtest.h>

#include <vector>

#include "DealdbTestSupport.h"
#include "dealdb/DemoPlayTable.h"
#include "tools/dealdb/common/DealDatabase.h"
#include "tools/dealdb/common/DemoTable.h"
#include "tools/dealdb/common/Generator.h"
#include "tools/dealdb/common/Kinds.h"

namespace dealdb {
namespace {

TEST(StoredSolutionsLong, EveryPackagedSolutionReplaysToAClear) {
  const auto rows = readDatabase(DEALDB_PACKAGED_DB, DEALDB_SOLUTIONS_DB);
  ASSERT_TRUE(rows) << DEALDB_PACKAGED_DB;
  ASSERT_GE(rows->size(), 2000u);
  int failed = 0;
  for (const DatabaseRow& row : *rows) {
    const std::string why = testing::replayRow(row);
    if (!why.empty() && ++failed <= 10) ADD_FAILURE() << why;
  }
  EXPECT_EQ(failed, 0);
}

// Deals per kind: as many as a few minutes on all cores allow; the many-deck draw-one kinds
// with few redeals cost the solver most per solved deal.
int scaleCount(int kind) {
  switch (kind) {
    case 113:
      return 5;
    case 117:
    case 118:
      return 40;
    case 2:
    case 3:
    case 112:
      return 100;
    default:
      return 200;
  }
}

TEST(StoredSolutionsLong, EveryKindOfTheBuildAtScale) {
  testing::TempFolder temp("dealdb");
  int failed = 0;
  for (const KindInfo& k : allKinds()) {
    GenerateRequest request;
    request.kinds = {k.kind};
    request.count = scaleCount(k.kind);
    request.seed = 2024;
    request.budget = 200000;
    const GenerateResult g = generate(request, nullptr);
    ASSERT_TRUE(g.ok()) << "kind " << k.kind << ": " << g.error;
    const std::string file = temp.file("kind" + std::to_string(k.kind) + ".db");
    ASSERT_EQ(writeDatabase(file, g.deals, {}), "");
    const auto rows = readDatabase(file);
    ASSERT_TRUE(rows);
    EXPECT_EQ(int(rows->size()), request.count) << "kind " << k.kind;
    for (const DatabaseRow& row : *rows) {
      const std::string why = testing::replayRow(row);
      if (!why.empty() && ++failed <= 10) ADD_FAILURE() << why;
    }
  }
  EXPECT_EQ(failed, 0);
}

TEST(StoredSolutionsLong, EveryDemonstrationReplaysToAClear) {
  std::vector<int> missing;
  const auto entries = makeDemoEntries({}, 1, 200000, 0, &missing);
  EXPECT_TRUE(missing.empty());
  const int built = int(allKinds().size());
  EXPECT_EQ(int(entries.size()), built);
  for (const DemoEntry& e : entries) {
    DatabaseRow row;
    row.kind = e.kind;
    row.cards = e.deal;
    row.solution = e.moves;
    EXPECT_EQ(testing::replayRow(row), "");
  }
}

// The table the build generated (with its own, smaller budget), as the game includes it.
TEST(StoredSolutionsLong, TheBuiltDemonstrationTableReplaysToAClear) {
  const int built = int(allKinds().size());
  int seen = 0;
  for (const dealdb_demo::DemoDeal& demo : dealdb_demo::kDemoDeals) {
    ++seen;
    DatabaseRow row;
    row.kind = demo.kind;
    row.cards = demo.deal;
    row.solution = demo.moves;
    EXPECT_EQ(testing::replayRow(row), "") << "kind " << demo.kind;
  }
  EXPECT_EQ(seen, built);
}

}  // namespace
}  // namespace dealdb
