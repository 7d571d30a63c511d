// The play screen: the start link, the static play state, creation and destruction, and the delayed
// and move actions that the card games run on the screen.
#include "PlayScene.h"

#include <utility>

#include "Classes/controller/GameLogicBase.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "engine/actions/Actions.h"
#include "engine/log/Log.h"

int PlayScene::gameId = 0;
int PlayScene::gameId2 = -1;
int PlayScene::gameId3 = -1;
int PlayScene::stageIndex = -1;
int PlayScene::dealIndex = -1;
int PlayScene::dealId = -1;
bool PlayScene::dailyChallenge = false;
bool PlayScene::autoPlay = false;
bool PlayScene::demoPlay = false;
bool PlayScene::needDealInfo = true;
bool PlayScene::playPopup = false;
bool PlayScene::gameSelectPopup = false;
int PlayScene::firstFlow = 0;
PlayScene* PlayScene::sCurrentScene = nullptr;

void PlayScene::resetStaticState() {
  gameId = 0;
  gameId2 = -1;
  gameId3 = -1;
  stageIndex = -1;
  dealIndex = -1;
  dealId = -1;
  dailyChallenge = false;
  autoPlay = false;
  demoPlay = false;
  needDealInfo = true;
  playPopup = false;
  gameSelectPopup = false;
  firstFlow = 0;
}

PlayScene* PlayScene::create() {
  return engine::createAutoreleased<PlayScene>();
}

bool PlayScene::init() {
  if (!MyBaseScene::init()) return false;
  sCurrentScene = this;
  installNeighbours();
  return true;
}

void PlayScene::installNeighbours() {
  // Each entry looks up the live play screen when it runs, so a screen that has gone is never reached.
  MyHelpers::Neighbours& outer = MyHelpers::neighbours();
  outer.playScreenExists = [] { return getCurrentScene() != nullptr; };
  outer.pauseTimer = [] {
    if (PlayScene* scene = getCurrentScene()) scene->pauseTimer();
  };
  outer.resumeTimer = [] {
    if (PlayScene* scene = getCurrentScene()) scene->resumeTimer();
  };
  outer.gameInPlay = [] {
    PlayScene* scene = getCurrentScene();
    return scene != nullptr && scene->mGameLogic != nullptr && scene->mGameLogic->mPlaying;
  };
  outer.saveGame = [] {
    if (PlayScene* scene = getCurrentScene()) scene->saveGame();
  };
  outer.firstFlow = [] { return firstFlow; };
}

PlayScene::~PlayScene() {
  removeIconAd();
  if (mGameLogic != nullptr) {
    GameLogicBase* logic = mGameLogic;
    mGameLogic = nullptr;
    logic->release();
  }
  // A newer play screen may have taken the pointer over already.
  if (sCurrentScene == this) sCurrentScene = nullptr;
}

PlayScene* PlayScene::getCurrentScene() {
  return sCurrentScene;
}

void PlayScene::runActionDelayed(engine::Action* action, float seconds) {
  auto* interval = dynamic_cast<engine::IntervalAction*>(action);
  if (interval == nullptr) {
    runAction(action);
    return;
  }
  runAction(engine::act::chain({engine::act::wait(seconds), interval}));
}

void PlayScene::runActionDelayed(std::function<void()> callback, float seconds) {
  runAction(engine::act::chain({engine::act::wait(seconds), engine::act::call(std::move(callback))}));
}

void PlayScene::onRepeatTimer(float seconds) {
  if (mGameLogic != nullptr) mGameLogic->onRepeatTimer(seconds);
}
