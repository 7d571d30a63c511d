// PauseScene: the buttons. Continue closes the pause screen through the play screen; New game and
// Home replace the whole scene, so the pause layer goes with it.
#include "PauseScene.h"

#include "AppliTopScene.h"
#include "Classes/foundation/AdService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "Classes/menus/CampaignScene.h"
#include "Classes/menus/HelpScene.h"
#include "PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace {

constexpr const char* kTag = "PauseScene";

void replaceOrSay(engine::Scene* scene, const char* what) {
  if (scene == nullptr) {
    engine::logf(engine::LogPriority::Error, kTag, "%s could not be built; the pause screen stays", what);
    return;
  }
  MyHelpers::replaceScene(scene);
}

}  // namespace

void PauseScene::onClickContinue(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  if (PlayScene* play = PlayScene::getCurrentScene()) play->closePause();
}

void PauseScene::onClickNew(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  if (PlayScene::curStage().gameId != 0) return;  // a fixed stage has no new deal to choose
  // A replay's flags would rebuild a replay screen with no deal in it.
  PlayScene::autoPlay = false;
  PlayScene::demoPlay = false;
  PlayScene::playPopup = true;
  replaceOrSay(PlayScene::createScene(), "a new play screen");
}

void PauseScene::onClickHome(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  PlayScene::endGame();
  if (PlayScene::curStage().stageIndex < 0) {
    replaceOrSay(AppliTopScene::createScene(), "the top screen");
    return;
  }
  AppliTopScene::replaceStageSelectScene(PlayScene::gameId, PlayScene::gameId2);
}

void PauseScene::onClickHelp(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  engine::Scene* help = HelpScene::createScene("", true);
  if (help == nullptr) {
    engine::log(engine::LogPriority::Error, kTag,
                "the help screen could not be built; the pause screen stays");
    return;
  }
  engine::Runtime::instance().pushScene(help);
  // The next entry is the return from help, which pauses the scene again around this layer.
  mHelpShown = true;
}

void PauseScene::onClickSound(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  GameOptions* options = GameOptions::getInstance();
  options->soundEnabled = options->soundEnabled ? false : !options->bgmEnabled;
  if (options->soundEnabled && options->volume <= 0) options->volume = 0.5f;
  options->save();
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  updateSoundButton();
}

void PauseScene::onClickWall(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  if (AdService::wallHandle == 0) AdService::wallHandle = AdService::startWall();
  AdService::showWall(AdService::wallHandle);
}

void PauseScene::onClickPuzzle(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {}

void PauseScene::onClickCampaign(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  if (PlayScene* play = PlayScene::getCurrentScene()) play->saveGame();
  MyHelpers::cancelToastTop();
  replaceOrSay(CampaignScene::createScene(), "the campaign screen");
  GoogleAnalyticsService::sendEvent(GoogleAnalyticsService::EVENT_NAME_CATEGORY,
                                    GoogleAnalyticsService::EVENT_NAME_CPBTN,
                                    GoogleAnalyticsService::EVENT_NAME_CPBTN_SETTING);
}
