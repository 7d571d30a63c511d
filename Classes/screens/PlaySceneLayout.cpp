// PlayScene: the layout's members and button handlers, the touches handed to the controller, the
// back key, the settings popup opened from play and the table background.
#include "PlayScene.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/Sound.h"
#include "Classes/menus/SettingScene.h"
#include "Classes/player/ContentsManager.h"
#include "Classes/player/GameUser.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Listener.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/PushButton.h"

namespace {

// Looks up the names found in a loaded layout in tables of member pointers and click handlers, so
// that nodes land in the screen's members and button presses reach its methods. Most of those
// methods then hand the event to mGameLogic, after checking that a controller exists. Touches also
// share mTouching and mTouchPoint: a press sets both, a move needs the first and updates the
// second, a release clears the first. The background half picks its pictures by GameOptions'
// backgroundNo and keeps the name of the sheet in use in mBackgroundSheet, so that the next change
// can unload it.
constexpr const char* kTag = "PlayScene";
constexpr const char* kBindingFile = "Classes/PlayScene";
constexpr const char* kBindingFunction = "onAssignCCBMemberVariable";

// The node class is part of the row's type, so one table holds members of one class and bindFrom
// can bind them without a cast of its own.
template <class T>
struct MemberRow {
  const char* name;
  // A pointer to member, not to a node: it is applied to a scene at bind time, so the constant
  // tables serve whichever PlayScene is being loaded.
  T* PlayScene::*member;
};

const MemberRow<engine::Sprite> kSprites[] = {
    {"background", &PlayScene::background},
    {"background1", &PlayScene::background1},
    {"background2", &PlayScene::background2},
    {"backgroundBack", &PlayScene::backgroundBack},
    {"starGauge", &PlayScene::starGauge},
    {"nextBackGauge", &PlayScene::nextBackGauge},
    {"nextBackGaugeBack", &PlayScene::nextBackGaugeBack},
    {"txtStage", &PlayScene::txtStage},
    {"txtMission", &PlayScene::txtMission},
    {"timeGauge", &PlayScene::timeGauge},
    {"timeGaugeFrame", &PlayScene::timeGaugeFrame},
    {"leftTree", &PlayScene::leftTree},
    {"rightTree", &PlayScene::rightTree},
    {"tutorialMessage", &PlayScene::tutorialMessage},
    {"modeIcon", &PlayScene::modeIcon},
    {"star1", &PlayScene::star1},
    {"star2", &PlayScene::star2},
    {"star3", &PlayScene::star3},
    {"bombGauge", &PlayScene::bombGauge},
    {"feverBomb", &PlayScene::feverBomb},
    {"chara", &PlayScene::chara},
    {"bgAnime", &PlayScene::bgAnime},
    {"firstFlowPointer", &PlayScene::firstFlowPointer},
    {"telop", &PlayScene::telop},
};
const MemberRow<engine::TextLabel> kLabels[] = {
    {"pointLabel", &PlayScene::pointLabel},       {"movesLabel", &PlayScene::movesLabel},
    {"timeLabel", &PlayScene::timeLabel},         {"titleLabel", &PlayScene::titleLabel},
    {"normaLabel1", &PlayScene::normaLabel1},     {"normaLabel2", &PlayScene::normaLabel2},
    {"normaLabel3", &PlayScene::normaLabel3},     {"normaLabel4", &PlayScene::normaLabel4},
    {"dealLabel", &PlayScene::dealLabel},         {"stageLabel1", &PlayScene::stageLabel1},
    {"stageLabel2", &PlayScene::stageLabel2},     {"numLabel", &PlayScene::numLabel},
    {"gameNameLabel", &PlayScene::gameNameLabel},
};
const MemberRow<engine::SolidLayer> kColourLayers[] = {
    {"timeGaugeBack", &PlayScene::timeGaugeBack},
    {"gaugeBack", &PlayScene::gaugeBack},
    {"gauge", &PlayScene::gauge},
};
const MemberRow<engine::PushButton> kButtons[] = {
    {"demoStopButton", &PlayScene::demoStopButton},
    {"demoSpeed1Button", &PlayScene::demoSpeed1Button},
    {"demoSpeed2Button", &PlayScene::demoSpeed2Button},
};
const MemberRow<engine::Node> kNodes[] = {
    {"bgAlert", &PlayScene::bgAlert},
    {"bgAlert1", &PlayScene::bgAlert1},
    {"bgAlert2", &PlayScene::bgAlert2},
    {"gaugeArrow", &PlayScene::gaugeArrow},
    {"bgAnimePoint", &PlayScene::bgAnimePoint},
    {"backBlack", &PlayScene::backBlack},
    {"playArea", &PlayScene::playArea},
    {"playArea35", &PlayScene::playArea35},
    {"button1", &PlayScene::button1},
    {"ownItemsParent", &PlayScene::ownItemsParent},
    {"adParent", &PlayScene::adParent},
    {"shootPos", &PlayScene::shootPos},
    {"bubbleArrow", &PlayScene::bubbleArrow},
    {"movesBaloon", &PlayScene::movesBaloon},
    {"bottomLine", &PlayScene::bottomLine},
    {"topLine", &PlayScene::topLine},
    {"scoreParent", &PlayScene::scoreParent},
    {"timeParent", &PlayScene::timeParent},
    {"blockWallParent", &PlayScene::blockWallParent},
    {"infobar", &PlayScene::infobar},
    {"telopParent", &PlayScene::telopParent},
    {"pieceCountParent", &PlayScene::pieceCountParent},
    {"movesParent", &PlayScene::movesParent},
    {"redealParent", &PlayScene::redealParent},
    {"toolbar", &PlayScene::toolbar},
};

// Binds the name when the table holds it; `line` numbers the members across every table, so each
// member's error line is its own.
template <class T, size_t N>
bool bindFrom(PlayScene* scene, const MemberRow<T> (&rows)[N], const std::string& name, engine::Node* node,
              int& line, bool& taken) {
  for (const MemberRow<T>& row : rows) {
    // Counted before the comparison, so skipped rows count too. "background" gets 1, and
    // "pointLabel", the first label after the 24 sprites, gets 25. Inserting a row shifts the
    // numbers after it.
    ++line;
    if (name != row.name) continue;
    // Set before binding, so that bindMember can tell a known name whose node did not bind from a
    // name in no table.
    taken = true;
    return engine::bindTyped(node, scene->*row.member, kBindingFile, kBindingFunction, line);
  }
  return false;
}

// The built-in table backgrounds: the sheet and its two frames.
struct BuiltInBackground {
  const char* sheet;
  const char* first;
  const char* second;
};
// The row index is backgroundNo itself, so the order of the rows must stay as it is for stored
// choices to keep their picture.
constexpr BuiltInBackground kBackgrounds[] = {{"bg_common.plist", "bg_common1", "bg_common2"},
                                              {"bg_play02.plist", "pre_bg_2_1", "pre_bg_2_2"},
                                              {"bg_play03.plist", "pre_bg_3_1", "pre_bg_3_2"},
                                              {"bg_play04.plist", "pre_bg_4_1", "pre_bg_4_2"}};
// Taken from the table's size, 4 here: numbers 0 to 3 are built in, and 4 is the first downloaded
// background.
constexpr int kBuiltInBackgroundCount = static_cast<int>(std::size(kBackgrounds));

// A downloaded background's picture lies against the lower-left corner: its list entry says so, and
// past the list (the campaign's design) the campaign link's choice does.
bool anchoredBottomLeft(int n) {
  // Expects n to be at least kBuiltInBackgroundCount. Number 4 reads list entry 0; with two
  // entries, number 6 gives index 2, which is past the end, and the stored campaign flag answers,
  // true when it was not set.
  const std::vector<GameUser::DownloadBackgroundItem>& list = GameUser::getInstance()->downloadBackgrounds;
  const size_t index = static_cast<size_t>(n - kBuiltInBackgroundCount);
  if (index < list.size()) return list[index].bottomLeft;
  return MyUserDefault::getInstance()->getBoolForKey("campaign.back.anc", true);
}

// Returns the name of the sheet it added, for the caller to unload later, or an empty string when
// nothing was changed. Either sprite may be null and is then skipped.
std::string applyDownloadedBackground(int n, engine::Sprite* first, engine::Sprite* second) {
  const std::string sheet = ContentsManager::getSpriteFrameName(ContentsManager::BACKGROUND_KEY, n);
  // A missing or broken sheet leaves the table as it is, and nothing is unloaded for it later.
  if (!engine::Files::instance().isFile(sheet) || !MyHelpers::isValidTextureAtlas(sheet) ||
      !engine::FrameAtlas::instance().addSheet(sheet)) {
    engine::logf(engine::LogPriority::Warn, kTag, "background %d: its sheet is missing or unusable", n);
    return "";
  }
  // The frame names count from one: background 4 uses "pre_bg_5" for the first sprite and
  // "pre_bg_5b" for the second.
  if (first != nullptr) MyHelpers::replaceTexture(MyHelpers::formatString("pre_bg_%d", n + 1), first);
  if (second != nullptr) MyHelpers::replaceTexture(MyHelpers::formatString("pre_bg_%db", n + 1), second);
  // The parent is moved, not the sprite, so whatever else hangs under that node moves along with
  // it.
  engine::Node* holder = first != nullptr ? first->getParent() : nullptr;
  if (holder != nullptr && anchoredBottomLeft(n)) {
    holder->setAnchorPoint(engine::Vec2(0, 0));
    holder->setPosition(engine::Vec2(0, 0));
  }
  return sheet;
}

// The figure animations of the built-in backgrounds.
struct BackgroundAnime {
  const char* sheet;
  const char* pattern;
  int frames;
  // How long one frame stays, not the length of the whole run.
  float seconds;
  // Added to the x position the caller gives, for a figure that has to stand further left or right
  // than the others.
  float shiftX;
};
// Indexed by backgroundNo like kBackgrounds, so the two tables must keep the same order. The frame
// count must match the numbered frames, which run from 1.
constexpr BackgroundAnime kAnimes[] = {{"anime_bg01.plist", "bg_common_chara_%d", 7, 0.3f, 0},
                                       {"anime_bg02.plist", "pre_bg_2_chara_%d", 7, 0.5f, 0},
                                       {"anime_bg03.plist", "pre_bg_3_chara_%d", 9, 0.3f, -75},
                                       {"anime_bg04.plist", "pre_bg_4_chara_%d", 8, 0.3f, 0}};
constexpr float kAnimePauseSeconds = 5.0f;

}  // namespace

