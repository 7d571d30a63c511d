// GameUser: the steps of a first start that the top screen's first-run flow calls.
#include "GameUser.h"

#include "engine/log/Log.h"

void GameUser::startRestoreFlow(std::function<void(bool again)> callback) {
  // Without the flow the player starts afresh, which is the start dialog's "new start" answer.
  engine::log(engine::LogPriority::Info, "GameUser", "restore flow not built yet; starting afresh");
  if (callback) callback(false);
}
