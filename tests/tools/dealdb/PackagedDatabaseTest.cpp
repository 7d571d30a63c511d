// The packaged database this build made: the rows the game relies on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DealdbTestSupport.h"
#include "tools/dealdb/common/DealDatabase.h"
#include "tools/dealdb/common/Generator.h"

namespace dealdb {
namespace {

// Inspects the finished database at DEALDB_PACKAGED_DB together with the solutions kept in
// DEALDB_SOLUTIONS_DB. Nothing is generated here, so both must exist before the tests run. Two
// tests read the joined rows through readDatabase, one to check numbering, kinds and counts, the
// other to replay a sample; the third asks SQLite directly which tables the packaged file has.
TEST(PackagedDatabase, HoldsAThousandFreshDealsOfEachOfferedKind) {
  ASSERT_TRUE(std::filesystem::exists(DEALDB_PACKAGED_DB)) << DEALDB_PACKAGED_DB;
  EXPECT_EQ(std::filesystem::path(DEALDB_PACKAGED_DB).filename(), "solitaire.db");
  EXPECT_EQ(std::filesystem::path(DEALDB_PACKAGED_DB).parent_path().filename(), "Published");
  const auto rows = readDatabase(DEALDB_PACKAGED_DB, DEALDB_SOLUTIONS_DB);
  ASSERT_TRUE(rows);
  std::map<int, int> listed;
  std::set<std::int64_t> cardsIds;
  std::set<std::string> deals;
  std::int64_t lastIdx = 0;
  for (const DatabaseRow& r : *rows) {
    // Strictly greater, starting from 0, proves at once that idx is positive, sorted and never
    // repeated.
    EXPECT_GT(r.idx, lastIdx);
    lastIdx = r.idx;
    EXPECT_EQ(r.played, 0);
    EXPECT_FALSE(r.cleared);
    EXPECT_EQ(r.highscore, 0);
    EXPECT_EQ(r.moves, 0);
    EXPECT_NE(r.cardsId, kSpecialCardsId);
    EXPECT_TRUE(cardsIds.insert(r.cardsId).second) << "cards_id " << r.cardsId;
    EXPECT_FALSE(r.solution.empty()) << r.idx;
    if (r.type == kListedType) {
      ++listed[r.kind];
      // The kind is part of the key, so the same cards may appear under two kinds but not twice
      // under one.
      EXPECT_TRUE(deals.insert(std::to_string(r.kind) + r.cards).second) << "deal repeated at " << r.idx;
    }
  }
  EXPECT_EQ(listed[5], 1000);
  EXPECT_EQ(listed[6], 1000);
  // The lookups above would insert a missing 5 or 6, so a size of 2 means that no other kind is
  // listed.
  EXPECT_EQ(listed.size(), 2u);
  std::map<std::int64_t, const DatabaseRow*> byIdx;
  for (const DatabaseRow& r : *rows) byIdx[r.idx] = &r;
  for (const StageRow& s : stageRows()) {
    ASSERT_TRUE(byIdx.count(s.idx)) << "stage " << s.stage;
    EXPECT_EQ(byIdx[s.idx]->kind, s.kind) << "stage " << s.stage;
    EXPECT_EQ(byIdx[s.idx]->type, kStageType) << "stage " << s.stage;
  }
  // 2 x 1000 listed rows and 100 stage rows; a row of some further type would break the sum.
  EXPECT_EQ(rows->size(), 2100u);
}

// Only what the app reads is copied to the device; the solutions are the service's.
TEST(PackagedDatabase, HoldsOnlyTheAppsTablesAndItsSolutionsLieBeside) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(DEALDB_PACKAGED_DB, &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st,
                     nullptr);
  std::vector<std::string> tables;
  // SQLite's text pointer is good only until the next step or finalize, so each name is copied
  // into a string at once.
  while (sqlite3_step(st) == SQLITE_ROW)
    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  // The statement goes first: sqlite3_close refuses to close a connection that still has one open.
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(tables, (std::vector<std::string>{"cleared_counts", "winning_data"}));
  EXPECT_LT(std::filesystem::file_size(DEALDB_PACKAGED_DB), std::filesystem::file_size(DEALDB_SOLUTIONS_DB));
}

TEST(PackagedDatabase, ASampleOfItsSolutionsReplaysToAClear) {
  const auto rows = readDatabase(DEALDB_PACKAGED_DB, DEALDB_SOLUTIONS_DB);
  ASSERT_TRUE(rows);
  // With 2100 rows, a stride of 97 replays 22 of them, from index 0 to 2037, spread over the whole
  // table.
  for (std::size_t i = 0; i < rows->size(); i += 97) EXPECT_EQ(testing::replayRow((*rows)[i]), "");
}

}  // namespace
}  // namespace dealdb
