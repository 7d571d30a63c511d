// Deal reports: the first play and first clear of a stored deal are marked in a real deal database and
// posted to the local service on loopback, with the fields the game-data service counts.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyOSService.h"
#include "DatabaseTestFixture.h"
#include "TestTableGame.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpService.h"
#include "fixtures/LocalService.h"

namespace cardgame_test {
namespace {

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

class CardGameReportsTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    ASSERT_TRUE(service.started());
    engine::Clock::useManual(1.7e9);
    engine::Runtime::instance().reset();
    engine::HttpService::instance().reset();
    // The example settings with the service root moved to this test's service.
    ASSERT_TRUE(loadSettingsWithKey(kExampleKey));
    ASSERT_TRUE(installDatabase());
    game = std::make_unique<cardtest::TestTableGame>(5);
  }

  void TearDown() override {
    game.reset();
    settle();
    engine::HttpService::instance().reset();
    engine::Runtime::instance().reset();
    engine::Clock::useReal();
    Constant::loadSettings(writable.file("absent.json"));
    DatabaseTest::TearDown();
  }

  static constexpr const char* kExampleKey = "LoopWapiKey00001";

  // The example settings with the service root moved to this test's service and the given access key.
  bool loadSettingsWithKey(const std::string& key) {
    std::string settings = readText(fixtures::ScopedLocalService::exampleSettingsPath());
    replaceAll(settings, "http://127.0.0.1:8089", service.url(""));
    replaceAll(settings, kExampleKey, key);
    return Constant::loadSettings(writable.write("settings.json", settings));
  }

