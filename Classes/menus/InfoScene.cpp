// InfoScene: its analytics screen name.
#include "InfoScene.h"

#include "Classes/foundation/GoogleAnalyticsService.h"

InfoScene* InfoScene::create() {
  return engine::createAutoreleased<InfoScene>();
}

void InfoScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(analyticsScreenName());
}

std::string InfoScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_INFO;
}
