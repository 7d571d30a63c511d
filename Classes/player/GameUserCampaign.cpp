#include "Classes/player/GameUser.h"

#include "engine/log/Log.h"

void GameUser::loadCampaign(const picojson::value& campaign) {
  if (campaign.is<picojson::null>()) return;
  engine::log(engine::LogPriority::Info, "GameUser",
              "app parameters: the \"campaign\" object is not applied yet");
}
