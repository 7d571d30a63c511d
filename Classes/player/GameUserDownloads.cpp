// GameUser: the download lists of the app-parameter document and the thumbnail sheet of the
// downloadable designs.
#include "Classes/player/GameUser.h"

#include <cmath>
#include <limits>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "ContentsManager.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"

namespace {

const picojson::value* member(const picojson::value& object, const char* key) {
  if (!object.is<picojson::object>()) return nullptr;
  const picojson::object& fields = object.get<picojson::object>();
  const auto found = fields.find(key);
  return found == fields.end() ? nullptr : &found->second;
}

// The document is outside input: a threshold that is no whole number in the int range reads as 0.
int intOf(const picojson::value& object, const char* key, int fallback) {
  const picojson::value* value = member(object, key);
  if (value == nullptr || !value->is<double>()) return fallback;
  const double number = value->get<double>();
  if (!std::isfinite(number) || number < std::numeric_limits<int>::min() ||
      number > std::numeric_limits<int>::max())
    return fallback;
  return static_cast<int>(number);
}

std::string stringOf(const picojson::value& object, const char* key, const std::string& fallback) {
  const picojson::value* value = member(object, key);
  return value != nullptr && value->is<std::string>() ? value->get<std::string>() : fallback;
}

const picojson::array* arrayOf(const picojson::value& object, const char* key) {
  const picojson::value* value = member(object, key);
  return value != nullptr && value->is<picojson::array>() ? &value->get<picojson::array>() : nullptr;
}

std::string indexed(const char* pattern, size_t i) {
  return MyHelpers::formatString(pattern, static_cast<int>(i));
}

void loadPairs(const picojson::array& elements, const char* unlockKey, const char* urlKey,
               std::vector<GameUser::DownloadItem>& list) {
  MyUserDefault* store = MyUserDefault::getInstance();
  list.clear();
  for (size_t i = 0; i < elements.size(); ++i) {
    const int unlock = intOf(elements[i], "unlock", 0);
    const std::string url = stringOf(elements[i], "url", "");
    list.emplace_back(unlock, url);
    store->setIntegerForKey(indexed(unlockKey, i), unlock);
    store->setStringForKey(indexed(urlKey, i), url);
  }
}

void loadBackgrounds(const picojson::array& elements, std::vector<GameUser::DownloadBackgroundItem>& list) {
  MyUserDefault* store = MyUserDefault::getInstance();
  list.clear();
  for (size_t i = 0; i < elements.size(); ++i) {
    GameUser::DownloadBackgroundItem item;
    item.unlock = intOf(elements[i], "unlock", 0);
    item.url = stringOf(elements[i], "url", "");
    item.bottomLeft = stringOf(elements[i], "trim", GameUser::DownloadBackgroundItem::BOTTOM_LEFT) ==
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
    loadPairs(*cards, "card.unlock.%d", "card.url.%d", downloadCards);
  if (const picojson::array* backs = arrayOf(download, "cardBack"))
    loadPairs(*backs, "cardBack.unlock.%d", "cardBack.url.%d", downloadCardBacks);
  const picojson::value* thumbnail = member(download, "thumbnail");
  if (thumbnail == nullptr || !thumbnail->is<picojson::object>()) return;
  const std::string date = stringOf(*thumbnail, "date", "");
  thumbnailUrl = stringOf(*thumbnail, "url", "");
  MyUserDefault::getInstance()->setStringForKey("thumbnail.url", thumbnailUrl);
  const bool sameSheet = !designThumbnailDate.empty() && designThumbnailDate == date;
  const bool sheetThere = engine::Files::instance().isFile(MyHelpers::getWritablePath() + "thumbnail.plist");
  if (sameSheet && sheetThere) return;
  downloadThumbnail(date);
}

void GameUser::downloadThumbnail(const std::string& date) {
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
