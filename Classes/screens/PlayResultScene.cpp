// PlayResultScene: its analytics screen name.
#include "PlayResultScene.h"

#include "Classes/foundation/GoogleAnalyticsService.h"

void PlayResultScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(GoogleAnalyticsService::SCREEN_NAME_PLAY_RESULT);
}

std::string PlayResultScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_PLAY_RESULT;
}
