// The table of built-in endpoint groups and small helpers every group uses.
#include <picojson.h>

#include "service/Routes.h"

namespace service {

// Holds the list of endpoint groups and the helpers that register a handler for two methods and
// fill in a JSON answer. The list is built on the first call and stays put afterwards, so the
// returned reference can be kept. The scope is only data here: whoever walks the list decides by
// it whether to call a group's function.
const std::vector<RouteGroupEntry>& builtInRouteGroups() {
  static const std::vector<RouteGroupEntry> groups = {
      {"health", addHealthRoutes, RouteScope::Always},
      {"dealReports", addDealReportRoutes, RouteScope::Always},
      {"registration", addRegistrationRoutes, RouteScope::Always},
      {"serverTime", addServerTimeRoutes, RouteScope::Always},
      {"ranking", addRankingRoutes, RouteScope::Always},
      {"profile", addProfileRoutes, RouteScope::Always},
      {"dealData", addDealDataRoutes, RouteScope::Always},
      {"appParams", addAppParamRoutes, RouteScope::Always},
      {"designs", addDesignRoutes, RouteScope::Always},
      {"pages", addPageRoutes, RouteScope::Always},
      {"campaign", addCampaignRoutes, RouteScope::Always},
      {"test", addTestRoutes, RouteScope::TestOnly},
  };
  return groups;
}

void routeGetAndPost(HttpServer& server, const std::string& path, const Handler& handler) {
  server.route("GET", path, handler);
  server.route("POST", path, handler);
}

// Leaves the response's other headers alone, so a handler can add its own before or after this
// call.
void setJson(Response& response, const picojson::value& document, int status) {
  response.status = status;
  response.contentType = "application/json";
  response.body = document.serialize();
}

}  // namespace service
