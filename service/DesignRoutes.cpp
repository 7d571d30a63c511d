// The downloadable designs: card fronts, card backs, backgrounds and their thumbnail sheet, as the
// sheet tool writes them (tools/sheets/Designs.sheets). "/design/large/<file>" hands out the
// high-resolution pictures, "/design/small/<file>" (what old devices ask for) the plain ones.
#include <filesystem>

#include "service/PageFiles.h"
#include "service/Routes.h"

namespace service {
namespace {

// Only the files present when the service starts get a route, so no request path ever reaches
// outside the design folder.
void addFolder(HttpServer& server, const std::string& prefix, const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path file = entry.path();
    if (!entry.is_regular_file(error)) continue;
    if (file.extension() != ".png" && file.extension() != ".plist") continue;
    routeGetAndPost(
        server, prefix + file.filename().string(),
        [file = file.string()](const Request&, Response& response) { answerFile(file, response); });
  }
}

}  // namespace

std::string designFolder() {
  return SOLITAIRE_DESIGNS_DIR;
}

void addDesignRoutes(RouteContext& context) {
  const std::filesystem::path root(designFolder());
  addFolder(context.server, "/design/large/", root / "resources-hd");
  addFolder(context.server, "/design/small/", root / "resources");
}

}  // namespace service
