// ContentsManager: the one-shot authorization and single-file fetches with their image check.
#include "ContentsManager.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "Classes/foundation/MyHelpers.h"
#include "engine/log/Log.h"

const std::string ContentsManager::CARD_KEY = "card";
const std::string ContentsManager::CARD_BACK_KEY = "card_back_";
const std::string ContentsManager::BACKGROUND_KEY = "background";

namespace {

// The strict size test keeps the subtraction from wrapping and means a text equal to the suffix
// does not match.
bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The fetched body waits here until it is known to be whole and valid.
std::string partPath(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a folder: "v1.2/card" becomes "v1.2/card.part", while
  // "v1.2/card.png" becomes "v1.2/card.part.png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".part";
  // The suffix stays last, so the image check reads the file by its kind.
  return path.substr(0, dot) + ".part" + path.substr(dot);
}

}  // namespace

ContentsManager* ContentsManager::getInstance() {
  static ContentsManager* instance = new ContentsManager();
  return instance;
}

void ContentsManager::setNextAuthorizationBasic(const std::string& user, const std::string& password) {
  nextAuthorizationHeader = "Authorization: Basic " + MyHelpers::base64Encode(user + ":" + password);
}

void ContentsManager::downloadFile(const std::string& url, const std::string& path,
                                   std::function<void(bool ok)> callback) {
  std::vector<std::string> headers;
  // The exchange empties the member before the request starts, so the header is spent even when
  // this fetch fails; a retry must set it again.
  if (!nextAuthorizationHeader.empty()) headers.push_back(std::exchange(nextAuthorizationHeader, {}));
  const std::string requestUrl =
      url + "?dummy=" + std::to_string(static_cast<long long>(MyHelpers::getCurrentTime()));
  const std::string part = partPath(path);
  // The closure holds copies of both paths and the callback, so it does not depend on this call's
  // arguments still existing.
  MyHelpers::download(requestUrl, headers, {}, part, [path, part, callback](int status, bool ok) {
    const bool image = endsWith(path, ".png") || endsWith(path, ".jpg");
    if (ok && image && !MyHelpers::isValidTextureImageFile(part)) {
      engine::log(engine::LogPriority::Warn, "ContentsManager",
                  "downloaded picture does not decode; dropped");
      ok = false;
    }
    // The part file sits in the target's folder, so the rename stays within one file system and
    // path keeps its old content until this step.
    if (ok && std::rename(part.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
      // This also runs after a failed image check or rename, so the status logged below can be a
      // successful one.
      std::remove(part.c_str());
      engine::log(engine::LogPriority::Info, "ContentsManager",
                  MyHelpers::formatString("download failed (status %d)", status));
    }
    if (callback) callback(ok);
  });
}
