// PlayScene: the one entry that starts a game, the building of a play screen with its controller,
// the start decision made right after it shows, the first-run guidance and the stage queries.
#include "PlayScene.h"

#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "PlayResultScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Listener.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/storage/VarFile.h"

namespace {
// Starts a game by writing the choice into shared members, building a scene from them and swapping
// it in. A saved game found on the way overrides that choice before the layout is picked. Once the
// layer is in its scene, loadedStep attaches touches and advert events, and for solitaire a
// controller is made. The controller is set up first and the decision to deal, show a menu or wait
// for the first-run guidance follows a moment later. firstFlow carries that guidance from one
// screen to the next.
constexpr const char* kTag = "PlayScene";
constexpr const char* kSolitaireLayout = "PlaySolitaire.ccbi";
constexpr const char* kCommonLayout = "PlayCommon.ccbi";
// Shorter than the first-run and daily-item delays, so the start decision is made before either of
// those steps runs.
constexpr float kStartDecisionSeconds = 0.05f;
constexpr float kFirstRunSeconds = 0.1f;
constexpr float kDailyItemSeconds = 0.1f;
constexpr float kRestoreCheckSeconds = 0.2f;
// Without a banner the board takes the banner's height.
constexpr float kBannerHeight = 50;
constexpr float kPointerScale = 1.2f;
constexpr float kPointerPulseSeconds = 0.5f;
constexpr int kPointerPulses = 3;

// checkCommon has already made sure the score entry is a number before mSavedGame is filled.
int savedInt(const PlayScene::SavedGameMap& map, const char* key) {
  return MyHelpers::getValue(map, key).asInt();
}
}  // namespace

void PlayScene::playGame(int newGameId, int kind, int newDealIndex, int /*spare*/, bool newAutoPlay,
                         bool newDailyChallenge) {
  Sound::getInstance()->stopBGM();
  // Drops what nothing uses and loads the common sheet again.
  MyHelpers::removeUnusedSpriteFrame();
  // These members must be set before createScene, which reads them to choose the layout and to
  // build the controller.
  gameId3 = newDealIndex;
  gameId = newGameId;
  gameId2 = kind;
  stageIndex = -1;
  autoPlay = demoPlay = newAutoPlay;
  dailyChallenge = newDailyChallenge;
  engine::Scene* scene = createScene();
  // On failure the current scene stays in front, since nothing has been replaced yet.
  if (scene == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "playGame: the play screen could not be built");
    return;
  }
  // The new scene's children are held through the change, which releases the old scene's tree.
  std::vector<engine::Ref<engine::Node>> held(scene->getChildren().begin(), scene->getChildren().end());
  MyHelpers::replaceScene(scene);
  MyHelpers::delay(
      kRestoreCheckSeconds, [] { GameUser::getInstance()->checkRestored(true, nullptr); }, scene);
}

engine::Scene* PlayScene::createScene() {
  PlayScene* layer = create();
  if (layer == nullptr) return nullptr;
  // Must run before the layout is chosen, as reading a saved game replaces gameId. isSaveGame also
  // deletes the file when the app was started through a link to play.
  if (isSaveGame()) layer->readSaveGame();
  const char* file = gameId == Constant::GAME_ID_SOLITAIRE ? kSolitaireLayout : kCommonLayout;
  engine::Scene* scene = MyHelpers::createSceneWithCcbi(file, layer);
  if (scene == nullptr) return nullptr;
  // The layout's tree lies in the scene beside the screen layer, not under it: the titles and
  // headings it carries ("Menu", "Moves", ...) are localisation keys, so the step runs over the scene.
  MyHelpers::setFontAll(scene, Constant::defaultFontName);
  // Added last on purpose: reportLoseIfPlaying finds the play screen as the scene's last child.
  scene->addChild(layer);
  MyHelpers::adjustLabelPosition(scene);
  layer->loadedStep();
  return scene;
}

void PlayScene::loadedStep() {
  MyHelpers::cancelToastTop();
  if (!GameUser::getInstance()->bannerUse) {
    // Both nodes move up by 50 and the play area also grows by 50, so a 400 high area becomes 450.
    for (engine::Node* node : {infobar, playArea}) {
      if (node != nullptr) node->setPosition(node->getPosition() + engine::Vec2(0, kBannerHeight));
    }
    if (playArea != nullptr) {
      const engine::Size size = playArea->getContentSize();
      playArea->setContentSize(engine::Size(size.width, size.height + kBannerHeight));
    }
  }
  engine::GroupTouchListener* listener = engine::GroupTouchListener::create();
  listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches) { onTouchesBegan(touches); };
  listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches) { onTouchesMoved(touches); };
  listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches) { onTouchesEnded(touches); };
  addListener(listener);
  AdService::addAdEventListener(this);
  // Other games stop here without a controller, which is why the handlers test mGameLogic for
  // null.
  if (gameId != Constant::GAME_ID_SOLITAIRE) return;
  makeController();
}

void PlayScene::makeController() {
  auto* logic = new Solitaire::GameLogic(this, gameId2, stageIndex, gameId3);
  mGameLogic = logic;
  // Restored before updateScorePoint, so that call already works with the saved score.
  if (!mSavedGame.empty()) logic->mScorePoint = savedInt(mSavedGame, "common.scorePoint");
  logic->updateScorePoint();
  logic->setup();
  runActionDelayed([this] { startOrMenu(); }, kStartDecisionSeconds);
  sendScreenAnalyze();
  firstRunStep();
  runActionDelayed([this] { GameUser::getInstance()->tryDailyPresentItem(this, false); }, kDailyItemSeconds);
}

