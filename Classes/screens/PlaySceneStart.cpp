// PlayScene: the one entry through which the app starts a game, and how a play screen is built for
// the static play state (taking over a saved game) and started.
#include "PlayScene.h"

#include <vector>

#include "Classes/cardgame/CardGame.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/storage/VarFile.h"

namespace {
constexpr const char* kTag = "PlayScene";
/// Seconds from the screen's start to the start decision.
constexpr float kStartDelay = 0.05f;

int savedInt(const PlayScene::SavedGameMap& map, const char* key, int fallback) {
  const engine::Var& value = MyHelpers::getValue(map, key);
  return value.isNumber() ? value.asInt() : fallback;
}
}  // namespace

void PlayScene::playGame(int newGameId, int kind, int newDealIndex, int /*spare*/, bool newAutoPlay,
                         bool newDailyChallenge) {
  Sound::getInstance()->stopBGM();
  gameId3 = newDealIndex;
  gameId = newGameId;
  gameId2 = kind;
  stageIndex = -1;
  autoPlay = newAutoPlay;
  demoPlay = newAutoPlay;
  dailyChallenge = newDailyChallenge;
  engine::Scene* scene = createScene();
  if (scene == nullptr) return;
  // The scene change drops what nothing holds; the new screen's nodes are held across it.
  std::vector<engine::Ref<engine::Node>> held(scene->getChildren().begin(), scene->getChildren().end());
  MyHelpers::replaceScene(scene);
}

void PlayScene::takeSavedGame() {
  const std::string path = saveGamePath();
  mSavedGame = engine::VarFile::read(path);
  engine::Files::instance().remove(path);
  if (mSavedGame.empty()) {
    // An unreadable file reads as an empty map: a fresh game of the same kind starts instead.
    engine::log(engine::LogPriority::Warn, kTag, "the saved game could not be read; a fresh game starts");
    return;
  }
  gameId = savedInt(mSavedGame, "common.gameId", gameId);
  gameId2 = savedInt(mSavedGame, "common.gameId2", gameId2);
  gameId3 = savedInt(mSavedGame, "common.gameId3", gameId3);
  dealId = savedInt(mSavedGame, "common.dealId", dealId);
  dealIndex = savedInt(mSavedGame, "common.dealIndex", dealIndex);
  stageIndex = savedInt(mSavedGame, "common.curStageIndex", stageIndex);
}

engine::Scene* PlayScene::createScene() {
  PlayScene* layer = create();
  if (layer == nullptr) return nullptr;
  if (isSaveGame()) layer->takeSavedGame();
  engine::Scene* scene = engine::Scene::create();
  layer->playArea = engine::Node::create();
  layer->playArea->setContentSize(layer->getContentSize());
  layer->addChild(layer->playArea);
  scene->addChild(layer);
  if (gameId != Constant::GAME_ID_SOLITAIRE) return scene;
  if (firstFlow != 0) {
    // The guidance's steps (the game-kind chooser, the settings popup, the pointer) are not on this
    // screen yet; it ends at once, so the first game is dealt and plays.
    engine::log(engine::LogPriority::Info, kTag, "first-run guidance not built yet; the game starts");
    firstFlow = 0;
  }
  layer->mGameLogic = new Solitaire::GameLogic(layer, gameId2, stageIndex, gameId3);
  if (!layer->mSavedGame.empty())
    layer->mGameLogic->mScorePoint = savedInt(layer->mSavedGame, "common.scorePoint", 0);
  layer->mGameLogic->updateScorePoint();
  layer->mGameLogic->setup();
  layer->runActionDelayed([layer] { layer->startOrMenu(); }, kStartDelay);
  sendScreenAnalyze();
  return scene;
}

void PlayScene::startOrMenu() {
  if (mGameLogic == nullptr) return;
  if (mGameLogic->isCanceledGame()) {
    // NOTE: the play menus are not on this screen yet; a kind without a card game stays unstarted.
    engine::log(engine::LogPriority::Info, kTag, "no game to start; the play menu is not built yet");
    mGameLogic->mPlaying = false;
  } else {
    if (!mSavedGame.empty() && mGameLogic->mCardGame != nullptr)
      mGameLogic->mCardGame->restoreGame(mSavedGame);
    mGameLogic->start();
  }
  mSavedGame.clear();
  engine::Files::instance().remove(saveGamePath());
}
