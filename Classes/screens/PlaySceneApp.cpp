// PlayScene: what the app's background and foreground steps ask of the play screen: pausing and
// resuming the game logic, and the screen's analytics name.
#include "PlayScene.h"

#include "Classes/controller/GameLogicBase.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/MyOSService.h"

void PlayScene::onPauseScene() {
  if (mGameLogic != nullptr) mGameLogic->pause();
  removeAd();
}

void PlayScene::onResumeScene() {
  if (mPaused) return;
  if (mGameLogic != nullptr) mGameLogic->resume();
}

bool PlayScene::didActive() {
  return MyOSService::isGameViewActive() && !mPaused;
}

void PlayScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(GoogleAnalyticsService::SCREEN_NAME_PLAY);
}

std::string PlayScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_PLAY;
}