// Returns false for another target or a name in no table. A name that is in a table gives true
// even when bindTyped fails, because taken is set by then. The || chain stops at the first
// successful binding.
bool PlayScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  int line = 0;
  bool taken = false;
  // A name the screen does not know is accepted and ignored.
  const bool bound =
      bindFrom(this, kSprites, name, node, line, taken) || bindFrom(this, kLabels, name, node, line, taken) ||
      bindFrom(this, kColourLayers, name, node, line, taken) ||
      bindFrom(this, kButtons, name, node, line, taken) || bindFrom(this, kNodes, name, node, line, taken);
  return bound || taken;
}

// Turns a handler name from the layout into a callable tied to this screen. An empty handler
// answers another target or an unknown name.
engine::ControlHandler PlayScene::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this) return {};
  using Click = void (PlayScene::*)();
  // Static and free of any screen pointer, so it is built once; the screen comes in through the
  // lambda returned below.
  static const std::pair<const char*, Click> kPlain[] = {
      {"onClickPlay", &PlayScene::onClickPlay},        {"onClickPause", &PlayScene::onClickPause},
      {"onClickDebug", &PlayScene::onClickDebug},      {"onClickUndo", &PlayScene::onClickUndo},
      {"onClickHint", &PlayScene::onClickHint},        {"onClickMenu", &PlayScene::onClickMenu},
      {"onClickButton1", &PlayScene::onClickButton1},  {"onClickSetting", &PlayScene::onClickSetting},
      {"onClickDemoStop", &PlayScene::onClickDemoStop}};
  for (const auto& [handler, click] : kPlain) {
    // The init capture copies the member pointer, since C++17 does not let a lambda capture a
    // structured binding directly. Sender and event are dropped because these handlers take no
    // arguments.
    if (name == handler)
      return [this, click = click](engine::Object*, engine::ButtonEvent) { (this->*click)(); };
  }
  // Kept out of the table because this handler needs the sender, whose tag says which speed was
  // pressed.
  if (name == "onClickDemoSpeed") {
    return [this](engine::Object* sender, engine::ButtonEvent) { onClickDemoSpeed(sender); };
  }
  return {};
}

