// The campaign download server: top pictures and designs, each only with the right Basic pair. The
// pictures are the sheet tool's (tools/sheets/Campaign.sheets): the plain names hand out the
// high-resolution files, the "_small" names the ones at one pixel per point.
#include <picojson.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "service/PageFiles.h"
#include "service/Routes.h"

namespace service {
namespace {

struct Credentials {
  std::mutex lock;
  std::string settingsFile = SOLITAIRE_EXAMPLE_SETTINGS;
};

Credentials& credentials() {
  static Credentials value;
  return value;
}

std::string base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
    if (left > 1) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return out;
}

// "Basic " and the base64 of "user:password" from the settings file's "keys"; empty when unreadable,
// so that no request is then accepted.
std::string expectedAuthorization() {
  std::string file;
  {
    std::lock_guard<std::mutex> guard(credentials().lock);
    file = credentials().settingsFile;
  }
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  picojson::value document;
  if (!picojson::parse(document, text.str()).empty() || !document.is<picojson::object>()) return "";
  const picojson::value& keys = document.get("keys");
  if (!keys.is<picojson::object>()) return "";
  const picojson::value& user = keys.get("campaignUser");
  const picojson::value& password = keys.get("campaignPassword");
  if (!user.is<std::string>() || !password.is<std::string>()) return "";
  if (user.get<std::string>().empty() || password.get<std::string>().empty()) return "";
  return "Basic " + base64(user.get<std::string>() + ":" + password.get<std::string>());
}

void refuse(Response& response) {
  response.status = 401;
  response.contentType = "text/plain";
  response.body = "authorization required";
  response.headers.push_back({"WWW-Authenticate", "Basic realm=\"campaign\""});
}

// Only the files present when the service starts get a route, so no request path ever reaches
// outside the campaign folder.
template <typename Add>
void forEachCampaignFile(const std::filesystem::path& folder, const std::string& suffix, const Add& add) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path file = entry.path();
    if (!entry.is_regular_file(error)) continue;
    if (file.extension() != ".png" && file.extension() != ".plist") continue;
    add(file.stem().string() + suffix + file.extension().string(), file.string());
  }
}

}  // namespace

std::string campaignFolder() {
  return SOLITAIRE_CAMPAIGN_DIR;
}

void setCampaignSettingsFile(const std::string& path) {
  std::lock_guard<std::mutex> guard(credentials().lock);
  credentials().settingsFile = path;
}

void addCampaignRoutes(RouteContext& context) {
  HttpServer& server = context.server;
  auto add = [&server](const std::string& name, const std::string& file) {
    routeGetAndPost(server, "/campaign/morvesta/design/" + name,
                    [file](const Request& request, Response& response) {
                      const std::string* given = request.header("Authorization");
                      const std::string expected = expectedAuthorization();
                      if (given == nullptr || expected.empty() || *given != expected) {
                        refuse(response);
                        return;
                      }
                      answerFile(file, response);
                    });
  };
  const std::filesystem::path root(campaignFolder());
  forEachCampaignFile(root / "resources-hd", "", add);
  forEachCampaignFile(root / "resources", "_small", add);
}

}  // namespace service
