// PlayResultScene: its analytics screen name.
#include "PlayResultScene.h"

#include "GoogleAnalyticsService.h"

void PlayResultScene::sendScreenAnalyze() { GoogleAnalyticsService::sendScreenName("Result"); }
