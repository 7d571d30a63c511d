#include "Classes/player/GameUser.h"

#include "engine/log/Log.h"

void GameUser::loadDownloads(const picojson::value& download) {
  if (download.is<picojson::null>()) return;
  engine::log(engine::LogPriority::Info, "GameUser",
              "app parameters: the \"download\" object is not applied yet");
}
