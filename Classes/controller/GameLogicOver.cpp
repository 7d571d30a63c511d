// Solitaire::GameLogic: the end of a game. It ends once, plays the clear animation, records the clear
// and the best time, and hands the figures over to the result screen through the play screen.
#include "GameLogic.h"

#include <cstdio>

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/GameHelpers.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/PlayResultScene.h"
#include "Classes/screens/PlayScene.h"
#include "GameConst.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextLabel.h"

namespace Solitaire {

namespace {
constexpr float kHandOverDelay = 0.4f;
// A clear this short is taken for a fluke of the clock, not a best time (unless it is the first).
constexpr double kShortestBestSeconds = 10.0;

// Two decimals at float precision, as the result screen shows and posts the time.
double twoDecimals(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  float read = 0;
  if (std::sscanf(text, "%f", &read) != 1) return 0;
  return read;
}

// The figures are taken when the game has ended, so that the result step needs nothing of the
// controller or the play screen when it runs.
void openResult(const PlayResultScene::Figures& figures) {
  if (engine::Scene* scene = PlayResultScene::createScene(figures)) MyHelpers::replaceScene(scene);
}
}  // namespace

void GameLogic::gameOver(bool cleared) {
  if (!mPlaying) return;
  mPlaying = false;
  mFinished = true;
  // A replay shows a solution; it never counts as the player's clear.
  mClearedResult = cleared && (mCardGame == nullptr || !mCardGame->autoPlayMode);
  // The score the game ended with, its clear bonus included; the finish step takes the shown one.
  if (mCardGame != nullptr) mScorePoint = mCardGame->scorePoint;
  const unsigned int effect = Sound::getInstance()->playSE(Constant::SE::SE_MOVE);
  if (mPlayScene != nullptr) mPlayScene->mEffectId = effect;
  const bool result = mClearedResult;
  if (mCardGame == nullptr || mCardGame->allCards.empty()) {
    finishGame(result);
    return;
  }
  // The animation's stages hold only its own life token, and it dies with this controller.
  mClearAnime.goRandomAnime(mCardGame->allCards, [this, result] { finishGame(result); });
}

void GameLogic::finishGame(bool cleared) {
  Sound::getInstance()->stopAllSE();
  PlayScene::removeSaveGame();
  if (mCardGame != nullptr) mScorePoint = mCardGame->scoreDisplay.score;
  if (mPlayScene != nullptr) mPlayScene->onGameOver();
  bool registered = false;
  if (cleared && PlayScene::dealIndex >= 0 && mCardGame != nullptr) {
    registered = mCardGame->updateDealCleared(mGameType, PlayScene::dealId, mNoPost);
  }
  const int dealId = mCardGame != nullptr ? mCardGame->dealIdInPlay : -1;
  DatabaseManager* db = DatabaseManager::getInstance();
  // No stored best time reads as 0, which this turns into 0.001.
  const float best = static_cast<float>(db->selectHighscore(mGameType, dealId, nullptr)) / 100.0f + 0.001f;
  if (cleared && mCardGame != nullptr) {
    const double t = mCardGame->playTime;
    if (best < 0.01f || (t < best && t > kShortestBestSeconds)) {
      db->updateHighscore(mGameType, dealId, static_cast<int>(t * 100), mCardGame->cardMoveCount);
    }
  }
  // A replay is not the player's clear (see gameOver), so it opens nothing.
  if (cleared && mStageIndex >= 0) unlockStageAfter(mStageIndex);
  if (mStageIndex >= 0 && Constant::isEnableOSRanking(PlayScene::gameId, -1)) {
    GameHelpers::reportAchivementItemWithClearedStageIndex(mStageIndex);
  }
  if (mPlayScene == nullptr) return;
  // Run by the play screen, so it dies with it.
  mPlayScene->runActionDelayed(
      [this, cleared, registered, best] { handOverResult(cleared, registered, best); }, kHandOverDelay);
}

void GameLogic::handOverResult(bool cleared, bool registered, float prevBest) {
  PlayResultScene::Figures figures;
  if (mCardGame != nullptr) {
    figures.clearTime = twoDecimals(mCardGame->playTime);
    figures.score = mCardGame->scorePoint;
    figures.moves = mCardGame->cardMoveCount;
    figures.replay = mCardGame->autoPlayMode;
    figures.dealId = mCardGame->dealIdInPlay;
  }
  figures.cleared = cleared;
  figures.registerRanking = registered;
  if (mPlayScene != nullptr && mPlayScene->gameNameLabel != nullptr) {
    figures.title = mPlayScene->gameNameLabel->getText();
  }
  figures.stageIndex = mStageIndex;
  figures.gameType = mGameType;
  figures.gameId = PlayScene::gameId;
  figures.dealIndex = mStageIndex >= 0 ? mStageDeal : mDealIndex;
  figures.lastStage = mStageIndex + 1 == GameConst::kStageCount;
  figures.prevBestTime = prevBest;
  mPlayScene->preResult([figures] { openResult(figures); });
}

}  // namespace Solitaire
