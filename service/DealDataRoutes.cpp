// The game-data service's deal answers: a deal with a move list that solves it (replays), and a deal's
// statistics (plays and clears from the deal reports, clear rate, best time and leaders of its board).
#include <picojson.h>

#include <cmath>

#include "service/DealSolutions.h"
#include "service/RouteHelpers.h"
#include "service/Routes.h"

namespace service {
namespace {

// Longest leader list in a statistics answer. It is joined into the SQL text as the LIMIT, which
// is fine for a constant but not for request data.
constexpr int kLeaders = 3;

// A request that passed readQuery: serverId is above zero, while kind may be any whole number. On
// failure the zeros stay and must not be used.
struct DealQuery {
  long long kind = 0;
  long long serverId = 0;
};

// The fields both requests share; false (with the answer given) when they are bad or the key is wrong.
bool readQuery(const Request& request, const std::string& accessKey, const char* appId, const char* idField,
               DealQuery& query, Response& response) {
  std::optional<long long> kind = readWholeNumber(request.formValue("game_key"));
  std::optional<long long> serverId = readWholeNumber(request.formValue(idField));
  // Short-circuit order matters: serverId is dereferenced only after it is known to hold a number.
  // A missing access key counts as a bad field (ret 1, status 400), a wrong one gets ret 3 and 403
  // below.
  if (request.formValue("appli_id") != appId || !kind || !serverId || *serverId <= 0 ||
      request.formValue("access_key").empty()) {
    answerRet(response, 1, 400, "fields");
    return false;
  }
  if (!sameKey(request.formValue("access_key"), accessKey)) {
    answerRet(response, 3, 403, "access_key");
    return false;
  }
  query = DealQuery{*kind, *serverId};
  return true;
}

// Wraps the fields in the envelope both answers share: {"list":[{"gameDatas":{...}}]}, always with
// exactly one item.
picojson::value listOf(const picojson::object& gameDatas) {
  picojson::object item{{"gameDatas", picojson::value(gameDatas)}};
  return picojson::value(picojson::object{{"list", picojson::value(picojson::array{picojson::value(item)})}});
}

// Looks up the stored solution by game kind and server deal id. Each way out has given its answer
// already, so the caller only returns.
void dealData(ServiceDb& db, const std::string& accessKey, const Request& request, Response& response) {
  DealQuery query;
  if (!readQuery(request, accessKey, "4", "id", query, response)) return;
  std::vector<SqlRow> rows;
  if (!db.run("SELECT cards, moves_text FROM deal_solutions WHERE game_id = ? AND cards_id = ?",
              {query.kind, query.serverId}, &rows)) {
    return answerRet(response, 2, 500, "not read");
  }
  if (rows.empty()) {
    // A deal this service holds no solution for: an empty list, which the app shows as "not found".
    return setJson(response, picojson::value(picojson::object{{"list", picojson::value(picojson::array{})}}));
  }
  picojson::object gameDatas;
  // gameData is the deal and gameData2 the moves. Both columns must hold text, because std::get
  // throws on any other type, NULL included.
  gameDatas["gameData"] = picojson::value(std::get<std::string>(rows[0][0]));
  gameDatas["gameData2"] = picojson::value(std::get<std::string>(rows[0][1]));
  setJson(response, listOf(gameDatas));
}

// Both reads share one transaction, so the counts and the leaders belong to the same state of the
// database. gameDatas is filled only after both have succeeded; on false it is untouched.
bool readStatistics(ServiceDb& db, const DealQuery& query, picojson::object& gameDatas) {
  return db.transaction([&] {
    std::vector<SqlRow> counts, leaders;
    if (!db.run("SELECT played, cleared FROM deal_counts WHERE game_key = ? AND game_data = ?",
                {query.kind, query.serverId}, &counts) ||
        !db.run("SELECT b.score, u.nickname FROM ranking_best b LEFT JOIN users u ON u.user_id = b.user_id"
                " WHERE b.board = ? AND b.key = ? ORDER BY b.score, b.post_id LIMIT " +
                    std::to_string(kLeaders),
                {kDealBoard, query.serverId}, &leaders)) {
      return false;
    }
    // A deal nobody has reported has no row, which counts as zero plays and zero clears and not as
    // an error.
    const long long played = counts.empty() ? 0 : std::get<long long>(counts[0][0]);
    const long long cleared = counts.empty() ? 0 : std::get<long long>(counts[0][1]);
    // Mind the names: userCount carries the clears and userCount2 the plays.
    gameDatas["userCount"] = picojson::value(static_cast<double>(cleared));
    gameDatas["userCount2"] = picojson::value(static_cast<double>(played));
    // Whole percent, rounded: 2 clears of 3 plays give 66.67 and so 67. Without plays the rate is
    // 0, since 0/0 would be NaN, which JSON cannot express.
    const double rate =
        played > 0 ? std::round(100.0 * static_cast<double>(cleared) / static_cast<double>(played)) : 0.0;
    gameDatas["clearRate"] = picojson::value(rate);
    // The query sorts by ascending score, so the first row is the shortest time. With no leaders
    // the text is empty.
    gameDatas["bestTime"] =
        picojson::value(leaders.empty() ? std::string() : timeText(std::get<double>(leaders[0][0])));
    picojson::array list;
    for (const SqlRow& row : leaders) {
      // The LEFT JOIN keeps a result whose user has no row; its nickname is then NULL, get_if
      // yields a null pointer and the leader is listed with an empty name.
      const auto* nickname = std::get_if<std::string>(&row[1]);
      picojson::object leader;
      leader["user_nickname"] = picojson::value(nickname ? *nickname : std::string());
      leader["score"] = picojson::value(timeText(std::get<double>(row[0])));
      list.push_back(picojson::value(leader));
    }
    gameDatas["leaders"] = picojson::value(list);
    return true;
  });
}

// Same checks as dealData, but this request comes under application id 48 and names the deal in
// "game_data" instead of "id".
void statistics(ServiceDb& db, const std::string& accessKey, const Request& request, Response& response) {
  DealQuery query;
  if (!readQuery(request, accessKey, "48", "game_data", query, response)) return;
  picojson::object gameDatas;
  if (!readStatistics(db, query, gameDatas)) return answerRet(response, 2, 500, "not read");
  setJson(response, listOf(gameDatas));
}

}  // namespace

// Creates the tables before the routes exist, including those other routes write to, so a query
// finds them whatever order the route groups are added in. The handlers keep a pointer to the
// database, which must outlive the server, and their own copy of the key.
void addDealDataRoutes(RouteContext& context) {
  ServiceDb* db = &context.db;
  ensureDealSolutionsTable(*db);
  ensureDealReportTables(*db);
  ensureUsersTable(*db);
  ensureRankingTables(*db);
  const std::string accessKey = context.accessKey;
  context.server.route("POST", "/wapi_gamedata/getGameData/",
                       [db, accessKey](const Request& request, Response& response) {
                         dealData(*db, accessKey, request, response);
                       });
  context.server.route("POST", "/wapi_gamedata/getGameData2/",
                       [db, accessKey](const Request& request, Response& response) {
                         statistics(*db, accessKey, request, response);
                       });
}

}  // namespace service