void PlayScene::onLayoutLoaded(engine::Node* /*root*/) {
  // The loaded step runs from createScene once the layer is in its scene above the layout.
}

// ---- Buttons ----

void PlayScene::onClickPlay() {
  // Tested before hideHand, so a press during the pause leaves the guidance pointer alone.
  if (mPaused) return;
  hideHand();
  if (mGameLogic != nullptr) mGameLogic->onPlayMenu();
}

void PlayScene::onClickDebug() {
  if (mGameLogic != nullptr) mGameLogic->onDebug();
}

void PlayScene::onClickUndo() {
  if (mGameLogic != nullptr) mGameLogic->onUndo();
}

void PlayScene::onClickHint() {
  if (mGameLogic != nullptr) mGameLogic->onHint();
}

void PlayScene::onClickMenu() {
  // The pointer goes even if the controller then refuses the menu, unlike in onClickSetting, which
  // hides it only after its checks have passed.
  hideHand();
  if (mGameLogic != nullptr && mGameLogic->isEnable() && mGameLogic->isEnableRestart()) mGameLogic->onMenu();
}

void PlayScene::onClickButton1() {
  if (mGameLogic != nullptr) mGameLogic->onButton1();
}

void PlayScene::onClickSetting() {
  if (ignoreClick()) return;
  if (mGameLogic == nullptr || !mGameLogic->isEnable() || !mGameLogic->isEnableRestart()) return;
  hideHand();
  settingPopup(nullptr);
}

