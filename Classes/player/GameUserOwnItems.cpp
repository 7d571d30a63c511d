// GameUser: the player's own items.
#include "GameUser.h"

#include "engine/log/Log.h"

void GameUser::getOwnItems(std::function<void(bool)> callback) {
  engine::log(engine::LogPriority::Info, "GameUser", "own items request: not built yet");
  if (callback) callback(false);
}
