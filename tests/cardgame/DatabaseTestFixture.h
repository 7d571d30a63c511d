// A fixture for the code that uses the deal database: a packaged database in a temporary asset
// folder, the writable folder in another, the copy set up afresh, and the backup notices counted.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/MyOSService.h"
#include "DealDatabaseFixture.h"
#include "engine/resources/Files.h"
#include "support/FileRootsGuard.h"
#include "support/TempFolder.h"

namespace cardgame_test {

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(assets.path());
    files.setSearchPaths({});
    files.setWritablePath(writable.path());
    MyOSService::setBackupDataChangedHook([this] { ++notices; });
  }

  void TearDown() override { MyOSService::setBackupDataChangedHook(nullptr); }

  /// The standard rows: kind 5 idx 1-10 (idx 4 unlisted, idx 7 the special deal), kind 6 idx 101-105.
  static std::vector<DealRow> standardRows() {
    std::vector<DealRow> rows = listedDeals(5, 1, 10, 1001);
    rows[3].type = 1;
    rows[6].cardsId = DatabaseManager::kSpecialServerDealId;
    for (const DealRow& row : listedDeals(6, 101, 5, 2001)) rows.push_back(row);
    return rows;
  }

  /// Packages the rows as the asset "solitaire.db" and sets the copy up from nothing.
  bool installDatabase(const std::vector<DealRow>& rows = standardRows(), DayKey dayKey = DayKey::Unique) {
    std::filesystem::remove(packagedPath());
    if (!writeDealDatabase(packagedPath(), rows, dayKey)) return false;
    // The first use of the manager sets up once by itself; count only the notices of this set-up.
    DatabaseManager* manager = db();
    notices = 0;
    return manager->resetDB();
  }

  DatabaseManager* db() { return DatabaseManager::getInstance(); }
  std::string packagedPath() const { return assets.file("solitaire.db"); }
  std::string copyPath() const { return writable.file("solitaire2.db"); }

  engine::testsupport::FileRootsGuard fileRoots;
  engine::testsupport::TempFolder assets{"cardgame-assets"};
  engine::testsupport::TempFolder writable{"cardgame-writable"};
  int notices = 0;
};

}  // namespace cardgame_test