void PlayScene::firstRunStep() {
  // Runs once for each screen built with a controller. The state is advanced before the delayed
  // start decision, which then sees either a nonzero firstFlow or a visible pointer and holds back
  // the deal.
  switch (firstFlow) {
    case 1:
      firstFlow = 2;
      runActionDelayed(
          [this] {
            // The player may have left within the delay; the menu opens only if this screen is
            // still the current one.
            if (sCurrentScene == this) Solitaire::GameLogic::gameSelectMenu();
          },
          kFirstRunSeconds);
      return;
    case 2:
      firstFlow = 3;
      settingPopup([this] {
        // If another step has changed the state while the popup was open, its closing must not
        // bring up the pointer.
        if (firstFlow != 3) return;
        firstFlow = 0;
        hand();
      });
      return;
    case 3:
      firstFlow = 0;
      hand();
      return;
    default:
      return;
  }
}

void PlayScene::startOrMenu() {
  GameLogicBase* logic = mGameLogic;
  if (logic == nullptr) return;
  const bool pointerShown = firstFlowPointer != nullptr && firstFlowPointer->isVisible();
  const bool guidance = firstFlow != 0 || pointerShown;
  // The order matters: a requested play menu wins over everything, then a cancelled game, then the
  // game list. A normal deal starts only without guidance.
  if (playPopup) {
    menuWithDealNumber();
  } else if (logic->isCanceledGame() && !guidance) {
    menuWithDealNumber();
  } else if (gameSelectPopup) {
    gameSelectPopup = false;
    Solitaire::GameLogic::gameSelectMenu();
  } else if (!logic->isCanceledGame() && !guidance) {
    logic->start();
  } else {
    // Guidance is showing: with mPlaying false, moves and releases are ignored and saveGame writes
    // nothing.
    logic->mPlaying = false;
  }
  // Kept until the decision is made, because onSavedGameRefused can set the content aside only
  // while it is still here.
  mSavedGame.clear();
  removeSaveGame();
  if (gameNameLabel != nullptr) {
    const std::string title = gameNameLabel->getText();
    gameNameLabel->setText("");
    gameNameLabel->setText(title);
  }
}

void PlayScene::menuWithDealNumber() {
  playPopup = false;
  // Needs a controller; startOrMenu has checked for one before calling.
  mGameLogic->onPlayMenu();
  if (dealIndex < 0 || gameNameLabel == nullptr) return;
  const std::string title = gameNameLabel->getText();
  // A title that already carries a number is left alone, so repeated calls do not add a second
  // one.
  if (title.find('#') != std::string::npos) return;
  // Shown from one and padded to four digits: dealIndex 41 gives "#0042".
  gameNameLabel->setText(title + " " + MyHelpers::formatString("#%04d", dealIndex + 1));
}

void PlayScene::hand() {
  removeSaveGame();
  if (firstFlowPointer == nullptr) return;
  firstFlowPointer->setVisible(true);
  // One pulse grows and shrinks in 0.5 seconds each, so three take 3 seconds before the pointer
  // hides itself.
  engine::IntervalAction* pulse =
      engine::act::chain({engine::act::zoomTo(kPointerPulseSeconds, kPointerScale),
                          engine::act::zoomTo(kPointerPulseSeconds, 1.0f)});
  firstFlowPointer->runAction(
      engine::act::chain({engine::act::repeat(pulse, kPointerPulses), engine::act::call([this] {
                            if (sCurrentScene != this || !firstFlowPointer->isVisible()) return;
                            firstFlowPointer->setVisible(false);
                          })}));
}

void PlayScene::hideHand() {
  if (firstFlowPointer == nullptr || !firstFlowPointer->isVisible()) return;
  // Stops the pulse together with its final hiding step, which is no longer needed.
  firstFlowPointer->stopAllActions();
  firstFlowPointer->setVisible(false);
}

PlayScene::StageInfo PlayScene::curStage() {
  if (gameId != Constant::GAME_ID_SOLITAIRE) return nextStage();
  return Solitaire::GameLogic::getStageInfo(stageIndex, gameId2, gameId3);
}

std::vector<PlayScene::StageInfo> PlayScene::getStages(int forGameId, int /*spare*/) {
  if (forGameId != Constant::GAME_ID_SOLITAIRE) return {};
  return Solitaire::GameLogic::getStageInfos();
}

PlayScene::StageInfo PlayScene::nextStage() {
  StageInfo info;
  // The values describe no stage: -1 stands for no kind, deal or index. curStage gives this answer
  // for games other than solitaire.
  info.gameId = 0;
  info.gameType = -1;
  info.deal = -1;
  info.stageIndex = -1;
  return info;
}

void PlayScene::reportLoseIfPlaying() {
  engine::Scene* running = engine::Runtime::instance().runningScene();
  if (running != nullptr && !running->getChildren().empty()) {
    if (auto* screen = dynamic_cast<PlayScene*>(running->getChildren().back())) {
      if (screen->mGameLogic != nullptr && screen->mGameLogic->mPlaying) PlayResultScene::reportLose(gameId2);
      // A play screen in front settles the question alone, even if it is not playing; the saved
      // file is not consulted.
      return;
    }
  }
  // With no play screen in front, a game still saved on disk counts as one being given up.
  if (isSaveGame()) PlayResultScene::reportLose(gameId2);
}
