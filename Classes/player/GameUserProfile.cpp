// GameUser: the player's profile on the ranking server and its local cache (nickname, country and the
// picture file), renewed at most once an hour.
#include "GameUser.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "GameUserPrefs.h"
#include "engine/log/Log.h"
#include "engine/resources/TextureStore.h"

namespace {

// Reads and edits the player's profile and keeps a local copy of it in preferences and one picture
// file. getUserProfileImage answers from that copy while it is fresh; otherwise getUserProfile
// asks the server, the picture is downloaded beside the old one, takeDownloadedImage swaps it in
// and storeCache records the result. storeCache comes last, so a failed step leaves the old time
// in place and a later call can try again. updateUserProfile drops the copy after a successful
// edit.
constexpr const char* kTag = "GameUser";
constexpr double kCacheSeconds = 3600;

std::string profileUrl(const std::string& id) {
  return Constant::RANKING::BASE_URL +
         MyHelpers::formatString("/ranking/en/%s/profile_edit/", MyHelpers::urlEncode(id).c_str());
}

// The "user"/"User" object of a reply; empty when the reply is no object or lacks it.
picojson::object profileOf(int status, const picojson::value& reply) {
  // An empty object is the one sign of failure, which getUserProfile and updateUserProfile test
  // with empty().
  if (status != 200 || !reply.is<picojson::object>()) return {};
  return MyHelpers::picojsonGetObject(reply.get<picojson::object>(), "user/User");
}

// A missing member and one of another type both read as empty text; the type test must come first
// because picojson's get fails on a mismatch.
std::string member(const picojson::object& profile, const char* name) {
  auto found = profile.find(name);
  if (found == profile.end() || !found->second.is<std::string>()) return std::string();
  return found->second.get<std::string>();
}

// Drops the cached texture first, so a file replaced under the same name is read anew.
bool reloadTexture(const std::string& path) {
  engine::TextureStore::instance().remove(path);
  return MyHelpers::addTextureCache(path);
}

// With defaultImage true there is no picture file to go with the entry, and getUserProfileImage
// answers with an empty path.
void storeCache(const std::string& nickname, const std::string& country, bool defaultImage) {
  MyUserDefault* prefs = MyUserDefault::getInstance();
  prefs->setDoubleForKey(GameUser::USER_IMAGE_PREV_TIME_KEY, MyHelpers::getCurrentTime());
  prefs->setStringForKey("user.nickname", nickname);
  prefs->setStringForKey("user.country", country);
  prefs->setBoolForKey("user.defImage", defaultImage);
}

}  // namespace

// True only when target now holds the new picture. On failure the download is removed and target
// is left as it was.
bool GameUser::takeDownloadedImage(const std::string& downloaded, const std::string& target) {
  std::error_code error;
  if (!MyHelpers::isValidTextureImageFile(downloaded)) {
    engine::log(engine::LogPriority::Warn, kTag, "downloaded picture is no image; the old one stays");
    std::filesystem::remove(downloaded, error);
    return false;
  }
  // rename replaces an existing target in one step, so the old picture need not be deleted first.
  // The error_code form reports failure without throwing.
  std::filesystem::rename(downloaded, target, error);
  if (!error) return true;
  engine::log(engine::LogPriority::Warn, kTag, "downloaded picture could not replace the old one");
  std::filesystem::remove(downloaded, error);
  return false;
}

void GameUser::getUserProfile(const std::string& id, ProfileCallback callback) {
  MyHelpers::RequestFields fields;
  fields.push_back({"json", "1"});
  MyHelpers::postRequest(
      profileUrl(id), {}, fields,
      MyHelpers::ValueReply([callback = std::move(callback)](int status, const picojson::value& reply) {
        const picojson::object profile = profileOf(status, reply);
        if (profile.empty()) {
          engine::logf(engine::LogPriority::Warn, kTag, "profile not read (status %d)", status);
        }
        // profile lives only for this call; a receiver that needs it later must copy it.
        if (callback) callback(!profile.empty(), profile);
      }));
}

