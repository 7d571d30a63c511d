// The solitaire controller: making and wiring the card game, the start of a new or restored deal,
// option changes, the replay speed, the deal-information toast and the menu buttons.
#include "GameLogic.h"

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/cardgame/TCard.h"
#include "Classes/foundation/AnalyzeService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/Sound.h"
#include "Classes/menus/ToastDealInfo.h"
#include "Classes/screens/PlayScene.h"
#include "GameKinds.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace Solitaire {

namespace {
// The controller ties a card game to the play screen and starts it. setup makes the card game and
// hands it the screen's labels; start then either restores a saved game at once or plays the start
// sound, waits, and lets beginGame start the deal. mBeginPending is set during that wait and keeps
// touches out. Delayed steps go through runLater, which drops them if the controller has gone. The
// option, speed and button methods act on the same card game and allow for there being none.
constexpr float kDelayedStartSeconds = 0.5f;
/// How long the deal information toast stays down.
constexpr float kDealToastSeconds = 1.5f;
constexpr const char* kPlayCountKey = "game.playCount.%d";
}  // namespace

void GameLogic::setup() {
  // The flag is shared by all cards and outlives a single game, so it is reset for each new one.
  TCard::inHint = false;
  if (!DatabaseManager::getInstance()->isEnabled()) {
    // Play goes on with generated deals; the player learns why the stored ones are missing.
    MyOSService::showAlert(LocalizedString("エラー"),
                           LocalizedString("初期データの設定ができません。端末の空き容量をご確認ください。"),
                           "OK");
  }
  if (mPlayScene != nullptr && mPlayScene->hasSavedGameToRestore()) mDealIndex = PlayScene::dealIndex;
  // A card game that is already there is kept with its own demo and replay flags. If none can be
  // made, mCardGame stays null and the other methods here cope with that.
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
  engine::Size size;
  if (mPlayScene != nullptr) {
    mCardGame->scoreDisplay.movesLabel = mPlayScene->movesLabel;
    mCardGame->scoreDisplay.timeLabel = mPlayScene->timeLabel;
    mCardGame->scoreDisplay.movesParent = mPlayScene->movesParent;
    mCardGame->scoreDisplay.timeParent = mPlayScene->timeParent;
    mCardGame->scoreDisplay.redealParent = mPlayScene->redealParent;
    changedOptions(CHANGED_OPTION_BACKGROUND);
    if (mPlayScene->gameNameLabel != nullptr)
      mPlayScene->gameNameLabel->setText(Games::getGameName(mGameType));
    if (mPlayScene->playArea != nullptr) size = mPlayScene->playArea->getContentSize();
  }
  // Labels, back pointer and background are in place before the card game sets itself up. Without
  // a play area the size stays as default-constructed; fractions are cut off, so 320.7 becomes
  // 320.
  mCardGame->setup(static_cast<int>(size.width), static_cast<int>(size.height));
}

void GameLogic::start() {
  GameLogicBase::start();
  // Refreshes the time now instead of at the first one-second tick; it does nothing unless
  // mPlaying is set.
  onRepeatTimer(0);
  if (mPlayScene != nullptr && mPlayScene->hasSavedGameToRestore()) {
    Sound* sound = Sound::getInstance();
    if (!sound->isBGMPlaying()) sound->playBGM(Constant::BGM::PLAY_NORMAL);
    if (mCardGame != nullptr) {
      // A restored game skips the start sound, the wait and the play count. startGame comes first,
      // so the saved state is laid over a started game.
      mCardGame->startGame();
      mCardGame->restoreGame(mPlayScene->mSavedGame);
    }
  } else {
    // Replays and canceled games do not count as plays. Each kind has its own counter: kind 3 uses
    // "game.playCount.3", and a missing entry reads as 0 and becomes 1.
    if (PlayScene::firstFlow == 0 && mCardGame != nullptr && !mCardGame->autoPlayMode && !isCanceledGame()) {
      const std::string key = MyHelpers::formatString(kPlayCountKey, mGameType);
      MyUserDefault* store = MyUserDefault::getInstance();
      store->setIntegerForKey(key.c_str(), store->getIntegerForKey(key.c_str(), 0) + 1);
    }
    // Must be set before playStartSound. Without a play screen the whole chain down to beginGame
    // runs inside that call, and setting the flag afterwards would leave touches refused for good.
    mBeginPending = mCardGame != nullptr;
    if (mPlayScene != nullptr && mPlayScene->mDelayedStart) {
      // The delay is used up by one start, and it is added in front of the wait for the start
      // sound.
      mPlayScene->mDelayedStart = false;
      runLater(kDelayedStartSeconds, [this] { playStartSound(); });
    } else {
      playStartSound();
    }
  }
  // Stage numbers are sent from 1, so stage index 0 goes out as 1 and a free deal's -1 as 0.
  AnalyzeService::addEventPlayGame(PlayScene::gameId, PlayScene::stageIndex + 1, 0);
}

