// PauseScene: creation, bindings, the load and entry steps, the house advert and the sound button.
// The buttons are in PauseSceneButtons.cpp.
#include "PauseScene.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/HandlerTable.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "PlayScene.h"
#include "engine/actions/Actions.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/PushButton.h"

namespace {

// Builds the pause layer and keeps it working while the rest of the scene stands still.
// createLayer and createScene only put the layout together; onLoad then strips the hidden nodes,
// sets the sound picture and deals with the campaign button, and neither of the two calls it.
// onEnter handles two special returns: from help, when the scene must be paused again, and with a
// backup requested, when the pause has to close before the backup flow starts. The back key goes
// the same way as the Continue button.
constexpr const char* kTag = "PauseScene";
constexpr const char* kLayout = "Pause.ccbi";
constexpr const char* kBindingFile = "Classes/PauseScene";
constexpr const char* kBindingFunction = "onAssignCCBMemberVariable";
constexpr const char* kSoundSheet = "solitaire.plist";
/// Nodes tagged from here on (100, 101, …) never show: the load step removes them tag by tag.
constexpr int kFirstHiddenTag = 100;
constexpr int kCampaignButtonTag = 501;
constexpr int kAnimeFrames = 7;
constexpr float kAnimeFrameSeconds = 0.15f;

}  // namespace

PauseScene* PauseScene::create() {
  return engine::createAutoreleased<PauseScene>();
}

PauseScene* PauseScene::createLayer() {
  PauseScene* layer = create();
  if (layer == nullptr) return nullptr;
  // A failed layout is only logged here and the bare layer is still returned, while createScene
  // gives null in that case.
  if (MyHelpers::addLocalizedCcbi(layer, kLayout) == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "Pause.ccbi could not be read; the pause layer is empty");
  }
  return layer;
}

engine::Scene* PauseScene::createScene() {
  PauseScene* layer = create();
  if (layer == nullptr) return nullptr;
  engine::Scene* scene = MyHelpers::createSceneWithCcbi(kLayout, layer);
  if (scene == nullptr) return nullptr;
  MyHelpers::localizeStringAndFont(scene);
  MyHelpers::adjustLabelPosition(scene);
  // Added after the layout's nodes, which makes the layer the scene's last child.
  scene->addChild(layer);
  return scene;
}

void PauseScene::onLoad() {
  // The loop ends at the first tag that no node carries, so hidden tags must run without a gap:
  // with 100, 101 and 103 in the layout, the search stops at 102 and 103 stays visible.
  for (int tag = kFirstHiddenTag;; ++tag) {
    std::vector<engine::Node*> hidden = MyHelpers::findByTagAll(this, tag);
    if (hidden.empty()) break;
    for (engine::Node* node : hidden) node->removeFromParentAndCleanup(true);
  }
  updateSoundButton();
  if (MyHelpers::isUnder4InchDevice()) {
    // No room for the campaign button on the short screen, whatever the campaign.
    for (engine::Node* node : MyHelpers::findByTagAll(this, kCampaignButtonTag))
      node->removeFromParentAndCleanup(true);
  } else {
    const MyHelpers::Neighbours& outer = MyHelpers::neighbours();
    // The hook is optional; when it is not set, the campaign button stays as the layout made it.
    if (outer.loadCampaignButton) outer.loadCampaignButton(this);
  }
  Sound::getInstance()->playSE(Constant::SE::OK_S);
}

void PauseScene::onEnter() {
  // Taken before the base entry, so that the base does not start the backup flow itself: the pause
  // screen must close first.
  GameUser* user = GameUser::getInstance();
  const bool backup = user->backupRequested;
  // The local copy remembers the request, while the cleared flag makes the base entry see none.
  user->backupRequested = false;
  MyBaseScene::onEnter();
  if (mHelpShown) {
    // Back from help: the play screen's entry resumed the scene; everything but this stays paused.
    mHelpShown = false;
    if (engine::Node* scene = getScene()) MyHelpers::pauseAll(scene, this);
  }
  if (!backup) return;
  // On this layer: the rest of the scene is paused, and a delay on it would never come.
  MyHelpers::delay(
      0,
      [] {
        // The play screen is looked up when the step runs, not captured beforehand, so one that is
        // gone or no longer paused is skipped and the backup flow still starts.
        if (PlayScene* play = PlayScene::getCurrentScene(); play != nullptr && play->mPaused)
          play->closePause();
        const MyHelpers::Neighbours& outer = MyHelpers::neighbours();
        if (outer.startBackupFlow) outer.startBackupFlow();
      },
      this);
}

