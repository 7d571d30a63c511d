// The deal chooser's page read: one page of 100 deals with one statement, the file opened and closed
// on every call. Goal: under 1 ms per page.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Classes/cardgame/DatabaseManager.h"
#include "engine/resources/Files.h"
#include "tests/cardgame/DealDatabaseFixture.h"

namespace {

// A writable folder with a copy of a packaged database of 1000 deals for each offered kind.
class PackagedDatabase {
 public:
  PackagedDatabase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "database-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    mFolder = pattern;
    std::vector<cardgame_test::DealRow> rows = cardgame_test::listedDeals(5, 1, 1000, 1);
    for (const auto& row : cardgame_test::listedDeals(6, 1001, 1000, 1001)) rows.push_back(row);
    for (size_t i = 0; i < rows.size(); i += 3) {
      rows[i].played = 1;
      if (i % 2 == 0) rows[i].cleared = "20240101";
    }
    cardgame_test::writeDealDatabase(mFolder + "/solitaire.db", rows);
    engine::Files::instance().setAssetRoot(mFolder);
    engine::Files::instance().setSearchPaths({});
    engine::Files::instance().setWritablePath(mFolder + "/writable");
    mReady = DatabaseManager::getInstance()->resetDB();
  }
  ~PackagedDatabase() {
    std::error_code ignored;
    if (!mFolder.empty()) std::filesystem::remove_all(mFolder, ignored);
  }
  bool ready() const { return mReady; }

 private:
  std::string mFolder;
  bool mReady = false;
};

void BM_SelectPlayedAndClearedPage(benchmark::State& state) {
  PackagedDatabase database;
  if (!database.ready()) {
    state.SkipWithError("the deal database could not be set up");
    return;
  }
  DatabaseManager* db = DatabaseManager::getInstance();
  int page = 0;
  for (auto _ : state) {
    auto rows = db->selectPlayedAndClearedFromIndex(5, (page % 10) * 100, 100);
    benchmark::DoNotOptimize(rows);
    if (rows.size() != 100) state.SkipWithError("a page did not hold 100 deals");
    ++page;
  }
}
BENCHMARK(BM_SelectPlayedAndClearedPage)->Unit(benchmark::kMicrosecond);

}  // namespace
