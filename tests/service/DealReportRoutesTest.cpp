// The deal-report endpoint of the local service: reports are stored and counted per deal; malformed
// reports are refused and count nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/LocalService.h"
#include "service/ServiceDb.h"
#include "support/LogCapture.h"
#include "tests/service/RawClient.h"

namespace {

constexpr const char* kPath = "/wapi_gamedata/addGameDataUser/";

class DealReportRoutesTest : public fixtures::LocalServiceTest {
 protected:
  rawclient::Answer report(const std::string& form) {
    const std::string request =
        std::string("POST ") + kPath +
        " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: " +
        std::to_string(form.size()) + "\r\n\r\n" + form;
    return rawclient::exchange(localService().port(), request);
  }

  // (played, cleared) counted for a deal; (-1, -1) when it has no row.
  std::pair<long long, long long> counts(int kind, int deal) {
    std::vector<service::SqlRow> rows;
    localService().get().db().run(
        "SELECT played, cleared FROM deal_counts WHERE game_key = ? AND game_data = ?",
        {static_cast<long long>(kind), static_cast<long long>(deal)}, &rows);
    if (rows.empty()) return {-1, -1};
    return {std::get<long long>(rows[0][0]), std::get<long long>(rows[0][1])};
  }

  long long reportRows() {
    std::vector<service::SqlRow> rows;
    localService().get().db().run("SELECT COUNT(*) FROM deal_reports", {}, &rows);
    return rows.empty() ? -1 : std::get<long long>(rows[0][0]);
  }
};

TEST_F(DealReportRoutesTest, PlayedAndClearedReportsAreCountedPerDeal) {
  const std::string base =
      "appli_id=48&game_key=5&access_key=LoopWapiKey00001&game_data=1002&app_version=1.0.3";
  EXPECT_EQ(report(base).status, 200);
  EXPECT_EQ(report(base).status, 200);
  const rawclient::Answer cleared = report(base + "&cleared=1");
  EXPECT_EQ(cleared.status, 200);
  EXPECT_NE(cleared.body.find("\"ret\":0"), std::string::npos);
  EXPECT_EQ(counts(5, 1002), std::make_pair(2LL, 1LL));
  EXPECT_EQ(counts(6, 1002), std::make_pair(-1LL, -1LL));
  EXPECT_EQ(reportRows(), 3);
}

TEST_F(DealReportRoutesTest, MalformedReportsAreRefusedAndCountNothing) {
  for (const char* form :
       {"appli_id=49&game_key=5&access_key=k&game_data=1", "appli_id=48&game_key=5&game_data=1",
        "appli_id=48&game_key=five&access_key=k&game_data=1",
        "appli_id=48&game_key=5&access_key=k&game_data=-1",
        "appli_id=48&game_key=5&access_key=k&game_data=1%27%3B"}) {
    EXPECT_EQ(report(form).status, 400) << form;
  }
  EXPECT_EQ(reportRows(), 0);
}

TEST_F(DealReportRoutesTest, AnAcceptedReportIsStoredWithItsFields) {
  EXPECT_EQ(
      report("appli_id=48&game_key=6&access_key=LoopWapiKey00001&game_data=2003&app_version=2.4.1&cleared=1")
          .status,
      200);
  std::vector<service::SqlRow> rows;
  localService().get().db().run("SELECT game_key, game_data, cleared, app_version FROM deal_reports", {},
                                &rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::get<long long>(rows[0][0]), 6);
  EXPECT_EQ(std::get<long long>(rows[0][1]), 2003);
  EXPECT_EQ(std::get<long long>(rows[0][2]), 1);
  EXPECT_EQ(std::get<std::string>(rows[0][3]), "2.4.1");
}

TEST_F(DealReportRoutesTest, AReportWithAnotherAccessKeyIsRefusedAndCountsNothing) {
  for (const char* key : {"LoopWapiKey00002", "LoopWapiKey0000", "LoopWapiKey000011", "loopwapikey00001"}) {
    const rawclient::Answer answer =
        report(std::string("appli_id=48&game_key=5&game_data=1002&app_version=1.0.3&access_key=") + key);
    EXPECT_EQ(answer.status, 403) << key;
  }
  EXPECT_EQ(reportRows(), 0);
  EXPECT_EQ(counts(5, 1002), std::make_pair(-1LL, -1LL));
}

TEST(DealReportRoutesKey, AServiceGivenNoKeyRefusesEveryReport) {
  fixtures::TempDir dir;
  service::LocalService bare;
  const int port = bare.start(0, dir.file("service.sqlite"));
  ASSERT_NE(port, 0);
  const std::string form =
      "appli_id=48&game_key=5&access_key=LoopWapiKey00001&game_data=1002&app_version=1.0.3";
  const rawclient::Answer answer = rawclient::exchange(
      port, std::string("POST ") + kPath +
                " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                "Content-Length: " +
                std::to_string(form.size()) + "\r\n\r\n" + form);
  EXPECT_EQ(answer.status, 403);
}

TEST(DealReportRoutesKey, TheKeyIsReadFromTheSettingsFile) {
  EXPECT_EQ(service::LocalService::readAccessKey(fixtures::ScopedLocalService::exampleSettingsPath()),
            "LoopWapiKey00001");
  fixtures::TempDir dir;
  EXPECT_EQ(service::LocalService::readAccessKey(dir.file("absent.json")), "");
  // A number past any double is a fault of the file like any other.
  EXPECT_EQ(service::LocalService::readAccessKey(
                dir.write("huge.json", R"({"keys": {"wapiAccessKey": "LoopWapiKey00001"}, "n": 1e999})")),
            "");
}

TEST(DealReportRoutesKey, ASettingsFileWithANumberBeyondTheDoubleRangeGivesNoKey) {
  fixtures::TempDir dir;
  for (const char* text : {R"({"keys": {"wapiAccessKey": "LoopWapiKey00001"}, "limit": 1e999})",
                           R"({"keys": {"wapiAccessKey": "LoopWapiKey00001", "n": -1e999}})",
                           R"({"keys": {"wapiAccessKey": "LoopWapiKey00001")", R"(["LoopWapiKey00001"])"}) {
    SCOPED_TRACE(text);
    engine::testsupport::LogCapture logs;
    const std::string path = dir.write("settings.json", text);
    std::string key = "unset";
    EXPECT_NO_THROW(key = service::LocalService::readAccessKey(path));
    EXPECT_EQ(key, "");
    EXPECT_TRUE(logs.contains("malformed JSON in settings file " + path)) << logs.text();
    EXPECT_FALSE(logs.contains("LoopWapiKey00001")) << logs.text();
  }
}

}  // namespace