  static void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }

  // A database that refuses every change of the deal rows, as a full or damaged file would.
  bool refuseDealWrites() {
    return execSql(
        copyPath(),
        "CREATE TRIGGER refuse BEFORE UPDATE ON winning_data BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }

  // Steps frames until every request sent has had its answer delivered.
  void settle() {
    for (int i = 0; i < 400 && engine::HttpService::instance().pendingCount() > 0; ++i) {
      engine::HttpService::instance().waitForReply(std::chrono::milliseconds(50));
      engine::Runtime::instance().step(0.025f);
    }
    engine::Runtime::instance().step(0.025f);
  }

  bool nothingSent() const { return engine::HttpService::instance().pendingCount() == 0; }

  long long served(const std::string& sql) {
    std::vector<service::SqlRow> rows;
    service.get().db().run(sql, {}, &rows);
    return rows.empty() ? -1 : std::get<long long>(rows[0][0]);
  }

  std::vector<service::SqlRow> reportRows() {
    std::vector<service::SqlRow> rows;
    // NOTE: the client sends independent reports side by side, so they may arrive in either order.
    service.get().db().run(
        "SELECT game_key, game_data, cleared, app_version FROM deal_reports ORDER BY game_data, id", {},
        &rows);
    return rows;
  }

  fixtures::ScopedLocalService service;
  std::unique_ptr<cardtest::TestTableGame> game;
};

TEST_F(CardGameReportsTest, AFirstPlayIsMarkedAndReportedWithTheServerDealId) {
  game->updateDealPlayed(5, 2);
  EXPECT_EQ(db()->selectPlayedAndClearedFromId(5, 2), std::make_pair(true, false));
  settle();
  EXPECT_EQ(served("SELECT played FROM deal_counts WHERE game_key=5 AND game_data=1002"), 1);
  EXPECT_EQ(served("SELECT cleared FROM deal_counts WHERE game_key=5 AND game_data=1002"), 0);
}

TEST_F(CardGameReportsTest, AFirstClearIsMarkedTodayAndReportedAsCleared) {
  EXPECT_TRUE(game->updateDealCleared(5, 3, false));
  EXPECT_EQ(db()->selectClearedDate(5, 3), DatabaseManager::createClearedDateNow());
  settle();
  EXPECT_EQ(served("SELECT cleared FROM deal_counts WHERE game_key=5 AND game_data=1003"), 1);
  // The same deal cleared again today: no write, no report, and not new for today.
  EXPECT_FALSE(game->updateDealCleared(5, 3, false));
  EXPECT_TRUE(nothingSent());
  settle();
  EXPECT_EQ(served("SELECT COUNT(*) FROM deal_reports"), 1);
}

TEST_F(CardGameReportsTest, ADealClearedOnAnEarlierDayIsNeitherWrittenNorReported) {
  std::vector<DealRow> rows = standardRows();
  rows[1].played = 1;
  rows[1].cleared = "20000101";
  ASSERT_TRUE(installDatabase(rows));
  EXPECT_TRUE(game->updateDealCleared(5, 2, false));
  EXPECT_EQ(db()->selectClearedDate(5, 2), "20000101");
  EXPECT_TRUE(nothingSent());
}

TEST_F(CardGameReportsTest, NoPostMarksTheClearButSendsNothing) {
  EXPECT_TRUE(game->updateDealCleared(5, 5, true));
  EXPECT_TRUE(DatabaseManager::isCleared(db()->selectClearedDate(5, 5).c_str()));
  EXPECT_TRUE(nothingSent());
}

TEST_F(CardGameReportsTest, NoStoredDealMeansNothingHappens) {
  notices = 0;
  game->updateDealPlayed(5, -1);
  EXPECT_FALSE(game->updateDealCleared(5, -1, false));
  EXPECT_TRUE(nothingSent());
  EXPECT_EQ(notices, 0);
}

TEST_F(CardGameReportsTest, TheSpecialDealIsReportedAsServerDealOne) {
  game->updateDealPlayed(5, 7);
  settle();
  EXPECT_EQ(served("SELECT played FROM deal_counts WHERE game_key=5 AND game_data=1"), 1);
}

TEST_F(CardGameReportsTest, NothingIsPostedWhileTheDatabaseIsDisabled) {
  std::filesystem::remove(packagedPath());
  ASSERT_FALSE(db()->resetDB());
  game->updateDealPlayed(5, 2);
  EXPECT_TRUE(game->updateDealCleared(5, 2, false));
  EXPECT_TRUE(nothingSent());
  settle();
  EXPECT_EQ(served("SELECT COUNT(*) FROM deal_reports"), 0);
}

TEST_F(CardGameReportsTest, NothingIsPostedToARefusedServiceRoot) {
  ASSERT_FALSE(Constant::loadSettings(writable.file("absent.json")));
  game->updateDealPlayed(5, 2);
  EXPECT_EQ(db()->selectPlayedAndClearedFromId(5, 2), std::make_pair(true, false));
  EXPECT_TRUE(nothingSent());
}

TEST_F(CardGameReportsTest, TheStoredReportsCarryEveryFieldOfThePlayAndTheClear) {
  game->updateDealPlayed(5, 2);
  EXPECT_TRUE(game->updateDealCleared(5, 3, false));
  settle();
  const std::vector<service::SqlRow> rows = reportRows();
  ASSERT_EQ(rows.size(), 2u);
  // Whatever the Java side names as the version (nothing answers it here) is what the service stores.
  const std::string version = MyOSService::getAppVersion();
  EXPECT_EQ(std::get<long long>(rows[0][0]), 5);
  EXPECT_EQ(std::get<long long>(rows[0][1]), 1002);
  EXPECT_EQ(std::get<long long>(rows[0][2]), 0);
  EXPECT_EQ(std::get<std::string>(rows[0][3]), version);
  EXPECT_EQ(std::get<long long>(rows[1][0]), 5);
  EXPECT_EQ(std::get<long long>(rows[1][1]), 1003);
  EXPECT_EQ(std::get<long long>(rows[1][2]), 1);
  EXPECT_EQ(std::get<std::string>(rows[1][3]), version);
}

TEST_F(CardGameReportsTest, AReportWithAnotherAccessKeyIsRefusedByTheService) {
  ASSERT_TRUE(loadSettingsWithKey("WrongWapiKey0001"));
  game->updateDealPlayed(5, 2);
  EXPECT_TRUE(game->updateDealCleared(5, 3, false));
  settle();
  EXPECT_TRUE(reportRows().empty());
  EXPECT_EQ(served("SELECT COUNT(*) FROM deal_counts"), 0);
}

TEST_F(CardGameReportsTest, AClearWhoseMarkIsNotWrittenIsNeitherNewNorReported) {
  ASSERT_TRUE(refuseDealWrites());
  EXPECT_FALSE(game->updateDealCleared(5, 3, false));
  EXPECT_TRUE(nothingSent());
  EXPECT_FALSE(DatabaseManager::isCleared(db()->selectClearedDate(5, 3).c_str()));
  // Once the database takes the mark, the clear is a first one and is counted once.
  ASSERT_TRUE(execSql(copyPath(), "DROP TRIGGER refuse"));
  EXPECT_TRUE(game->updateDealCleared(5, 3, false));
  EXPECT_FALSE(game->updateDealCleared(5, 3, false));
  settle();
  EXPECT_EQ(served("SELECT cleared FROM deal_counts WHERE game_key=5 AND game_data=1003"), 1);
}

TEST_F(CardGameReportsTest, APlayWhoseMarkIsNotWrittenIsNotReported) {
  ASSERT_TRUE(refuseDealWrites());
  game->updateDealPlayed(5, 2);
  EXPECT_TRUE(nothingSent());
  EXPECT_EQ(db()->selectPlayedAndClearedFromId(5, 2), std::make_pair(false, false));
}

TEST_F(CardGameReportsTest, AClearOfADealWithNoRowIsNotReported) {
  EXPECT_FALSE(game->updateDealCleared(5, 99, false));
  EXPECT_TRUE(nothingSent());
}

}  // namespace
}  // namespace cardgame_test
