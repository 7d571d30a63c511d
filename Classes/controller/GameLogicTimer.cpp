// Solitaire::GameLogic: the one-second tick of the play screen and the pause accounting that keeps
// paused time out of the play time.
#include "GameLogic.h"

#include "Classes/cardgame/CardGame.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/PlayScene.h"

namespace Solitaire {

namespace {
const char* const kRepeatTimerKey = "PlayScene::onRepeatTimer";
constexpr float kRepeatSeconds = 1.0f;
}  // namespace

void GameLogic::onRepeatTimer(float seconds) {
  if (mPlaying) updateGame(seconds);
}

void GameLogic::updateGame(double /*seconds*/) {
  if (mPlaying && mCardGame != nullptr) mCardGame->updateTime();
}

void GameLogic::startRepeatTimer() {
  if (mPlayScene == nullptr || mPlayScene->isScheduled(kRepeatTimerKey)) return;
  PlayScene* scene = mPlayScene;
  // The selector belongs to the play screen and dies with it.
  scene->schedule(
      kRepeatTimerKey, [scene](float dt) { scene->onRepeatTimer(dt); }, kRepeatSeconds);
}

void GameLogic::stopRepeatTimer() {
  if (mPlayScene != nullptr && mPlayScene->isScheduled(kRepeatTimerKey))
    mPlayScene->unschedule(kRepeatTimerKey);
}

void GameLogic::pause() {
  stopRepeatTimer();
  Sound::getInstance()->stopBGM();
  if (mPauseStartTime == 0) pauseTimer();
}

void GameLogic::pauseTimer() {
  // NOTE: a pause over a pause keeps the first start, so the whole covered span stays out of play.
  if (mPauseStartTime == 0) mPauseStartTime = CardGame::now();
}

void GameLogic::resumeTimer() {
  if (mPauseStartTime == 0) return;
  // The clock is monotonic: setting the device clock back can neither add nor remove play time.
  const double span = CardGame::now() - mPauseStartTime;
  mPauseStartTime = 0;
  if (mStartTime != 0) {
    mStartTime += span;
    if (mCardGame != nullptr) mCardGame->startTime += span;
  }
  startRepeatTimer();
}

void GameLogic::resume() {
  startRepeatTimer();
  const bool wasPaused = mPauseStartTime != 0;
  resumeTimer();
  if (wasPaused && mPlaying) Sound::getInstance()->playBGM(Constant::BGM::PLAY_NORMAL);
}

}  // namespace Solitaire
