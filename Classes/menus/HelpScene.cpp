// HelpScene: its analytics screen name.
#include "HelpScene.h"

#include "Classes/foundation/GoogleAnalyticsService.h"

HelpScene* HelpScene::create() {
  return engine::createAutoreleased<HelpScene>();
}

void HelpScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(analyticsScreenName());
}

std::string HelpScene::analyticsScreenName() const {
  return mRulePage ? GoogleAnalyticsService::SCREEN_NAME_RULE : GoogleAnalyticsService::SCREEN_NAME_HELP;
}
