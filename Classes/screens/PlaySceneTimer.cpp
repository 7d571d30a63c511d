// PlayScene: when the play time stands still. The pause screen, a popup over the board, the advert
// wall and a screen pushed over the play screen all stop the controller's clock; the play screen
// switches the board into pause mode and pauses the engine's node tree beneath the pause screen.
#include "PlayScene.h"

#include "Classes/controller/GameLogicBase.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "PauseScene.h"

namespace {
constexpr float kUnlockPopupDelay = 0.1f;
}  // namespace

MyBaseScene* PlayScene::pauseLayer() const {
  if (getChildren().empty()) return nullptr;
  return dynamic_cast<PauseScene*>(getChildren().back());
}

void PlayScene::setPauseMode(bool on) {
  if (mGameLogic != nullptr) mGameLogic->toScreenPauseMode(on);
}

void PlayScene::onClickPause() {
  hideHand();
  if (mPaused || (mGameLogic != nullptr && mGameLogic->mFinished)) return;
  pauseGame();
  mPaused = true;
  PauseScene* pause = PauseScene::createLayer();
  if (pause == nullptr) return;
  if (mGameLogic != nullptr) {
    pause->mScore = mGameLogic->mScorePoint;
    pause->mHighScoreKey = mGameLogic->getHighScoreKey();
  }
  // Added to a running node, the layer runs while the rest of the scene is paused.
  addChild(pause);
  pause->onLoad();
}

void PlayScene::closePause() {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  mPaused = false;
  resumeGame();
  if (MyBaseScene* pause = pauseLayer()) pause->removeFromParent();
}

void PlayScene::pauseGame() {
  setPauseMode(true);
  onPauseScene();
  if (engine::Node* scene = getParent()) MyHelpers::pauseAll(scene, nullptr);
}

void PlayScene::resumeGame() {
  if (engine::Node* scene = getParent()) MyHelpers::resumeAll(scene);
  onResumeScene();
  setPauseMode(false);
}

// Everything beneath the pause screen stands still again; the pause screen itself keeps running.
void PlayScene::repauseBeneathPauseLayer() {
  MyBaseScene* pause = pauseLayer();
  if (engine::Node* scene = getParent()) MyHelpers::pauseAll(scene, pause);
}

void PlayScene::pauseTimer() {
  if (mGameLogic != nullptr) mGameLogic->pauseTimer();
  mPaused = true;
  if (mEffectId != 0) Sound::getInstance()->pauseSE(mEffectId);
  if (!mSettingOpen) setPauseMode(true);
}

void PlayScene::resumeTimer() {
  if (pauseLayer() != nullptr) {
    // A popup closed over the pause screen: the game stays paused behind it until Continue.
    mSettingOpen = false;
    mPaused = true;
    setPauseMode(true);
    repauseBeneathPauseLayer();
    return;
  }
  setPauseMode(false);
  mSettingOpen = false;
  if (mGameLogic != nullptr) mGameLogic->resumeTimer();
  mPaused = false;
  if (mEffectId != 0) Sound::getInstance()->resumeSE(mEffectId);
}

void PlayScene::onViewWallPresented() {
  pauseGame();
}

void PlayScene::onViewWallDismissed() {
  resumeGame();
}

void PlayScene::onEnter() {
  MyBaseScene::onEnter();
  if (mPaused) {
    pauseGame();
    if (!getChildren().empty()) MyHelpers::resumeAll(getChildren().back());
  } else if (mGameLogic != nullptr && mGameLogic->mPauseStartTime != 0) {
    // Back from a screen pushed over the play screen (help, rules): the clock runs again.
    onResumeScene();
  }
  runActionDelayed([] { GameUser::getInstance()->popupUnlocked(); }, kUnlockPopupDelay);
}

void PlayScene::onExit() {
  MyBaseScene::onExit();
  if (mEffectId != 0) Sound::getInstance()->stopSE(mEffectId);
  Sound::getInstance()->stopBGM();
  removeAd();
  onPauseScene();
}
