// Registration of a new player: the nickname (and country) chosen on the first run get a user id.
#include <picojson.h>

#include "engine/log/Log.h"
#include "service/RouteHelpers.h"
#include "service/Routes.h"

namespace service {
namespace {

// Compared as text, so "049" would not match.
constexpr const char* kAppId = "49";
constexpr size_t kUserIdDigits = 10;
constexpr size_t kTokenDigits = 16;
// How often a new id and token are drawn when the ones before were already in use.
constexpr int kAttempts = 8;

// A fresh id: random, so that ids (the players' only credential) cannot be guessed from one another.
std::string storeNewUser(ServiceDb& db, const std::string& nickname, const std::string& country) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string id = randomDigits(kUserIdDigits);
    const std::string token = randomDigits(kTokenDigits);
    // Set inside the transaction and read after it, to tell a collision, which is worth another
    // attempt, from a database failure, which is not.
    bool taken = false;
    const bool stored = db.transaction([&] {
      std::vector<SqlRow> rows;
      // The id and the token are both unique in the table, so either one being in use rejects the
      // pair. Checking and inserting in one transaction keeps another registration from taking
      // them in between.
      if (!db.run("SELECT 1 FROM users WHERE user_id = ? OR picture_token = ?", {id, token}, &rows))
        return false;
      taken = !rows.empty();
      return !taken && db.run(
                           "INSERT INTO users (user_id, nickname, country, picture_token, registered)"
                           " VALUES (?, ?, ?, ?, strftime('%s', 'now'))",
                           {id, nickname, country, token});
    });
    if (stored) return id;
    // Not stored and not taken means that the database failed, so the loop ends at once with an
    // empty id.
    if (!taken) return {};
  }
  return {};
}

void registerUser(ServiceDb& db, const Request& request, Response& response) {
  const std::string nickname = request.formValue("nickname");
  // The form field is spelled "contry", and the error text repeats that spelling. It may be left
  // out, in which case "---" is stored, but sending "---" itself is refused because isCountry() is
  // called without allowNone.
  const Field* country = findField(request.form, "contry", false);
  if (request.formValue("app_id") != kAppId) return answerRet(response, 1, 400, "app_id");
  if (!isNickname(nickname)) return answerRet(response, 1, 400, "nickname");
  if (country && !isCountry(country->value, false)) return answerRet(response, 1, 400, "contry");
  const std::string id = storeNewUser(db, nickname, country ? country->value : "---");
  if (id.empty()) return answerRet(response, 2, 500, "not stored");
  engine::log(engine::LogPriority::Info, "service", "registered a player " + maskUserId(id));
  picojson::object reply;
  reply["ret"] = picojson::value(0.0);
  reply["userId"] = picojson::value(id);
  setJson(response, picojson::value(reply));
}

}  // namespace

void addRegistrationRoutes(RouteContext& context) {
  ServiceDb* db = &context.db;
  // The table must exist before the first registration; the script does nothing when another route
  // group has already created it.
  ensureUsersTable(*db);
  context.server.route(
      "POST", "/rest/wapi/ranking/@regist_user/",
      [db](const Request& request, Response& response) { registerUser(*db, request, response); });
}

}  // namespace service
