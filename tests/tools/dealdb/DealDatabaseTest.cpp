// The SQLite writer: the game's schema and row values, and that a failed write leaves no trace.
#include "tools/dealdb/common/DealDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "DealdbTestSupport.h"
#include "tools/dealdb/common/Shuffle.h"

namespace dealdb {
namespace {

namespace fs = std::filesystem;

// Writes small sets of made-up deals and checks the files both through readDatabase and with raw
// SQL, so that a mistake shared by writer and reader still shows. rows gives the same deals for
// the same n, with idx 1 to n, and the write functions answer an empty string on success and a
// reason otherwise. The failure tests write a good file first, then compare its bytes and the
// number of folder entries after a write that must fail.
std::vector<StoredDeal> rows(int n) {
  std::vector<StoredDeal> out;
  for (int i = 1; i <= n; ++i) {
    // For i = 2 this gives idx 2 and cardsId 1002, with the cards shuffled from seed 2. The
    // solution is a fixed text, since no test here replays it.
    out.push_back(StoredDeal{i, 5, kListedType, 1000 + i, formatDealString(shuffledDeal(1, std::uint64_t(i))),
                             "2-0-24-3-0-0", std::uint64_t(i)});
  }
  return out;
}

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened comes back
// as an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts folders as well as files, but does not look inside subfolders.
std::size_t filesIn(const fs::path& folder) {
  return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Runs one statement of the game's own queries and answers the first column of the first row.
std::string queryOne(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // Read-only mode does not create a missing file. The result is not checked here because a failed
  // open makes the prepare below fail too, which answers "<error>".
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string out = "<error>";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    out = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)
              ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
              : "<none>";
  }
  // The statement goes first, as sqlite3_close refuses to close a connection that still has an
  // open one.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

TEST(DealDatabase, WritesRowsAsTheGameReadsThem) {
  testing::TempFolder temp("dealdb");
  const std::string path = temp.file("solitaire.db");
  std::vector<StoredDeal> deals = rows(3);
  // A single stage row of kind 0 beside three listed rows of kind 5 lets the queries below show
  // that type and kind are both filtered.
  deals.push_back(
      StoredDeal{7368, 0, kStageType, 7368, formatDealString(shuffledDeal(1, 9)), "0-0-1-1-0-1", 0});
  ASSERT_EQ(writeDatabase(path, deals, {{"seed", "1"}}), "");

  const auto back = readDatabase(path);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 4u);
  const DatabaseRow& first = (*back)[0];
  EXPECT_EQ(first.idx, 1);
  EXPECT_EQ(first.cards, deals[0].cards);
  EXPECT_EQ(first.kind, 5);
  EXPECT_EQ(first.played, 0);
  EXPECT_FALSE(first.cleared);
  EXPECT_EQ(first.type, 0);
  EXPECT_EQ(first.cardsId, 1001);
  EXPECT_EQ(first.highscore, 0);
  EXPECT_EQ(first.moves, 0);
  EXPECT_EQ(first.solution, "2-0-24-3-0-0");
  EXPECT_EQ((*back)[3].type, kStageType);