void GameLogic::playStartSound() {
  Sound* sound = Sound::getInstance();
  // Stopping comes first, or it would cut off the start sound as well.
  sound->stopAllSE();
  sound->playSE(Constant::SE::PLAY_START);
  runLater(Constant::SE::PLAY_START_SEC, [this] { beginGame(); });
}

void GameLogic::beginGame() {
  Sound* sound = Sound::getInstance();
  if (!sound->isBGMPlaying()) sound->playBGM(Constant::BGM::PLAY_NORMAL);
  // The game starts before the pending mark falls, so no touch gets in ahead of the counter reset.
  if (mCardGame != nullptr) mCardGame->startGame();
  mBeginPending = false;
}

void GameLogic::runLater(float seconds, std::function<void()> step) {
  if (mPlayScene == nullptr) {
    // A controller without a play screen (a headless table) has no clock to wait on.
    step();
    return;
  }
  // Steps hold a bare this, and the play screen that runs them may outlive the controller. The
  // weak token tells whether the controller still exists when the time comes.
  std::weak_ptr<GameLogic*> life = mLife;
  mPlayScene->runActionDelayed(
      [life, step = std::move(step)] {
        if (!life.expired()) step();
      },
      seconds);
}

void GameLogic::changedOptions(int code) {
  if (mCardGame == nullptr) {
    if (code == CHANGED_OPTION_BACKGROUND && mPlayScene != nullptr) mPlayScene->updateBackground();
    return;
  }
  // The mark covers the whole switch and is taken back below it, so a case must leave with break;
  // a return would leave it set.
  mCardGame->applyingOptions = true;
  switch (code) {
    case CHANGED_OPTION_CARD:
      // The shared card image changes first, and the cards then update their textures from it.
      TCard::changeCardImage();
      for (TCard* card : mCardGame->allCards) card->updateTexture();
      if (mCardGame->stockLabelBack != nullptr)
        MyHelpers::replaceTexture("bg_stocknum", mCardGame->stockLabelBack);
      break;
    case CHANGED_OPTION_CARD_BACK:
      for (TCard* card : mCardGame->allCards) {
        if (card->isClose()) card->updateTexture();
      }
      break;
    case CHANGED_OPTION_BACKGROUND:
      if (mPlayScene != nullptr) mPlayScene->updateBackground();
      break;
    case CHANGED_OPTION_GAME:
      // Rule options reach the card game only while a game is in play.
      if (mPlaying) mCardGame->applyOptions();
      break;
    default:
      break;
  }
  mCardGame->applyingOptions = false;
}

void GameLogic::changeDemoSpeed(int speed) {
  if (mCardGame == nullptr) return;
  // A speed other than 0 or 1 keeps the current step, though the button is still updated and the
  // sound played.
  if (speed == 0) mCardGame->replayStep = CardGame::kNormalReplayStep;
  if (speed == 1) mCardGame->replayStep = CardGame::kFastReplayStep;
  mCardGame->updateDemoSpeedButton();
  Sound::getInstance()->playSE(Constant::SE::OK_S);
}

void GameLogic::toastDealInfo() {
  if (!PlayScene::needDealInfo) {
    // The deal chooser has just shown this deal's information; the next deal shows the toast again.
    PlayScene::needDealInfo = true;
    return;
  }
  if (mCardGame != nullptr && (mCardGame->demoMode || mCardGame->autoPlayMode)) return;
  if (mPlayScene != nullptr && mPlayScene->hasSavedGameToRestore()) return;
  if (PlayScene::dealIndex < 0 || mPlayScene == nullptr) return;
  ToastDealInfo* toast = ToastDealInfo::createLayer();
  if (toast == nullptr) return;
  toast->mGameType = mGameType;
  toast->mDealIndex = PlayScene::dealIndex;
  // onLoad runs after the kind and deal are filled in, and the frame is read only after onLoad.
  toast->onLoad();
  MyHelpers::toastTop(mPlayScene, toast, toast->frame, kDealToastSeconds, true);
}

void GameLogic::onDebug() {
  // Switches between 0 and 3; a mode other than 0 goes back to 0.
  if (mCardGame != nullptr) mCardGame->playMode = mCardGame->playMode == 0 ? 3 : 0;
}

bool GameLogic::isEnableRestart() {
  // Restart is refused during auto-completion and once the game is cleared; without a card game it
  // is allowed.
  return mCardGame == nullptr || (!mCardGame->autoCompleting && !mCardGame->cleared);
}

bool GameLogic::isEnable() {
  return mCardGame == nullptr || !mCardGame->dealAnimating;
}

engine::Sprite* GameLogic::getTelopSprite() {
  return mPlayScene != nullptr ? mPlayScene->telop : nullptr;
}

}  // namespace Solitaire