void PlayScene::onClickDemoStop() {
  // During a demonstration the button opens the play menu, as onClickPlay does. Otherwise it ends
  // a replay and deals the same cards for the player.
  if (demoPlay) {
    onClickPlay();
    return;
  }
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  // Must come before playGame: createScene reads a saved game it finds and would put that game's
  // kind and deal in place of the ones passed here.
  removeSaveGame();
  // The fetched replay stops; its deal is played again as a normal game.
  playGame(Constant::GAME_ID_SOLITAIRE, gameId2, dealIndex, -1, false, false);
}

void PlayScene::onClickDemoSpeed(engine::Object* sender) {
  if (ignoreClick()) return;
  // The cast gives null for a null sender or one that is not a node, and the press is then
  // dropped.
  auto* button = dynamic_cast<engine::Node*>(sender);
  if (button != nullptr && mGameLogic != nullptr) mGameLogic->changeDemoSpeed(button->getTag());
}

// ---- Touches ----

void PlayScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
  if (touches.empty()) return;
  mTouchPoint = touches[0]->getLocation();
  // Passed on without asking mPlaying, whereas moves and releases are ignored unless a game is
  // being played.
  if (mGameLogic != nullptr) mGameLogic->onTouchDown(mTouchPoint);
  mTouching = true;
}

void PlayScene::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
  // Without mTouching, a move whose press this screen did not see would reach the controller.
  if (mGameLogic == nullptr || !mGameLogic->mPlaying || !mTouching) return;
  // A second finger makes the move a gesture the table does not follow.
  if (touches.empty() || touches.size() >= 2) return;
  const engine::Vec2 location = touches[0]->getLocation();
  mGameLogic->onTouchMove(location);
  mTouchPoint = location;
}

void PlayScene::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
  if (mGameLogic == nullptr || !mGameLogic->mPlaying || !mTouching || touches.empty()) return;
  // Cleared before the controller is told, so lifting a second finger sends no further release
  // until a new press.
  mTouching = false;
  mGameLogic->onTouchUp(touches[0]->getLocation());
}

// ---- Back key ----

void PlayScene::onBackKey() {
  // While paused, the key belongs to the pause screen; if its layer is not found, the pause is
  // closed directly, so the key still leads back to the game.
  if (mPaused) {
    // The pause screen in front takes the press as its Continue (click guard included).
    if (MyBaseScene* pause = pauseLayer()) {
      pause->onBackKey();
      return;
    }
    closePause();
    return;
  }
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  // The callback captures nothing, so it does not depend on this screen still existing when the
  // player answers.
  MyOSService::confirm("", LocalizedString("アプリを終了しますか？"), [](bool yes) {
    // Popping the only scene leaves none, which ends the app.
    if (yes) engine::Runtime::instance().popScene();
  });
}

