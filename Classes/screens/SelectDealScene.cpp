// SelectDealScene: its analytics screen name.
#include "SelectDealScene.h"

#include "Classes/foundation/GoogleAnalyticsService.h"

void SelectDealScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(GoogleAnalyticsService::SCREEN_NAME_SELECT_STAGE);
}

std::string SelectDealScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_SELECT_STAGE;
}
