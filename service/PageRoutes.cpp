// The web pages the app's web views load: help and rules, app information, the campaign pages.
#include "service/PageFiles.h"
#include "service/Routes.h"

namespace service {

void addPageRoutes(RouteContext& context) {
  HttpServer& server = context.server;
  forEachPageFile(
      "common_contents", "/common_contents/", [&server](const std::string& url, const std::string& file) {
        server.route("GET", url, [file](const Request&, Response& response) { answerFile(file, response); });
      });
}

}  // namespace service
