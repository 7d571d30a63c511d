// GameUser: the server-time request.
#include "GameUser.h"

#include "engine/log/Log.h"

void GameUser::updateServerTime(std::function<void(bool)> callback) {
  (void)callback;
  if (userId.empty()) return;
  engine::log(engine::LogPriority::Info, "GameUser", "server time request: not built yet");
}
