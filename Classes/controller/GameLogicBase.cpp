// The base behaviour of the controller interface.
#include "GameLogicBase.h"

#include "Classes/foundation/MyHelpers.h"
#include "Classes/screens/PlayScene.h"
#include "engine/scene/TextLabel.h"

GameLogicBase::GameLogicBase(PlayScene* playScene, int gameType, int dealIndex)
    : mPlayScene(playScene), mGameType(gameType), mDealIndex(dealIndex) {}

GameLogicBase::~GameLogicBase() = default;

// The timer call is virtual, so a subclass's own timer starts here, with mPlaying already true.
void GameLogicBase::start() {
  mPlaying = true;
  startRepeatTimer();
}

// Leaves mPlaying as it is: a paused game still counts as being played.
void GameLogicBase::pause() {
  stopRepeatTimer();
}

void GameLogicBase::resume() {
  startRepeatTimer();
}

// Does nothing without a screen or label, so the score may change before either exists.
void GameLogicBase::updateScorePoint() {
  if (mPlayScene == nullptr || mPlayScene->pointLabel == nullptr) return;
  mPlayScene->pointLabel->setText(MyHelpers::formatString("%d", mScorePoint));
}
