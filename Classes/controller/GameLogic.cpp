// The solitaire controller as far as the card game relies on it: wiring the card game to the play
// screen, the deal-information step, undo, hints and drag returns. The timer and pause accounting
// live in GameLogicTimer.cpp, game over and the result hand-over in GameLogicOver.cpp.
#include "GameLogic.h"

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/TCard.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/PlayScene.h"
#include "GameKinds.h"
#include "engine/scene/Node.h"

namespace Solitaire {

std::string GameLogic::autoPlayDeal;
std::string GameLogic::autoPlayData;

namespace {
// The first node of that name in the tree under (and including) node.
engine::Node* findNamed(engine::Node* node, const std::string& name) {
  if (node->getName() == name) return node;
  for (engine::Node* child : node->getChildren()) {
    if (engine::Node* found = findNamed(child, name)) return found;
  }
  return nullptr;
}
}  // namespace

GameLogic::GameLogic(PlayScene* playScene, int gameType, int stageIndex, int dealIndex)
    : GameLogicBase(playScene, gameType < 0 ? 0 : gameType, dealIndex),
      mStartTime(CardGame::now()),
      mStageIndex(stageIndex) {}

GameLogic::~GameLogic() {
  stopRepeatTimer();
  delete mCardGame;
  TCard::releaseCardImage();
}

void GameLogic::attachCardGame(CardGame* game) {
  delete mCardGame;
  mCardGame = game;
}

void GameLogic::setup() {
  if (mCardGame == nullptr) {
    mCardGame = GameKinds::makeCardGame(mGameType);
    if (mCardGame == nullptr) {
      MyHelpers::log("no card game for kind %d", mGameType);
      return;
    }
    // A card game made here plays the replay the play screen was opened for.
    mCardGame->demoMode = PlayScene::demoPlay;
    mCardGame->autoPlayMode = PlayScene::autoPlay;
  }
  mCardGame->logic = this;
  TCard::inHint = false;
  if (mPlayScene != nullptr) {
    mCardGame->scoreDisplay.movesLabel = mPlayScene->movesLabel;
    mCardGame->scoreDisplay.timeLabel = mPlayScene->timeLabel;
    mCardGame->scoreDisplay.movesParent = mPlayScene->movesParent;
    mCardGame->scoreDisplay.timeParent = mPlayScene->timeParent;
    mCardGame->scoreDisplay.redealParent = mPlayScene->redealParent;
  }
  engine::Size size;
  if (mPlayScene != nullptr && mPlayScene->playArea != nullptr) size = mPlayScene->playArea->getContentSize();
  mCardGame->setup(static_cast<int>(size.width), static_cast<int>(size.height));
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
  if (mPlayScene->playArea != nullptr) mPlayScene->playArea->setVisible(!on);
  for (const char* name : {"infobar", "toolbar"}) {
    if (engine::Node* node = findNamed(mPlayScene, name)) node->setVisible(!on);
  }
}

void GameLogic::toastDealInfo() {
  if (!PlayScene::needDealInfo) PlayScene::needDealInfo = true;
}

void GameLogic::onUndo() {
  if (mCardGame == nullptr) return;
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
  if (mCardGame != nullptr && mPlaying) mCardGame->showHint();
}

void GameLogic::changeDemoSpeed(int speed) {
  if (mCardGame == nullptr) return;
  if (speed == 0) mCardGame->replayStep = CardGame::kNormalReplayStep;
  if (speed == 1) mCardGame->replayStep = CardGame::kFastReplayStep;
  mCardGame->updateDemoSpeedButton();
  Sound::getInstance()->playSE(Constant::SE::OK_S);
}

void GameLogic::cancelDrag(bool /*animated*/) {
  for (size_t i = 0; i < mDragCards.size(); ++i) {
    if (i < mDragStartPositions.size()) mDragCards[i]->setPosition(mDragStartPositions[i]);
    if (i < mDragZOrders.size()) mDragCards[i]->setLocalZOrder(mDragZOrders[i]);
  }
  mDragCards.clear();
  mDragStartPositions.clear();
  mDragZOrders.clear();
}

}  // namespace Solitaire
