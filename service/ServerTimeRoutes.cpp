// The service's clock: the date and time the life timer and the daily stamp run on.
#include <picojson.h>

#include <ctime>

#include "service/RouteHelpers.h"
#include "service/Routes.h"

namespace service {
namespace {

std::string localText(std::time_t now, const char* format) {
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof(text), format, &parts);
  return text;
}

void serverTime(ServiceDb& db, const std::string& accessKey, const Request& request, Response& response) {
  const std::string userId = request.formValue("user_id");
  if (request.formValue("appli_id") != "49" || !readWholeNumber(request.formValue("game_key")) ||
      request.formValue("access_key").empty() || userId.empty()) {
    return answerRet(response, 1, 400, "fields");
  }
  if (!sameKey(request.formValue("access_key"), accessKey)) return answerRet(response, 3, 403, "access_key");
  const std::time_t now = std::time(nullptr);
  picojson::object reply;
  // An id this service never issued still learns the time, but is told it is not known.
  reply["ret"] = picojson::value(userExists(db, userId) ? 0.0 : 1.0);
  reply["date"] = picojson::value(localText(now, "%Y-%m-%d"));
  reply["time"] = picojson::value(localText(now, "%H:%M:%S"));
  setJson(response, picojson::value(reply));
}

}  // namespace

void addServerTimeRoutes(RouteContext& context) {
  ServiceDb* db = &context.db;
  ensureUsersTable(*db);
  const std::string accessKey = context.accessKey;
  context.server.route("POST", "/wapi_gamedata/getServerTime/",
                       [db, accessKey](const Request& request, Response& response) {
                         serverTime(*db, accessKey, request, response);
                       });
}

}  // namespace service
