// SelectDealScene: its analytics screen name.
#include "SelectDealScene.h"

#include "Classes/foundation/GoogleAnalyticsService.h"

void SelectDealScene::sendScreenAnalyze() { GoogleAnalyticsService::sendScreenName("SelectDeal"); }
