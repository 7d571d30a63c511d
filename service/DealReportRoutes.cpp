// The deal reports of the game-data service: a stored deal's first play and first clear, counted per
// game kind and server deal id.
#include <picojson.h>

#include <optional>
#include <string>

#include "service/RouteHelpers.h"
#include "service/Routes.h"

namespace service {
namespace {

// deal_reports keeps one row per report, deal_counts the running totals the statistics read. The
// primary key on the pair is what lets INSERT OR IGNORE below find an existing row. IF NOT EXISTS
// allows the script to run more than once.
constexpr const char* kDealReportSchema =
    "CREATE TABLE IF NOT EXISTS deal_reports (id INTEGER PRIMARY KEY AUTOINCREMENT, game_key INTEGER NOT "
    "NULL,"
    " game_data INTEGER NOT NULL, cleared INTEGER NOT NULL, app_version TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS deal_counts (game_key INTEGER NOT NULL, game_data INTEGER NOT NULL,"
    " played INTEGER NOT NULL DEFAULT 0, cleared INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (game_key, "
    "game_data));";

// Leaves *value as it was when the text is not a whole number.
bool readInt(const std::string& text, long long* value) {
  std::optional<long long> number = readWholeNumber(text);
  if (number) *value = *number;
  return number.has_value();
}

void answer(Response& response, int ret, int status) {
  answerRet(response, ret, status);
}

// Only the exact text "1" marks a clear; a missing or different value is counted as a play. Fields
// are checked before the key, so a request with both wrong gets ret 1.
void addReport(ServiceDb& db, const std::string& accessKey, const Request& request, Response& response) {
  long long kind = 0;
  long long deal = 0;
  const bool cleared = request.formValue("cleared") == "1";
  if (request.formValue("appli_id") != "48" || request.formValue("access_key").empty() ||
      !readInt(request.formValue("game_key"), &kind) || !readInt(request.formValue("game_data"), &deal) ||
      deal < 0) {
    answer(response, 1, 400);
    return;
  }
  if (!sameKey(request.formValue("access_key"), accessKey)) {
    answer(response, 3, 403);
    return;
  }
  // One transaction, so that a report is counted whole or not at all.
  const bool stored = db.transaction([&] {
    // The ignored insert makes sure a totals row exists for the update. For kind 2, deal 57, a
    // play creates the row 0/0 and raises it to 1 play; a later clear finds the row and makes it 1
    // play, 1 clear. A clear never raises the plays. Each && stops at the first failed statement,
    // and a repeated report is counted again.
    return db.run("INSERT INTO deal_reports (game_key, game_data, cleared, app_version) VALUES (?, ?, ?, ?)",
                  {kind, deal, cleared ? 1LL : 0LL, request.formValue("app_version")}) &&
           db.run("INSERT OR IGNORE INTO deal_counts (game_key, game_data) VALUES (?, ?)", {kind, deal}) &&
           db.run(cleared
                      ? "UPDATE deal_counts SET cleared = cleared + 1 WHERE game_key = ? AND game_data = ?"
                      : "UPDATE deal_counts SET played = played + 1 WHERE game_key = ? AND game_data = ?",
                  {kind, deal});
  });
  // ret 0 with 200 when stored, ret 2 with 500 when the database refused.
  answer(response, stored ? 0 : 2, stored ? 200 : 500);
}

}  // namespace

// Also called when the deal data routes are set up, since their statistics read deal_counts;
// calling it again leaves existing rows alone.
bool ensureDealReportTables(ServiceDb& db) {
  return db.execScript(kDealReportSchema);
}

// Reports are taken by GET as well as POST, with the same checks. The lambda copies the key and
// the database pointer, not the context reference, which need not last as long as the route.
void addDealReportRoutes(RouteContext& context) {
  ServiceDb* db = &context.db;
  ensureDealReportTables(*db);
  const std::string accessKey = context.accessKey;
  routeGetAndPost(context.server, "/wapi_gamedata/addGameDataUser/",
                  [db, accessKey](const Request& request, Response& response) {
                    addReport(*db, accessKey, request, response);
                  });
}

}  // namespace service