void PauseScene::onBackKey() {
  // The captured reference keeps the layer alive until the handler has finished, even if
  // continuing takes it off the scene.
  engine::Ref<PauseScene> self(this);
  runAction(
      engine::act::call([self] { self->onClickContinue(nullptr, engine::ButtonEvent::TouchUpInside); }));
}

void PauseScene::createAd() {
  // A handle other than 0 means the advert is already there, so a repeated call creates no second
  // one.
  if (sIconAd != 0 || adParent == nullptr) return;
  engine::Node* parent = adParent->getParent();
  // getPosition is relative to the parent, so the parent does the conversion to world space;
  // without one the position is used as it is.
  const engine::Vec2 position =
      parent != nullptr ? parent->convertToWorldSpace(adParent->getPosition()) : adParent->getPosition();
  const bool japanese = engine::Device::language() == engine::Language::Japanese;
  const std::string& unit = japanese ? Constant::AST_ID_PAUSE_JA : Constant::AST_ID_PAUSE_WW;
  sIconAd = AdService::createMyCorpAd(unit.c_str(), position, adParent->getContentSize());
}

void PauseScene::updateSoundButton() {
  // The sheet is added before the picture is looked up by its frame name below.
  engine::FrameAtlas::instance().addSheet(kSoundSheet);
  if (soundButton == nullptr) return;
  const GameOptions* options = GameOptions::getInstance();
  const bool on = options->soundEnabled || options->bgmEnabled;
  engine::NinePatch* picture =
      engine::NinePatch::createWithSpriteFrameName(on ? "pause_btn_sound_on" : "pause_btn_sound_off");
  if (picture == nullptr) return;
  soundButton->setBackgroundForState(picture, engine::ButtonState::Normal);
}

void PauseScene::anime() {
  if (animeSpr == nullptr) return;
  engine::Ref<engine::Sprite> sprite(animeSpr);
  // Read before the first step changes the frame, so that each round can end on the original
  // picture.
  const std::string first = animeSpr->getSpriteFrameName();
  std::vector<engine::IntervalAction*> steps;
  // Seven frames of 0.15 seconds each make a round of about 1.05 seconds.
  for (int frame = 1; frame <= kAnimeFrames; ++frame) {
    const std::string name = MyHelpers::formatString("popup_bg_chara_%d", frame);
    steps.push_back(engine::act::call([sprite, name] { sprite->setSpriteFrame(name); }));
    steps.push_back(engine::act::wait(kAnimeFrameSeconds));
  }
  // No wait follows this step, so it adds no time to the round; a sprite without a frame name is
  // left on the last frame.
  steps.push_back(engine::act::call([sprite, first] {
    if (!first.empty()) sprite->setSpriteFrame(first);
  }));
  animeSpr->runAction(engine::act::forever(engine::act::chain(steps)));
}

engine::ControlHandler PauseScene::resolveControl(engine::Object* target, const std::string& name) {
  static const HandlerTable::ControlRow<PauseScene> kHandlers[] = {
      {"onClickContinue", &PauseScene::onClickContinue}, {"onClickNew", &PauseScene::onClickNew},
      {"onClickHome", &PauseScene::onClickHome},         {"onClickHelp", &PauseScene::onClickHelp},
      {"onClickSound", &PauseScene::onClickSound},       {"onClickWall", &PauseScene::onClickWall},
      {"onClickPuzzle", &PauseScene::onClickPuzzle},     {"onClickCampaign", &PauseScene::onClickCampaign},
  };
  return HandlerTable::find(this, target, kHandlers, name);
}

bool PauseScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  // The last argument is the number logged when a node has the wrong kind; 1 to 6 tell the members
  // apart, so each needs its own.
  if (name == "soundButton") return engine::bindTyped(node, soundButton, kBindingFile, kBindingFunction, 1);
  if (name == "detailLabel") return engine::bindTyped(node, detailLabel, kBindingFile, kBindingFunction, 2);
  if (name == "bestScoreParent")
    return engine::bindTyped(node, bestScoreParent, kBindingFile, kBindingFunction, 3);
  if (name == "bestScoreTitle")
    return engine::bindTyped(node, bestScoreTitle, kBindingFile, kBindingFunction, 4);
  if (name == "adParent") return engine::bindTyped(node, adParent, kBindingFile, kBindingFunction, 5);
  if (name == "animeSpr") return engine::bindTyped(node, animeSpr, kBindingFile, kBindingFunction, 6);
  // An unknown name is reported as not bound.
  return false;
}
