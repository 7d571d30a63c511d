// The page folder's files: found at registration, read at each request.
#include "service/PageFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace service {
namespace {

// The size test comes first because the subtraction would wrap around for a text shorter than the
// suffix.
bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string pagesFolder() {
  return SOLITAIRE_SERVICE_PAGES;
}

// The comparison is case-sensitive, so "a.PNG" falls through to application/octet-stream.
std::string contentTypeOf(const std::string& path) {
  if (endsWith(path, ".html")) return "text/html; charset=utf-8";
  if (endsWith(path, ".png")) return "image/png";
  if (endsWith(path, ".plist")) return "application/xml";
  if (endsWith(path, ".css")) return "text/css";
  if (endsWith(path, ".js")) return "text/javascript";
  return "application/octet-stream";
}

void forEachPageFile(
    const std::string& subfolder, const std::string& urlPrefix,
    const std::function<void(const std::string& urlPath, const std::string& filePath)>& add) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(pagesFolder()) / subfolder;
  std::error_code error;
  // A missing or unreadable folder sets the error code instead of throwing, and the loop then ends
  // without calling add.
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    // The generic form uses "/" on every platform, as the URL needs.
    const std::string relative = fs::relative(it->path(), root).generic_string();
    const std::string file = it->path().string();
    add(urlPrefix + relative, file);
    // With the prefix "/common_contents/", "help/index.html" is added a second time as
    // "/common_contents/help/"; an index.html at the root gets the bare prefix.
    if (it->path().filename() == "index.html") {
      add(urlPrefix + relative.substr(0, relative.size() - std::string("index.html").size()), file);
    }
  }
}

// The file is opened anew for each request, so a changed file is served without a restart, and one
// deleted since registration gives 404. An empty file still answers 200 with an empty body.
void answerFile(const std::string& filePath, Response& response) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) {
    response.status = 404;
    response.contentType = "text/plain";
    response.body = "not found";
    return;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  response.status = 200;
  response.contentType = contentTypeOf(filePath);
  response.body = bytes.str();
}

}  // namespace service