// ---- Settings and options ----

void PlayScene::settingPopup(std::function<void()> onClose) {
  mSettingOpen = true;
  // The game in progress is written before the popup opens. saveGame returns false and leaves the
  // file alone when no game is being played, so the result is not needed.
  saveGame();
  SettingScene* popup = SettingScene::createLayer();
  if (popup == nullptr) return;
  // Set before the popup is added and loaded, so the callback is in place by the time the popup
  // can be closed.
  popup->closeCallback = std::move(onClose);
  MyHelpers::addPopupLayer(this, popup);
  popup->onLoad();
}

void PlayScene::changedOptions(int what) {
  if (mGameLogic != nullptr) mGameLogic->changedOptions(what);
}

// ---- Backgrounds ----

std::string PlayScene::applyBackground(engine::Sprite* first, engine::Sprite* second) {
  // Shared by both kinds of background. The result is the sheet to unload at the next change, and
  // a negative number falls back to row 0.
  const int n = GameOptions::getInstance()->backgroundNo;
  if (n >= kBuiltInBackgroundCount) return applyDownloadedBackground(n, first, second);
  const BuiltInBackground& table = kBackgrounds[n < 0 ? 0 : n];
  // The sheet goes in first, since the frames below are looked up by name.
  engine::FrameAtlas::instance().addSheet(table.sheet);
  if (first != nullptr) MyHelpers::replaceTexture(table.first, first);
  if (second != nullptr) MyHelpers::replaceTexture(table.second, second);
  return table.sheet;
}

void PlayScene::updateBackground() {
  if (gameId != Constant::GAME_ID_SOLITAIRE) return;
  // The old name is copied before applyBackground's result overwrites it. It is unloaded last,
  // when the sprites have already been given their new pictures.
  const std::string old = mBackgroundSheet;
  mBackgroundSheet = applyBackground(background1, background2);
  // The sprites keep their pictures; only the frame names go.
  if (!old.empty()) engine::FrameAtlas::instance().removeSheet(old);
}

void PlayScene::freeResources() {
  // Takes the member by reference so that it can be set to null, which lets freeResources run
  // twice and keeps later null checks truthful.
  auto drop = [](auto*& node) {
    if (node == nullptr) return;
    node->removeFromParent();
    node = nullptr;
  };
  drop(leftTree);
  drop(rightTree);
  drop(backBlack);
  drop(background);
  drop(telop);
}

void PlayScene::applyBackgroundAnime(engine::Sprite* figure, engine::Vec2 position) {
  if (figure == nullptr) return;
  // The figure may still be running the endless chain of an earlier call, which would go on
  // swapping in the old background's frames.
  figure->stopAllActions();
  const int n = GameOptions::getInstance()->backgroundNo;
  // A number outside 0 to 3 borrows row 0's frames and timing and is placed without a shift.
  const bool builtIn = n >= 0 && n <= 3;
  const BackgroundAnime& anime = kAnimes[builtIn ? n : 0];
  if (builtIn) engine::FrameAtlas::instance().addSheet(anime.sheet);
  // Shows the first frame at once, so the figure does not keep an old picture until its action
  // first runs.
  MyHelpers::replaceTexture(MyHelpers::formatString(anime.pattern, 1), figure);
  figure->setPosition(position + engine::Vec2(builtIn ? anime.shiftX : 0, 0));
  std::vector<engine::IntervalAction*> steps;
  for (int i = 1; i <= anime.frames; ++i) {
    const std::string frame = MyHelpers::formatString(anime.pattern, i);
    // The frame name is captured by value because the loop's string is gone when the step runs.
    steps.push_back(engine::act::call([figure, frame] { MyHelpers::replaceTexture(frame, figure); }));
    steps.push_back(engine::act::wait(anime.seconds));
  }
  steps.push_back(engine::act::wait(kAnimePauseSeconds));
  // The last frame stays through the pause before the round repeats. Background 0 takes 7 × 0.3 +
  // 5 = 7.1 seconds a round, background 2 takes 9 × 0.3 + 5 = 7.7.
  figure->runAction(engine::act::forever(engine::act::chain(steps)));
}
