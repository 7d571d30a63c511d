// The base behaviour of the controller interface.
#include "GameLogicBase.h"

GameLogicBase::GameLogicBase(PlayScene* playScene, int gameType, int dealIndex)
    : mPlayScene(playScene), mGameType(gameType), mDealIndex(dealIndex) {}

GameLogicBase::~GameLogicBase() = default;

void GameLogicBase::start() {
  mPlaying = true;
  startRepeatTimer();
}

void GameLogicBase::pause() {
  stopRepeatTimer();
}

void GameLogicBase::resume() {
  startRepeatTimer();
}
