// Reading stored deals back from deal database files.
#include "rules/StoredDeals.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "support/TempFolder.h"
#include "tools/dealdb/common/Generator.h"

namespace livetable {

namespace {

// Packaged and generated deals both pass through one filter, which keeps the rows of a single kind
// and of the listed type in the order they were read. A database that can't be read gives an empty
// list, just like one with no matching row, so callers must test for empty. Samples are cut from
// the full packaged list, while generated rows are kept in a static map.
std::vector<dealdb::DatabaseRow> rowsOfKind(const std::string& path, int kind,
                                            const std::string& solutionsPath = {}) {
  std::vector<dealdb::DatabaseRow> out;
  const auto rows = dealdb::readDatabase(path, solutionsPath);
  if (!rows) return out;
  for (const dealdb::DatabaseRow& row : *rows) {
    if (row.kind == kind && row.type == dealdb::kListedType) out.push_back(row);
  }
  return out;
}

}  // namespace

std::string packagedDatabasePath() {
  return PACKAGED_DEAL_DB;
}

std::vector<dealdb::DatabaseRow> packagedRows(int kind) {
  // The packaged database holds only the app's tables; the solutions lie in the service's file.
  return rowsOfKind(packagedDatabasePath(), kind, PACKAGED_DEAL_SOLUTIONS);
}

std::vector<dealdb::DatabaseRow> packagedSample(int kind, int count) {
  const std::vector<dealdb::DatabaseRow> all = packagedRows(kind);
  std::vector<dealdb::DatabaseRow> out;
  if (all.empty() || count < 1) return out;
  // A count of 1 would make the divisor below zero.
  if (count == 1 || all.size() == 1) return {all.front()};
  for (int i = 0; i < count; ++i) {
    // Spreads the picks evenly from first row to last: 4 picks from 10 rows take 0, 3, 6 and 9. A
    // count above the row total repeats rows: 4 from 3 take 0, 0, 1, 2.
    const std::size_t at = std::size_t(i) * (all.size() - 1) / std::size_t(count - 1);
    out.push_back(all[at]);
  }
  return out;
}

std::vector<dealdb::DatabaseRow> generatedRows(int kind, int count, unsigned seed) {
  // Solving takes seconds for the larger kinds: each request is made once per test program.
  static std::map<std::tuple<int, int, unsigned>, std::vector<dealdb::DatabaseRow>> made;
  // The budget is the same for every request, so it needs no place in the key.
  const auto key = std::make_tuple(kind, count, seed);
  if (auto it = made.find(key); it != made.end()) return it->second;
  dealdb::GenerateRequest request;
  request.kinds = {kind};
  request.count = count;
  request.seed = seed;
  request.budget = 200000;
  const dealdb::GenerateResult g = dealdb::generate(request, nullptr);
  EXPECT_TRUE(g.ok()) << g.error;
  // A failed request isn't stored, so asking again runs the generator again.
  if (!g.ok()) return {};
  engine::testsupport::TempFolder temp("stored-deals");
  EXPECT_EQ(dealdb::writeDatabase(temp.file("stored.db"), g.deals, {}), "");
  return made[key] = rowsOfKind(temp.file("stored.db"), kind);
}

}  // namespace livetable
