// HelpScene: its analytics screen name.
#include "HelpScene.h"

#include "Classes/foundation/GoogleAnalyticsService.h"

HelpScene* HelpScene::create() { return engine::createAutoreleased<HelpScene>(); }

void HelpScene::sendScreenAnalyze() { GoogleAnalyticsService::sendScreenName(mRulePage ? "Rule" : "Help"); }
