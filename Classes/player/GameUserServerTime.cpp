// GameUser: the web service's date and time, which the lives and the daily stamp run on.
#include "GameUser.h"

#include <utility>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "engine/json/JsonTree.h"
#include "engine/log/Log.h"

namespace {

constexpr const char* kTag = "GameUser";
// "ret" 2: the service answered its time but has nothing for the lives.
constexpr int kRetTimeOnly = 2;

}  // namespace

void GameUser::updateServerTime(std::function<void(bool ok)> callback) {
  if (userId.empty()) return;
  MyHelpers::RequestFields fields;
  fields.push_back({"appli_id", Constant::WAPI::APPLI_ID});
  fields.push_back({"game_key", Constant::WAPI::GAME_LIFE_KEY});
  fields.push_back({"access_key", Constant::WAPI::ACCESS_KEY});
  fields.push_back({"user_id", userId});
  const uint64_t generation = mGeneration;
  auto reply = [generation, callback = std::move(callback)](int status, const engine::JsonNode* root) {
    auto answer = [&callback](bool ok) {
      if (callback) callback(ok);
    };
    if (status != 200 || root == nullptr) {
      engine::logf(engine::LogPriority::Warn, kTag, "server time not answered (status %d)", status);
      answer(false);
      return;
    }
    const int ret = engine::jsonGetInt(root, "ret", -1);
    // A player object made anew meanwhile keeps its own clock: only the live one takes the answer.
    const bool live = isLive(generation);
    if (live) getInstance()->updateServerTime(root);
    if (ret == 0) {
      if (live) getInstance()->checkLifeRecovery();
      answer(true);
      return;
    }
    if (ret == kRetTimeOnly) {
      answer(true);
      return;
    }
    engine::logf(engine::LogPriority::Warn, kTag, "server time answered ret %d", ret);
    answer(false);
  };
  MyHelpers::postRequest(Constant::WAPI::BASE_URL_HTTP + Constant::WAPI::WAPI_GET_TIME, {}, fields,
                         MyHelpers::TreeReply(std::move(reply)));
}

void GameUser::updateServerTime(const engine::JsonNode* reply) {
  sToday = reply != nullptr ? reply->getString("date", "") : std::string();
  sTime = reply != nullptr ? reply->getString("time", "") : std::string();
  serverTimeSyncClock = MyHelpers::getCurrentTime();
}
