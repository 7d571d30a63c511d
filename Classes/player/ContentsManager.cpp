// ContentsManager: design file names, fetches into the writable folder and the record of what is there.
#include "ContentsManager.h"

#include <cmath>
#include <memory>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/PngCodec.h"
#include "engine/resources/SheetReader.h"
#include "engine/resources/TextureStore.h"

namespace {

constexpr const char* kTag = "ContentsManager";
constexpr const char* kRecordKey = "downloaded.%s.%d";

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string withCacheBuster(const std::string& url) {
  const long long seconds = static_cast<long long>(std::floor(MyHelpers::getCurrentTime()));
  return url + "?dummy=" + std::to_string(seconds);
}

// Every fetch gets its own temporary names beside its targets, so two fetches of one design never
// write into each other's files; the last one that arrives whole wins.
std::string temporaryFor(const std::string& target) {
  static unsigned long sNext = 0;
  return target + ".part" + std::to_string(++sNext);
}

bool decodesAsPicture(const std::string& path) {
  return MyHelpers::isValidTextureImageFile(path);
}

// A sheet is usable when its description parses and every frame lies inside its decoded picture.
bool isWholeSheet(const std::string& plistPath, const std::string& pngPath) {
  engine::Files& files = engine::Files::instance();
  std::string error;
  const auto sheet = engine::parseSheet(files.readAll(plistPath), &error);
  if (!sheet) {
    engine::logf(engine::LogPriority::Warn, kTag, "downloaded sheet does not parse: %s", error.c_str());
    return false;
  }
  engine::png::Pixels pixels;
  if (!engine::png::decode(files.readAll(pngPath), pixels, error)) {
    engine::logf(engine::LogPriority::Warn, kTag, "downloaded sheet picture does not decode: %s",
                 error.c_str());
    return false;
  }
  if (!engine::framesFitImage(*sheet, pixels.width, pixels.height, &error)) {
    engine::logf(engine::LogPriority::Warn, kTag, "downloaded sheet does not match its picture: %s",
                 error.c_str());
    return false;
  }
  return true;
}

void removeQuietly(const std::string& path) {
  engine::Files& files = engine::Files::instance();
  if (files.isFile(path)) files.remove(path);
}

// Moves a checked temporary file over its target and forgets what the caches held of the old one,
// so the next use reads the new file.
bool replaceWith(const std::string& temporary, const std::string& target) {
  if (!engine::Files::instance().rename(temporary, target)) {
    engine::logf(engine::LogPriority::Warn, kTag, "could not move a download into place (%s)",
                 target.c_str());
    removeQuietly(temporary);
    return false;
  }
  if (endsWith(target, ".plist")) engine::FrameAtlas::instance().removeSheet(target);
  engine::TextureStore::instance().remove(target);
  return true;
}

}  // namespace

ContentsManager* ContentsManager::sInstance = nullptr;

ContentsManager* ContentsManager::getInstance() {
  if (sInstance == nullptr) {
    sInstance = new ContentsManager();
    sInstance->checkFileContents();
  }
  return sInstance;
}

int ContentsManager::getInternalContentsCount(const std::string& kind) {
  if (kind == CARD_KEY) return 2;
  if (kind == CARD_BACK_KEY || kind == BACKGROUND_KEY) return 4;
  return 0;
}

std::string ContentsManager::getSpriteFrameName(const std::string& kind, int d) {
  const std::string name = MyHelpers::formatString("%s%d.plist", kind.c_str(), d + 1);
  if (d < getInternalContentsCount(kind)) return name;
  return MyHelpers::getWritablePath() + name;
}

void ContentsManager::setNextAuthorizationBasic(const std::string& user, const std::string& password) {
  nextAuthorizationHeader = "Authorization: Basic " + MyHelpers::base64Encode(user + ":" + password);
}

std::vector<std::string> ContentsManager::takeHeaders() {
  if (nextAuthorizationHeader.empty()) return {};
  std::vector<std::string> headers{nextAuthorizationHeader};
  nextAuthorizationHeader.clear();
  return headers;
}

bool ContentsManager::isDownloaded(const std::string& kind, int n) {
  for (int recorded : downloadedContents[kind])
    if (recorded == n) return true;
  return false;
}

void ContentsManager::record(const std::string& kind, int n) {
  if (isDownloaded(kind, n)) return;
  std::vector<int>& list = downloadedContents[kind];
  list.push_back(n);
  MyUserDefault* store = MyUserDefault::getInstance();
  store->setIntegerForKey(
      MyHelpers::formatString(kRecordKey, kind.c_str(), static_cast<int>(list.size()) - 1), n);
  store->synchronize();
}

