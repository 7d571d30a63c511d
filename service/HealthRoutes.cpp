// The health endpoint: answers while the service and its database are up.
#include <picojson.h>

#include "service/Routes.h"

namespace service {

void addHealthRoutes(RouteContext& context) {
  ServiceDb* db = &context.db;
  routeGetAndPost(context.server, "/health", [db](const Request&, Response& response) {
    picojson::object reply;
    bool up = db->run("SELECT 1");
    reply["ret"] = picojson::value(up ? 0.0 : 1.0);
    reply["status"] = picojson::value(up ? "ok" : "database unavailable");
    setJson(response, picojson::value(reply), up ? 200 : 503);
  });
}

}  // namespace service
