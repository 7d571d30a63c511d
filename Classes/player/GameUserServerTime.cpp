// GameUser: the server-time refresh.
#include "GameUser.h"

#include "engine/log/Log.h"

void GameUser::updateServerTime(std::function<void(bool ok)> callback) {
  if (userId.empty()) return;
  // NOTE: the server-time request itself belongs with the registration; until it is here the
  // refresh answers at once as not refreshed, so its callers go on.
  engine::log(engine::LogPriority::Info, "GameUser", "server time refresh: not built yet");
  if (callback) callback(false);
}
