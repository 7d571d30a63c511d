// PlayResultScene: its analytics screen name.
#include "PlayResultScene.h"

#include "Classes/foundation/GoogleAnalyticsService.h"

void PlayResultScene::sendScreenAnalyze() { GoogleAnalyticsService::sendScreenName("Result"); }
