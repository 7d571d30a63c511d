// The deal answers of the game-data service: a deal with its solution, seeded from the deal tool's
// solutions file, and a deal's statistics from the deal reports and its ranking board.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/LogCapture.h"
#include "tests/service/RouteClient.h"

namespace {

using routeclient::Form;
using routeclient::kRankingKey;
using routeclient::kWapiKey;

constexpr const char* kReplayPath = "/wapi_gamedata/getGameData/";
constexpr const char* kStatisticsPath = "/wapi_gamedata/getGameData2/";

// A solutions file as the deal tool writes it, in a temporary folder.
std::string writeSolutions(const fixtures::TempDir& dir, const std::string& rowsSql) {
  const std::string path = dir.file("solutions.sqlite");
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // The inserts are joined to the CREATE TABLE text, and sqlite3_exec runs the statements one
  // after another, so the rows find their table made.
  const std::string sql =
      "CREATE TABLE deal_solutions (idx INTEGER PRIMARY KEY, game_id INTEGER NOT NULL, cards_id INTEGER NOT "
      "NULL,"
      " cards TEXT NOT NULL, moves_text TEXT NOT NULL);" +
      rowsSql;
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  // Closed before the path is returned, so that the service opens a finished file with no
  // connection left on it.
  sqlite3_close(db);
  return path;
}

// A replay request names app 4 and carries the deal's number in `id`. The key can be changed to
// get a refusal.
Form replayForm(int kind, const std::string& id, const std::string& key = routeclient::kWapiKey) {
  return {{"appli_id", "4"},
          {"game_key", std::to_string(kind)},
          {"access_key", key},
          {"id", id},
          {"app_version", "1.0"}};
}

// A statistics request differs in two fields: app 48, and the deal's number in `game_data`. Each
// route refuses the other's app number.
Form statisticsForm(int kind, const std::string& id, const std::string& key = routeclient::kWapiKey) {
  return {{"appli_id", "48"},
          {"game_key", std::to_string(kind)},
          {"access_key", key},
          {"game_data", id},
          {"app_version", "1.0"}};
}

class DealDataRoutesTest : public routeclient::RoutesTest {};

// Two kinds share the server id 1001 with different cards, so a lookup by the id alone would
// answer one of them wrongly. An unknown deal is a proper answer with an empty list, whereas a
// refused request has null for its list.
TEST_F(DealDataRoutesTest, ReplaysAnswerTheSeededDealAndItsSolution) {
  fixtures::TempDir dir;
  const std::string solutions =
      writeSolutions(dir,
                     "INSERT INTO deal_solutions VALUES (1, 5, 1001, 'N1A2B', 'moves-5');"
                     "INSERT INTO deal_solutions VALUES (2, 6, 1001, 'N3C4D', 'moves-6');");
  // A service of its own and not the fixture's, because the solutions file is named before
  // start(), which reads it into the database.
  service::LocalService local;
  local.setAccessKey(kWapiKey);
  local.setDealSolutionsSource(solutions);
  // Port 0 lets the system pick a free one; start() answers the port in use, or 0 when it failed.
  const int port = local.start(0, dir.file("service.sqlite"));
  ASSERT_NE(port, 0);
  auto ask = [port](const Form& form) {
    return json(routeclient::postBody(port, kReplayPath, routeclient::formBody(form)));
  };
  // Kept in a variable because `deal` refers into it; a reference into a temporary reply would
  // dangle.
  const picojson::value five = ask(replayForm(5, "1001"));
  const picojson::value& deal = five.get("list").get(0).get("gameDatas");
  EXPECT_EQ(deal.get("gameData").get<std::string>(), "N1A2B");
  EXPECT_EQ(deal.get("gameData2").get<std::string>(), "moves-5");
  EXPECT_EQ(ask(replayForm(6, "1001")).get("list").get(0).get("gameDatas").get("gameData").get<std::string>(),
            "N3C4D");
  EXPECT_TRUE(ask(replayForm(5, "1002")).get("list").get<picojson::array>().empty()) << "no such deal";

  struct Case {
    const char* why;
    Form form;
    int status;
  };
  // Each entry is wrong in one respect. "10a" begins with a number, so it also shows that the
  // whole text must be a number, and 0 shows that ids start above zero.
  const std::vector<Case> refused = {
      {"wrong key", replayForm(5, "1001", "LoopWapiKey00002"), 403},
      {"another app", {{"appli_id", "48"}, {"game_key", "5"}, {"access_key", kWapiKey}, {"id", "1001"}}, 400},
      {"id not a number", replayForm(5, "10a"), 400},
      {"id 0", replayForm(5, "0"), 400},
      {"no id", {{"appli_id", "4"}, {"game_key", "5"}, {"access_key", kWapiKey}}, 400},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.why);
    const rawclient::Answer answer = routeclient::postBody(port, kReplayPath, routeclient::formBody(c.form));
    EXPECT_EQ(answer.status, c.status);
    EXPECT_TRUE(json(answer).get("list").is<picojson::null>());
  }
}

