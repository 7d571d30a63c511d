// The live play table: screen, controller and the resets around them.
#include "support/PlayTable.h"

#include "Classes/cardgame/CardGame.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/screens/PlayScene.h"
#include "engine/base/Object.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/scene/Node.h"

namespace play_test {

namespace {
// Static members outlive the screen, so this runs both before a table is used and after it is
// gone, keeping one test's play state out of the next.
void resetPlayState() {
  PlayScene::resetStaticState();
  // The live table is a solitaire screen.
  PlayScene::gameId = Constant::GAME_ID_SOLITAIRE;
  CardGame::resetStaticState();
  Solitaire::GameLogic::autoPlayDeal.clear();
  Solitaire::GameLogic::autoPlayData.clear();
}
}  // namespace

PlayScene* stagePlayScene(engine::Scene* built) {
  engine::Runtime& runtime = engine::Runtime::instance();
  if (runtime.runningScene() == nullptr) {
    runtime.runWithScene(built);
  } else {
    MyHelpers::replaceScene(built);
  }
  runtime.step(0);
  PlayTable::run(3);
  return PlayScene::getCurrentScene();
}

// The options are copied before anything else runs, so the destructor can put back what the test
// or the game changed.
PlayTable::PlayTable(double clockStart) : mSavedOptions(*SolitaireOptions::getInstance()) {
  engine::Clock::useManual(clockStart);
  engine::Runtime::instance().reset();
  resetPlayState();
}

PlayTable::~PlayTable() {
  close();
  // Objects waiting in the pool go before the static state is reset, so whatever their destructors
  // leave there is cleared too.
  engine::ReleasePool::instance().drain();
  resetPlayState();
  engine::Clock::useReal();
  *SolitaireOptions::getInstance() = mSavedOptions;
}

PlayScene* PlayTable::openScreen(engine::Size areaSize, View view, float firstFrame) {
  // Closing first also resets the runtime, so the new scene does not meet an earlier one.
  close();
  engine::Runtime& rt = engine::Runtime::instance();
  if (view == View::Phone) {
    engine::View* phone = engine::View::create("play-table", engine::Size(320, 480));
    phone->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
    rt.setView(phone);
  }
  engine::Scene* root = engine::Scene::create();
  scene = PlayScene::create();
  scene->setContentSize({320, 480});
  area = engine::Node::create();
  area->setContentSize(areaSize);
  scene->addChild(area);
  scene->playArea = area;
  root->addChild(scene);
  rt.runWithScene(root);
  rt.step(firstFrame);
  return scene;
}

Solitaire::GameLogic* PlayTable::makeController(int kind, int stageIndex, int dealIndex, CardGame* game) {
  if (logic != nullptr) {
    // The screen's pointer is cleared before the release, so it does not point at a controller
    // that may be gone.
    if (scene != nullptr) scene->mGameLogic = nullptr;
    logic->release();
  }
  logic = new Solitaire::GameLogic(scene, kind, stageIndex, dealIndex);
  if (scene != nullptr) scene->mGameLogic = logic;
  if (game != nullptr) logic->attachCardGame(game);
  return logic;
}

void PlayTable::run(float seconds, float frame) {
  // The small margin absorbs rounding in the float sum: 0.1 seconds at 0.025 makes four steps, not
  // five. The frame must be above zero or the loop does not end.
  for (float t = 0; t < seconds - 1e-6f; t += frame) engine::Runtime::instance().step(frame);
}

void PlayTable::close() {
  // The controller goes first, while the screen it is wired to still exists; the runtime reset
  // follows. scene and area are borrowed pointers, so they are only nulled. A second call finds no
  // controller and just resets again.
  if (logic != nullptr) {
    if (scene != nullptr) scene->mGameLogic = nullptr;
    logic->release();
    logic = nullptr;
  }
  engine::Runtime::instance().reset();
  scene = nullptr;
  area = nullptr;
}

}  // namespace play_test
