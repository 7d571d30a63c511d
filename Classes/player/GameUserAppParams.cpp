// GameUser: the app-parameter document.
#include "GameUser.h"

#include "engine/log/Log.h"

void GameUser::loadAppParams(std::function<void(bool ok)> callback) {
  // Until the document is fetched, the stored values of the last one hold, as on a start offline.
  engine::log(engine::LogPriority::Info, "GameUser", "app parameters not built yet; the stored ones hold");
  if (callback) callback(true);
}