#ifdef DEAL_SOLUTIONS_DB
// The first column of the first row a statement gives on a file, as text.
std::string firstText(const std::string& path, const std::string& sql) {
  // Opened for reading alone, so a wrong path is not turned into a new empty database and the
  // packaged files stay as they are.
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string out;
  // The step is tried only after the statement was prepared. An SQL error or an empty result
  // leaves `out` empty.
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    // The text belongs to the statement and goes with sqlite3_finalize, so it is copied into `out`
    // here.
    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// Joins the two real files: the cards must come back as the packaged database has them and the
// moves as the solutions file has them, for the same server id.
TEST_F(DealDataRoutesTest, APackagedDealReplaysFromTheSolutionsTheDealToolStored) {
  fixtures::TempDir dir;
  service::LocalService local;
  local.setAccessKey(kWapiKey);
  local.setDealSolutionsSource(DEAL_SOLUTIONS_DB);
  const int port = local.start(0, dir.file("service.sqlite"));
  ASSERT_NE(port, 0);
  // The row is the eighteenth deal of kind 6 and type 0. The fixed order matters, since the text
  // is used in two queries that must meet the same row.
  const std::string row = "FROM winning_data WHERE game_id = 6 AND type = 0 ORDER BY idx LIMIT 1 OFFSET 17";
  const std::string serverId = firstText(PACKAGED_DEAL_DB, "SELECT cards_id " + row);
  ASSERT_FALSE(serverId.empty());
  const picojson::value reply =
      json(routeclient::postBody(port, kReplayPath, routeclient::formBody(replayForm(6, serverId))));
  const picojson::value& deal = reply.get("list").get(0).get("gameDatas");
  EXPECT_EQ(deal.get("gameData").get<std::string>(), firstText(PACKAGED_DEAL_DB, "SELECT cards " + row));
  EXPECT_EQ(
      deal.get("gameData2").get<std::string>(),
      firstText(DEAL_SOLUTIONS_DB, "SELECT moves_text FROM deal_solutions WHERE cards_id = " + serverId));
  // firstText() gives an empty string when it finds nothing, so two empty texts would have passed
  // as equal above.
  EXPECT_FALSE(deal.get("gameData2").get<std::string>().empty());
}
#endif

// A solutions source that cannot be used makes start() answer 0, so the service does not run
// without its deals. Each of the two services has a database file of its own, so the first failure
// cannot touch the second.
TEST_F(DealDataRoutesTest, AMissingOrForeignSolutionsFileStopsTheStart) {
  fixtures::TempDir dir;
  engine::testsupport::LogCapture logs;
  service::LocalService missing;
  missing.setDealSolutionsSource(dir.file("absent.sqlite"));
  EXPECT_EQ(missing.start(0, dir.file("a.sqlite")), 0);
  const std::string foreign = dir.file("foreign.sqlite");
  sqlite3* db = nullptr;
  sqlite3_open(foreign.c_str(), &db);
  // A proper SQLite file without the deal_solutions table, so it is the content that is refused
  // and not the format.
  sqlite3_exec(db, "CREATE TABLE other (x);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  service::LocalService wrong;
  wrong.setDealSolutionsSource(foreign);
  EXPECT_EQ(wrong.start(0, dir.file("b.sqlite")), 0);
  EXPECT_TRUE(logs.has("is missing"));
  EXPECT_TRUE(logs.has("is not a solutions file"));
}

// Four reports without `cleared` count as plays and three with it as clears, giving a rate of 3 /
// 4 = 75 percent. The two kinds of report are counted apart: the total of seven appears nowhere.
TEST_F(DealDataRoutesTest, StatisticsCountReportsAndReadTheDealsBoard) {
  const Form report{{"appli_id", "48"}, {"game_key", "5"}, {"access_key", kWapiKey}, {"game_data", "1001"}};
  for (int i = 0; i < 4; ++i) ASSERT_EQ(post("/wapi_gamedata/addGameDataUser/", report).status, 200);
  Form cleared = report;
  cleared.push_back({"cleared", "1"});
  for (int i = 0; i < 3; ++i) ASSERT_EQ(post("/wapi_gamedata/addGameDataUser/", cleared).status, 200);
  // Sent out of order to show that the board sorts them, lowest time first: 61.5, 75, 90. The
  // fourth, 99, falls off the list of three.
  const std::vector<std::pair<std::string, std::string>> times = {
      {"Taro", "90"}, {"Hana", "61.5"}, {"Ken", "75"}, {"Aki", "99"}};
  for (const auto& [name, score] : times) {
    const std::string id = registerPlayer(name);
    // The score goes to the board of kind 5 and, through `key`, of deal 1001, which is where the
    // statistics look for it.
    ASSERT_EQ(post("/ranking/en/" + id + "/362/5/leader_board_f_key/",
                   {{"reg", "1"}, {"access_key", kRankingKey}, {"score", score}, {"key", "1001"}})
                  .status,
              200);
  }

  const picojson::value stats = json(post(kStatisticsPath, statisticsForm(5, "1001")));
  const picojson::value& deal = stats.get("list").get(0).get("gameDatas");
  EXPECT_EQ(deal.get("userCount").get<double>(), 3);
  EXPECT_EQ(deal.get("userCount2").get<double>(), 4);
  EXPECT_EQ(deal.get("clearRate").get<double>(), 75);
  // 61.5 seconds are one minute and 1.5 seconds, written with two decimals.
  EXPECT_EQ(deal.get("bestTime").get<std::string>(), "00:01:01.50");
  const picojson::array& leaders = deal.get("leaders").get<picojson::array>();
  ASSERT_EQ(leaders.size(), 3u);
  EXPECT_EQ(leaders[0].get("user_nickname").get<std::string>(), "Hana");
  EXPECT_EQ(leaders[1].get("user_nickname").get<std::string>(), "Ken");
  EXPECT_EQ(leaders[2].get("score").get<std::string>(), "00:01:30.00");

  // The same server id under another kind has no reports. The rate is then 0, where a plain
  // division by its zero plays would give no number.
  const picojson::value other = json(post(kStatisticsPath, statisticsForm(6, "1001")));
  const picojson::value& none = other.get("list").get(0).get("gameDatas");
  EXPECT_EQ(none.get("userCount").get<double>(), 0);
  EXPECT_EQ(none.get("userCount2").get<double>(), 0);
  EXPECT_EQ(none.get("clearRate").get<double>(), 0);
}

TEST_F(DealDataRoutesTest, StatisticsRefuseAWrongKeyAndBadFields) {
  struct Case {
    const char* why;
    Form form;
    int status;
  };
  // The last id has 1,048,576 digits, far beyond what an integer type holds, and must be refused
  // like a text that is no number.
  const std::vector<Case> cases = {
      {"wrong key", statisticsForm(5, "1001", "LoopWapiKey00002"), 403},
      {"another app",
       {{"appli_id", "4"}, {"game_key", "5"}, {"access_key", kWapiKey}, {"game_data", "1001"}},
       400},
      {"server id not a number", statisticsForm(5, "x"), 400},
      {"no game key", {{"appli_id", "48"}, {"access_key", kWapiKey}, {"game_data", "1001"}}, 400},
      {"oversized id", statisticsForm(5, std::string(1 << 20, '1')), 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const rawclient::Answer answer = post(kStatisticsPath, c.form);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_TRUE(json(answer).get("list").is<picojson::null>());
  }
  // None of the refused requests may leave a report behind; the count is taken after all the
  // cases.
  EXPECT_EQ(rows("deal_reports"), 0);
}

}  // namespace
