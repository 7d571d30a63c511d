// The solitaire controller: construction, pause mode, undo and hints. The start lives in
// GameLogicStart.cpp, touches in GameLogicTouch.cpp, the timer and pause accounting in
// GameLogicTimer.cpp, game over and the result hand-over in GameLogicOver.cpp.
#include "GameLogic.h"

#include <algorithm>

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/TCard.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/PlayScene.h"
#include "GameConst.h"
#include "GameKinds.h"
#include "engine/scene/Node.h"

namespace Solitaire {

std::string GameLogic::autoPlayDeal;
std::string GameLogic::autoPlayData;

GameLogic::GameLogic(PlayScene* playScene, int gameType, int stageIndex, int dealIndex)
    : GameLogicBase(playScene, gameType < 0 ? 0 : gameType, dealIndex),
      mStartTime(CardGame::now()),
      mStageIndex(stageIndex) {
  if (stageIndex < 0) {
    SolitaireOptions::getInstance()->enableUndo = true;
    return;
  }
  if (stageIndex >= GameConst::kStageCount) {
    // No such stage: the kind is played as a free deal rather than reading past the table.
    MyHelpers::log("fixed stage %d is out of range (0 to %d); playing a free deal", stageIndex,
                   GameConst::kStageCount - 1);
    mStageIndex = -1;
    SolitaireOptions::getInstance()->enableUndo = true;
    return;
  }
  const GameConst::GameStage stage = GameConst::getStages()[static_cast<size_t>(stageIndex)];
  mStageName = stage.name;
  mStageCaption = stage.caption;
  mStageGameType = stage.gameType;
  mStageDeal = stage.deal;
  mStageUndo = stage.undo;
  mGameType = stage.gameType;
  SolitaireOptions::getInstance()->enableUndo = stage.undo;
}

GameLogic::~GameLogic() {
  stopLongPress();
  stopRepeatTimer();
  delete mCardGame;
  TCard::releaseCardImage();
}

void GameLogic::attachCardGame(CardGame* game) {
  delete mCardGame;
  mCardGame = game;
}

bool GameLogic::isCanceledGame() {
  return mCardGame == nullptr || mCardGame->allCards.empty();
}

void GameLogic::save(engine::VarMap& map) {
  if (mCardGame != nullptr) mCardGame->saveGame(map);
}

std::string GameLogic::getHighScoreKey() {
  if (mStageIndex >= 0) return MyHelpers::formatString("solitaire_stage_%d", mStageIndex);
  return MyHelpers::formatString("Solitaire_%d", mGameType);
}

void GameLogic::toScreenPauseMode(bool on) {
  if (mPlayScene == nullptr) return;
  // The nodes the play screen bound by these names: the layout's tree lies beside the screen's own
  // layer, so a search under the layer would not find them.
  for (engine::Node* node : {mPlayScene->playArea, mPlayScene->infobar, mPlayScene->toolbar}) {
    if (node != nullptr) node->setVisible(!on);
  }
}

void GameLogic::onUndo() {
  if (mCardGame == nullptr) return;
  // NOTE: the opening deal and its automatic moves refuse undo as they refuse touches.
  if (mCardGame->autoPlayMode || mCardGame->startingUp || mCardGame->dealAnimating || !mPlaying ||
      mCardGame->autoCompleting || !mDragCards.empty()) {
    return;
  }
  mCardGame->setStopAutoMove(true);
  if (!CardGame::isEnableUndo()) {
    Sound::getInstance()->playSE(Constant::SE::SE_CANCEL);
    return;
  }
  if (!mCardGame->cancelModal()) mCardGame->undo();
}

void GameLogic::onHint() {
  if (mCardGame != nullptr && mPlaying && !mCardGame->autoPlayMode) mCardGame->showHint();
}

void GameLogic::addPoint(int n, double /*unused*/) {
  mScorePoint = std::max(0, mScorePoint + n);
}

}  // namespace Solitaire
