// GameUser: the download lists of the app-parameter document and the thumbnail sheet of the
// downloadable designs.
#include "Classes/player/GameUser.h"

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "ContentsManager.h"
#include "GameUserDocument.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"

namespace {

// The document is outside input: a value of the wrong type keeps its default and is logged by the
// reader; an element that is no object still takes its place in the list (the list index is the
// design number), with every default.
void warnIfNoObject(const picojson::value& element, const char* list) {
  if (element.is<picojson::object>()) return;
  engine::logf(engine::LogPriority::Warn, "GameUser", "app parameters: a \"%s\" design is not an object",
               list);
}

const picojson::array* arrayOf(const picojson::value& object, const char* key) {
  const picojson::value& value = app_document::arrayMember(object, key);
  return value.is<picojson::array>() ? &value.get<picojson::array>() : nullptr;
}

std::string indexed(const char* pattern, size_t i) {
  return MyHelpers::formatString(pattern, static_cast<int>(i));
}

void loadPairs(const picojson::array& elements, const char* name, const char* unlockKey, const char* urlKey,
               std::vector<GameUser::DownloadItem>& list) {
  MyUserDefault* store = MyUserDefault::getInstance();
  list.clear();
  for (size_t i = 0; i < elements.size(); ++i) {
    warnIfNoObject(elements[i], name);
    const int unlock = app_document::readInt(elements[i], "unlock", 0);
    const std::string url = app_document::readString(elements[i], "url", "");
    list.emplace_back(unlock, url);
    store->setIntegerForKey(indexed(unlockKey, i), unlock);
    store->setStringForKey(indexed(urlKey, i), url);
  }
}

void loadBackgrounds(const picojson::array& elements, std::vector<GameUser::DownloadBackgroundItem>& list) {
  MyUserDefault* store = MyUserDefault::getInstance();
  list.clear();
  for (size_t i = 0; i < elements.size(); ++i) {
    warnIfNoObject(elements[i], "background");
    GameUser::DownloadBackgroundItem item;
    item.unlock = app_document::readInt(elements[i], "unlock", 0);
    item.url = app_document::readString(elements[i], "url", "");
    item.bottomLeft =
        app_document::readString(elements[i], "trim", GameUser::DownloadBackgroundItem::BOTTOM_LEFT) ==
        GameUser::DownloadBackgroundItem::BOTTOM_LEFT;
    store->setIntegerForKey(indexed("background.unlock.%d", i), item.unlock);
    store->setStringForKey(indexed("background.url.%d", i), item.url);
    store->setBoolForKey(indexed("background.bottomLeft.%d", i), item.bottomLeft);
    list.push_back(std::move(item));
  }
}

}  // namespace

void GameUser::loadDownloads(const picojson::value& download) {
  if (!download.is<picojson::object>()) return;
  if (const picojson::array* backgrounds = arrayOf(download, "background"))
    loadBackgrounds(*backgrounds, downloadBackgrounds);
  if (const picojson::array* cards = arrayOf(download, "card"))
    loadPairs(*cards, "card", "card.unlock.%d", "card.url.%d", downloadCards);
  if (const picojson::array* backs = arrayOf(download, "cardBack"))
    loadPairs(*backs, "cardBack", "cardBack.unlock.%d", "cardBack.url.%d", downloadCardBacks);
  const picojson::value& thumbnail = app_document::objectMember(download, "thumbnail");
  if (!thumbnail.is<picojson::object>()) return;
  const std::string date = app_document::readString(thumbnail, "date", "");
  thumbnailUrl = app_document::readString(thumbnail, "url", "");
  MyUserDefault::getInstance()->setStringForKey("thumbnail.url", thumbnailUrl);
  const bool sameSheet = !designThumbnailDate.empty() && designThumbnailDate == date;
  const bool sheetThere = engine::Files::instance().isFile(MyHelpers::getWritablePath() + "thumbnail.plist");
  if (sameSheet && sheetThere) return;
  downloadThumbnail(date);
}

void GameUser::downloadThumbnail(const std::string& date) {
  // A service without a sheet names no address: there is nothing to fetch, and nothing failed.
  if (thumbnailUrl.empty()) return;
  if (thumbnailDownloading) return;
  thumbnailDownloading = true;
  const uint64_t generation = mGeneration;
  ContentsManager::getInstance()->downloadSpriteFrame(
      ContentsManager::THUMBNAIL_KEY, 0, thumbnailUrl, [generation, date](bool ok) {
        // A restore re-created the player data meanwhile: the new object knows nothing of this fetch.
        if (!isLive(generation)) return;
        GameUser* user = GameUser::getInstance();
        user->thumbnailDownloading = false;
        if (!ok) {
          engine::log(engine::LogPriority::Info, "GameUser", "the thumbnail sheet did not download");
          return;
        }
        if (date.empty()) return;
        user->designThumbnailDate = date;
        MyUserDefault::getInstance()->setStringForKey("designThumbnailDate", date);
      });
}