void ContentsManager::downloadFile(const std::string& url, const std::string& path, Callback callback) {
  const std::string temporary = temporaryFor(path);
  const bool picture = endsWith(path, ".png") || endsWith(path, ".jpg");
  MyHelpers::download(withCacheBuster(url), takeHeaders(), {}, temporary,
                      [temporary, path, picture, callback](int status, bool ok) {
                        (void)status;
                        if (!ok || (picture && !decodesAsPicture(temporary))) {
                          removeQuietly(temporary);
                          return callback(false);
                        }
                        callback(replaceWith(temporary, path));
                      });
}

void ContentsManager::downloadSpriteFrame(const std::string& kind, int n, const std::string& url,
                                          Callback callback) {
  std::string u = url;
  if (MyOSService::isOldDevice()) {
    const size_t at = u.find("/large/");
    if (at != std::string::npos) u.replace(at, 7, "/small/");
  }
  if (!endsWith(u, ".png")) return downloadSheet(kind, n, u, std::move(callback));
  // The play screen and the card game read fronts and backgrounds only as sheets: a lone picture
  // of either would be recorded and never shown.
  if (kind == CARD_KEY || kind == BACKGROUND_KEY) {
    engine::logf(engine::LogPriority::Warn, kTag,
                 "a %s design must be a sheet, not a lone picture; not fetched", kind.c_str());
    return callback(false);
  }
  downloadPicture(kind, n, u, std::move(callback));
}

void ContentsManager::downloadPicture(const std::string& kind, int n, const std::string& url,
                                      Callback callback) {
  const std::string target = MyHelpers::getWritablePath() + kind + std::to_string(n) + ".png";
  const std::string temporary = temporaryFor(target);
  MyHelpers::download(withCacheBuster(url), takeHeaders(), {}, temporary,
                      [kind, n, target, temporary, callback](int status, bool ok) {
                        (void)status;
                        if (!ok || !decodesAsPicture(temporary)) {
                          removeQuietly(temporary);
                          return callback(false);
                        }
                        if (!replaceWith(temporary, target)) return callback(false);
                        ContentsManager::getInstance()->record(kind, n);
                        callback(true);
                      });
}

void ContentsManager::downloadSheet(const std::string& kind, int n, const std::string& url,
                                    Callback callback) {
  const std::string writable = MyHelpers::getWritablePath();
  // The thumbnail sheet is fetched as number 0 and kept without its number.
  const bool thumbnail = kind == THUMBNAIL_KEY;
  const std::string base = writable + kind + (thumbnail ? std::string() : std::to_string(n));
  const std::string plist = base + ".plist";
  const std::string png = base + ".png";
  auto parts = std::make_shared<std::pair<std::string, std::string>>(temporaryFor(plist), temporaryFor(png));
  const std::vector<std::string> headers = takeHeaders();
  auto fail = [parts, callback] {
    removeQuietly(parts->first);
    removeQuietly(parts->second);
    callback(false);
  };
  auto finish = [kind, n, plist, png, parts, callback, fail] {
    if (!decodesAsPicture(parts->second) || !isWholeSheet(parts->first, parts->second)) return fail();
    // The picture goes first: a description already in place then never names a missing picture.
    if (!replaceWith(parts->second, png) || !replaceWith(parts->first, plist)) return fail();
    if (n != CAMPAIGN_CONTENTS_ID) ContentsManager::getInstance()->record(kind, n);
    callback(true);
  };
  MyHelpers::download(withCacheBuster(url + ".plist"), headers, {}, parts->first,
                      [url, headers, parts, fail, finish](int status, bool ok) {
                        (void)status;
                        if (!ok) return fail();
                        MyHelpers::download(url + ".png", headers, {}, parts->second,
                                            [fail, finish](int pngStatus, bool pngOk) {
                                              (void)pngStatus;
                                              if (!pngOk) return fail();
                                              finish();
                                            });
                      });
}

void ContentsManager::checkFileContents() {
  moveDownloadContents();
  downloadedContents.clear();
  engine::Files& files = engine::Files::instance();
  MyUserDefault* store = MyUserDefault::getInstance();
  for (const char* kind : {CARD_KEY, CARD_BACK_KEY, BACKGROUND_KEY, THUMBNAIL_KEY}) {
    std::vector<int>& list = downloadedContents[kind];
    for (int i = 0;; ++i) {
      const int n = store->getIntegerForKey(MyHelpers::formatString(kRecordKey, kind, i), -1);
      if (n < 0) break;
      const std::string kindName = kind;
      std::string file;
      if (kindName == CARD_BACK_KEY)
        file = MyHelpers::getWritablePath() + CARD_BACK_KEY + std::to_string(n) + ".png";
      if (kindName == CARD_KEY || kindName == BACKGROUND_KEY) file = getSpriteFrameName(kind, n - 1);
      if (!file.empty() && !files.isFile(file)) continue;
      bool known = false;
      for (int recorded : list) known = known || recorded == n;
      if (!known) list.push_back(n);
    }
  }
}
