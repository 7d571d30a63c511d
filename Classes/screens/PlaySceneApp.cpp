// PlayScene: what the app's background and foreground steps ask of the play screen.
#include "PlayScene.h"

#include "GameLogicBase.h"
#include "GoogleAnalyticsService.h"
#include "MyOSService.h"
#include "engine/log/Log.h"

void PlayScene::onPauseScene() {
  if (mGameLogic != nullptr) mGameLogic->pause();
  removeIconAd();
}

void PlayScene::onResumeScene() {
  if (mPaused) return;
  if (mGameLogic != nullptr) mGameLogic->resume();
}

bool PlayScene::didActive() { return MyOSService::isGameViewActive() && !mPaused; }

void PlayScene::saveGame() {
  // NOTE: the saved game's file format comes with the play screen's saving; until then nothing is
  // written, so no half-made file can be restored.
  engine::log(engine::LogPriority::Info, "PlayScene", "saving the game in progress is not built yet");
}

void PlayScene::sendScreenAnalyze() { GoogleAnalyticsService::sendScreenName("Game"); }
