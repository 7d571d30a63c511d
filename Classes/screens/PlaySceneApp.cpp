// PlayScene: what the app's background and foreground steps and the popup queue ask of the play
// screen: pausing and resuming the game logic and its clock, and the saved game in progress.
#include "PlayScene.h"

#include "Classes/controller/GameLogicBase.h"
#include "Classes/foundation/AdService.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/Sound.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/storage/VarFile.h"

namespace {
constexpr const char* kTag = "PlayScene";
constexpr const char* kSaveGameFile = "savegame.pfile";
}  // namespace

void PlayScene::onPauseScene() {
  if (mGameLogic != nullptr) mGameLogic->pause();
  removeIconAd();
}

void PlayScene::onResumeScene() {
  if (mPaused) return;
  if (mGameLogic != nullptr) mGameLogic->resume();
}

void PlayScene::onInterstitialPresent() {
  mInterstitialShown = true;
}

void PlayScene::onInterstitialDismiss() {
  AdService::showAd(MyBaseScene::sAdhandle, true);
  if (!mResultCallback) return;
  std::function<void()> result = std::move(mResultCallback);
  mResultCallback = nullptr;
  runActionDelayed(std::move(result), 0.3f);
}

void PlayScene::onGameViewDeactivated() {
  if (mResultCallback) onInterstitialPresent();
}

void PlayScene::onGameViewActivated() {
  if (mResultCallback) onInterstitialDismiss();
}

bool PlayScene::didActive() {
  return MyOSService::isGameViewActive() && !mPaused;
}

void PlayScene::pauseTimer() {
  if (mGameLogic != nullptr) mGameLogic->pauseTimer();
  mPaused = true;
  if (mEffectId != 0) Sound::getInstance()->pauseSE(mEffectId);
  if (!mSettingOpen && mGameLogic != nullptr) mGameLogic->toScreenPauseMode(true);
}

void PlayScene::resumeTimer() {
  if (mGameLogic != nullptr) mGameLogic->toScreenPauseMode(false);
  mSettingOpen = false;
  if (mGameLogic != nullptr) mGameLogic->resumeTimer();
  mPaused = false;
  if (mEffectId != 0) Sound::getInstance()->resumeSE(mEffectId);
}

std::string PlayScene::saveGamePath() {
  return MyHelpers::getWritablePath() + kSaveGameFile;
}

bool PlayScene::saveGame() {
  if (mGameLogic == nullptr || !mGameLogic->mPlaying) return false;
  SavedGameMap map;
  mGameLogic->save(map);
  // Replays, demonstrations and cancelled games add nothing: an older saved game stays as it is.
  if (map.empty()) return false;
  map["common.gameId"] = gameId;
  map["common.gameId2"] = mGameLogic->mGameType;
  map["common.gameId3"] = mGameLogic->mDealIndex;
  map["common.dealId"] = dealId;
  map["common.dealIndex"] = dealIndex;
  map["common.curStageIndex"] = stageIndex;
  map["common.scorePoint"] = mGameLogic->mScorePoint;
  // The writer replaces the file through a temporary one, so a failed write keeps the old game.
  const bool written = engine::VarFile::write(map, saveGamePath());
  engine::logf(engine::LogPriority::Info, kTag, "save game %d", written ? 1 : 0);
  return written;
}

bool PlayScene::isSaveGame() {
  engine::Files& files = engine::Files::instance();
  const std::string path = saveGamePath();
  bool exists = files.isFile(path);
  if (exists && MyOSService::isUrlPlayStart()) {
    files.remove(path);
    exists = false;
  }
  MyOSService::setUrlPlayStart(false);
  return exists;
}

void PlayScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(GoogleAnalyticsService::SCREEN_NAME_PLAY);
}

std::string PlayScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_PLAY;
}
