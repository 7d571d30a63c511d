// SelectDealScene: its analytics screen name.
#include "SelectDealScene.h"

#include "GoogleAnalyticsService.h"

void SelectDealScene::sendScreenAnalyze() { GoogleAnalyticsService::sendScreenName("SelectDeal"); }