  // The game's statements, as it runs them.
  EXPECT_EQ(
      queryOne(path, "SELECT COUNT(*) FROM winning_data where game_id=5 and type=0  and cleared is null"),
      "3");
  // Ordered by idx, offset 2 skips rows 1 and 2 and lands on 3. Only idx is compared, since
  // queryOne returns the first column.
  EXPECT_EQ(queryOne(path,
                     "SELECT idx,cards,game_id,played,cleared,type,cards_id FROM winning_data WHERE "
                     "game_id=5 and type=0  order by idx limit 1 offset 2"),
            "3");
  // Kind 0 has just the stage row, so a stage deal must not count among the listed ones.
  EXPECT_EQ(queryOne(path, "SELECT count(*) FROM winning_data WHERE game_id=0 and type=0"), "0");
  EXPECT_EQ(queryOne(path, "SELECT cards FROM winning_data WHERE game_id=0 and idx = 7368"), deals[3].cards);
  EXPECT_EQ(queryOne(path, "SELECT COUNT(*) FROM cleared_counts"), "0");
  EXPECT_EQ(queryOne(path, "SELECT value FROM dealdb_meta WHERE key='seed'"), "1");
  // One row per day: a second insert of a day is refused, so a restore must upsert.
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  EXPECT_EQ(sqlite3_exec(db, "INSERT INTO cleared_counts VALUES ('20240101', 1)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The count differs from the first insert, so the refusal shows that the day alone is unique and
  // not the pair of values.
  EXPECT_NE(sqlite3_exec(db, "INSERT INTO cleared_counts VALUES ('20240101', 2)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// The table names of a file, sorted.
std::string tablesOf(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string out;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st,
                     nullptr);
  // Any result other than a row ends the loop, so a file that cannot be read yields an empty
  // string.
  while (sqlite3_step(st) == SQLITE_ROW)
    out += std::string(out.empty() ? "" : ",") + reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

TEST(DealDatabase, ASplitWriteKeepsTheSolutionsOutOfTheAppsFile) {
  testing::TempFolder temp("dealdb");
  const std::string app = temp.file("solitaire.db");
  const std::string solutions = temp.file("solutions.sqlite");
  ASSERT_EQ(writeSplitDatabases(app, solutions, rows(3), {{"seed", "1"}}), "");
  // In a split write the metadata table goes with the solutions, and the app's file keeps just
  // these two tables.
  EXPECT_EQ(tablesOf(app), "cleared_counts,winning_data");
  EXPECT_EQ(tablesOf(solutions), "deal_solutions,dealdb_meta");
  // The three columns are joined into one because queryOne returns a single column. For idx 2 the
  // cards id is 1000 + 2 and the kind is 5.
  EXPECT_EQ(
      queryOne(solutions,
               "SELECT cards_id || ':' || game_id || ':' || moves_text FROM deal_solutions WHERE idx = 2"),
      "1002:5:2-0-24-3-0-0");
  EXPECT_EQ(queryOne(solutions, "SELECT cards FROM deal_solutions WHERE idx = 2"),
            queryOne(app, "SELECT cards FROM winning_data WHERE idx = 2"));

  const auto joined = readDatabase(app, solutions);
  ASSERT_TRUE(joined);
  ASSERT_EQ(joined->size(), 3u);
  EXPECT_EQ((*joined)[0].solution, "2-0-24-3-0-0");
  const auto alone = readDatabase(app);
  ASSERT_TRUE(alone) << "the app's file reads without its solutions";
  EXPECT_EQ((*alone)[0].solution, "");
  // Leaving the solutions path out is allowed and gives empty solutions, but naming a file that
  // does not exist must fail the whole read.
  EXPECT_FALSE(readDatabase(app, temp.file("absent.sqlite")));
}

TEST(DealDatabase, ASplitWriteThatCannotWriteTheSolutionsKeepsTheOldAppFile) {
  testing::TempFolder temp("dealdb");
  const std::string app = temp.file("solitaire.db");
  ASSERT_EQ(writeDatabase(app, rows(2), {}), "");
  const std::string before = readFile(app);
  // The new set has three rows against two in the old file, so an app file replaced too early
  // would differ in its bytes.
  EXPECT_NE(writeSplitDatabases(app, temp.file("missing/solutions.sqlite"), rows(3), {}), "");
  EXPECT_EQ(readFile(app), before);
}

TEST(DealDatabase, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  testing::TempFolder temp("dealdb");
  const std::string path = temp.file("solitaire.db");
  ASSERT_EQ(writeDatabase(path, rows(2), {}), "");
  const std::string before = readFile(path);

  // The last of the five rows changes from idx 5 to 2 and so collides with the second, while the
  // rows before it are valid.
  std::vector<StoredDeal> clash = rows(5);
  clash[4].idx = 2;  // a repeated idx fails the insert half way
  EXPECT_NE(writeDatabase(path, clash, {}), "");
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(filesIn(temp.path()), 1u);

  std::vector<StoredDeal> special = rows(2);
  // One row with this reserved id is enough to refuse the whole write, although its idx and cards
  // are fine.
  special[1].cardsId = kSpecialCardsId;
  EXPECT_NE(writeDatabase(path, special, {}), "");
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(filesIn(temp.path()), 1u);
}

TEST(DealDatabase, ReplacesAnOldFileWhole) {
  testing::TempFolder temp("dealdb");
  const std::string path = temp.file("solitaire.db");
  ASSERT_EQ(writeDatabase(path, rows(5), {}), "");
  ASSERT_EQ(writeDatabase(path, rows(2), {}), "");
  // Rows left over from the first write would make this 5, because only idx 1 and 2 occur in both
  // sets.
  EXPECT_EQ(readDatabase(path)->size(), 2u);
  EXPECT_EQ(filesIn(temp.path()), 1u);
}

TEST(DealDatabase, RefusesPathsItCannotWrite) {
  testing::TempFolder temp("dealdb");
  std::string why;
  EXPECT_FALSE(canWriteBeside(temp.file("missing/solitaire.db"), &why));
  EXPECT_NE(why.find("does not exist"), std::string::npos) << why;
  EXPECT_FALSE(canWriteBeside(temp.path(), &why));
  EXPECT_FALSE(canWriteBeside("", &why));
  EXPECT_NE(writeDatabase(temp.file("missing/solitaire.db"), rows(1), {}), "");
  // A refused write must not create the missing parent folder either.
  EXPECT_FALSE(fs::exists(temp.file("missing")));
  EXPECT_FALSE(readDatabase(temp.file("none.db")));
}

}  // namespace
}  // namespace dealdb