void GameUser::updateUserProfile(const std::string& nickname, const std::string& country,
                                 std::function<void(bool ok)> callback) {
  MyHelpers::RequestFields fields;
  fields.push_back({"json", "1"});
  fields.push_back({"edit", "1"});
  fields.push_back({"nickname", nickname});
  // An empty country is sent as "---", not as an empty field.
  fields.push_back({"country", country.empty() ? "---" : country});
  const uint64_t generation = mGeneration;
  MyHelpers::postRequest(
      profileUrl(userId), {}, fields,
      MyHelpers::ValueReply(
          [generation, callback = std::move(callback)](int status, const picojson::value& reply) {
            const bool ok = !profileOf(status, reply).empty();
            if (!ok) engine::logf(engine::LogPriority::Warn, kTag, "profile not edited (status %d)", status);
            // The cache is dropped before the callback runs, and only if isLive still accepts the
            // generation noted at sending. The callback gets its answer in either case.
            if (ok && isLive(generation)) getInstance()->removeUserProfileCache();
            if (callback) callback(ok);
          }));
}

void GameUser::getUserProfileImage(ProfileImageCallback callback) {
  const std::string path = MyHelpers::getWritablePath() + USER_IMAGE_FILE;
  const double age = MyHelpers::getCurrentTime() - player_prefs::readDouble(USER_IMAGE_PREV_TIME_KEY, 0);
  // With a stored time of 1000, a call at 4599 still uses the cache and one at 4600 asks the
  // server.
  if (age < kCacheSeconds) {
    const std::string nickname = player_prefs::readString("user.nickname", "");
    const std::string country = player_prefs::readString("user.country", "");
    if (player_prefs::readBool("user.defImage", false)) {
      if (callback) callback(true, nickname, country, std::string());
      return;
    }
    // If the picture file cannot be loaded, the call falls through to the server even though the
    // cache is fresh.
    if (reloadTexture(path)) {
      if (callback) callback(true, nickname, country, path);
      return;
    }
  }
  getUserProfile(userId, [path, callback = std::move(callback)](bool ok, const picojson::object& profile) {
    // Holds callback by reference, so it may be used only within this reply. The download lambda
    // runs later and therefore captures its own copy.
    auto answer = [&callback](bool good, const std::string& n, const std::string& c, const std::string& p) {
      if (callback) callback(good, n, c, p);
    };
    if (!ok) {
      answer(false, "", "", "");
      return;
    }
    const std::string nickname = member(profile, "nickname");
    const std::string country = member(profile, "country_name");
    const std::string image = member(profile, "image_url");
    // The default picture is never downloaded; success with an empty path tells the caller to use
    // it.
    if (image == Constant::RANKING::USER_DEF_IMAGE) {
      storeCache(nickname, country, true);
      answer(true, nickname, country, "");
      return;
    }
    // An empty image_url is refused too, as it has no leading "/". The names are still handed
    // over, but not cached.
    if (!isRankingImagePath(image)) {
      // A path that does not start at the ranking root's "/" could lead to another host.
      engine::log(engine::LogPriority::Warn, kTag, "profile picture path refused; no download");
      answer(false, nickname, country, "");
      return;
    }
    // The time in whole seconds makes the address change, so an HTTP cache does not answer with an
    // earlier picture.
    const std::string url =
        Constant::RANKING::BASE_URL + image +
        MyHelpers::formatString("?dummy=%lld", static_cast<long long>(MyHelpers::getCurrentTime()));
    // Downloading to a separate name keeps the current picture intact until the new one has been
    // checked.
    const std::string partial = path + ".part";
    MyHelpers::download(url, {}, {}, partial, [=](int status, bool written) {
      // The order matters: the file is moved only after a complete download with status 200, and
      // its texture is read only after the move.
      if (status == 200 && written && takeDownloadedImage(partial, path) && reloadTexture(path)) {
        storeCache(nickname, country, false);
        if (callback) callback(true, nickname, country, path);
        return;
      }
      engine::logf(engine::LogPriority::Warn, kTag, "profile picture not loaded (status %d)", status);
      if (callback) callback(false, nickname, country, "");
    });
  });
}
