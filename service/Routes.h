// Endpoint groups of the local service: each group registers its routes (and its tables) in one function.
#pragma once

#include <string>
#include <vector>

#include "service/HttpServer.h"
#include "service/ServiceDb.h"

namespace picojson {
class value;
}

namespace service {

/// What a group's registration function gets: the server to add routes to and the database.
struct RouteContext {
  HttpServer& server;
  ServiceDb& db;
  /// The game-data access key the service was given at start; empty refuses every keyed request.
  std::string accessKey;
  /// The ranking access key (posts to a board); empty refuses every post.
  std::string rankingAccessKey;
};

using RouteGroup = void (*)(RouteContext& context);

/// Whether a group belongs to every run or only to runs that serve the test endpoints.
enum class RouteScope { Always, TestOnly };

struct RouteGroupEntry {
  const char* name;
  RouteGroup add;
  RouteScope scope;
};

/// The built-in groups, in registration order. A new endpoint group is one function plus one line here.
const std::vector<RouteGroupEntry>& builtInRouteGroups();

/// Registers one handler for both GET and POST of a path.
void routeGetAndPost(HttpServer& server, const std::string& path, const Handler& handler);

/// Makes a response a JSON document.
void setJson(Response& response, const picojson::value& document, int status = 200);

/// GET/POST "/health": {"ret":0,"status":"ok"} while the database answers.
void addHealthRoutes(RouteContext& context);

/// POST "/wapi_gamedata/addGameDataUser/": a deal's played or cleared report, counted per deal.
void addDealReportRoutes(RouteContext& context);

/// POST "/rest/wapi/ranking/@regist_user/": a new player's nickname (and country) get a user id.
void addRegistrationRoutes(RouteContext& context);

/// POST "/wapi_gamedata/getServerTime/": the service's date and time.
void addServerTimeRoutes(RouteContext& context);

/// POST "/ranking/<lang>/<user id>/<board>/<n>/leader_board_f[_key]/": a post to a board, or the board.
void addRankingRoutes(RouteContext& context);

/// POST "/ranking/<lang>/<user id>/profile_edit/" and ".../profile_image/", GET "/ranking/image/<token>.png".
void addProfileRoutes(RouteContext& context);

/// POST "/wapi_gamedata/getGameData/" (a deal and its solution) and ".../getGameData2/" (its statistics).
void addDealDataRoutes(RouteContext& context);

/// POST "/common_contents/brasquel/app_data/halvanis.json": the app-parameter document; GET the
/// message list "messages.json" and the message picture "message_image.png" beside it.
void addAppParamRoutes(RouteContext& context);

/// GET/POST "/design/large/<file>" and "/design/small/<file>": the downloadable design sheets and
/// pictures of designFolder() (high-resolution and plain), with the thumbnail sheet.
void addDesignRoutes(RouteContext& context);
/// Where the generated downloadable designs lie.
std::string designFolder();

/// GET "/common_contents/...": the help, rules, information and campaign pages of the web views.
void addPageRoutes(RouteContext& context);

/// GET/POST "/campaign/morvesta/design/<file>": the campaign's pictures and designs of
/// campaignFolder(), the high-resolution ones under their own names and the plain ones under
/// "<name>_small.<suffix>" (what old devices ask for); served only with the Basic pair of the
/// settings file's "keys" (campaignUser, campaignPassword); any other request gets 401 and no file.
void addCampaignRoutes(RouteContext& context);
/// Where the generated campaign pictures lie (resources-hd/ and resources/ below it).
std::string campaignFolder();
/// The settings file whose Basic pair the campaign routes accept (the repository's example by default).
void setCampaignSettingsFile(const std::string& path);

/// The "/test/..." endpoints the client tests use: echo, delay, status, file, truncated.
/// The "/test/..." endpoints the client tests use: echo, delay, status, file, truncated, and
/// POST "/test/script" (form: path, status, body, delay, content_type) and "/test/script/clear" (path,
/// or every script when missing) to script a path's reply from outside the process.
void addTestRoutes(RouteContext& context);

}  // namespace service
