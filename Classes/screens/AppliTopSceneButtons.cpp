// AppliTopScene: entering and leaving, the buttons, the sound switch, the adverts and the back key.
#include "AppliTopScene.h"

#include <vector>

#include "Classes/cardgame/Games.h"
#include "Classes/foundation/AdService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/PopupMenu.h"
#include "Classes/foundation/PopupShare.h"
#include "Classes/foundation/Sound.h"
#include "Classes/menus/HelpScene.h"
#include "Classes/menus/InfoScene.h"
#include "Classes/menus/NicknameScene.h"
#include "Classes/menus/SettingScene.h"
#include "Classes/player/GameUser.h"
#include "PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/PushButton.h"

namespace {
// Runs the top screen while it is shown: entering it reports the screen and starts the music,
// createAd places the adverts, and the click handlers lead on to play, popups, web views and
// system services. Many handlers ask ignoreClick first and do nothing when it returns true. The
// sound switch and the settings popup both end in updateSoundButton, which reads the shared
// GameOptions. The start button passes its choice through PlayScene's static fields, so these are
// set before the play screen is made. closeSubMenu depends on mSubMenuOpen and does nothing while
// it is false.
constexpr const char* kTag = "AppliTopScene";

void playOkLarge() {
  Sound::getInstance()->playSE(Constant::SE::OK_L);
}

// The web-view screens come over the top screen and pop back to it.
void pushOrSay(engine::Scene* scene, const char* what) {
  if (scene == nullptr) {
    // The name fills the start of the message, as in "the help screen could not be built; the top
    // screen stays".
    engine::logf(engine::LogPriority::Error, kTag, "%s could not be built; the top screen stays", what);
    return;
  }
  engine::Runtime::instance().pushScene(scene);
}
}  // namespace

// ---- Entering and leaving ----

void AppliTopScene::onEnter() {
  MyBaseScene::onEnter();
  sendScreenAnalyze();
  Sound* sound = Sound::getInstance();
  // Music that is already playing goes on without a restart, and a launch that resumes a saved
  // game starts none.
  if (!sound->isBGMPlaying() && !mResumingSave) sound->playBGM(Constant::BGM::TOP);
  // The flag counts for one entry only; left set, it would keep the music off when the player
  // enters this screen again.
  mResumingSave = false;
  GameUser::getInstance()->updateLifePanel(lifePanel);
}

void AppliTopScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(GoogleAnalyticsService::SCREEN_NAME_TOP);
}

std::string AppliTopScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_TOP;
}

// ---- Adverts ----

void AppliTopScene::createAd() {
  GameUser* user = GameUser::getInstance();
  // No advert appears during the first-run guidance (onClickStart sets firstFlow to 1) or before
  // the player is registered.
  if (PlayScene::firstFlow != 0 || user->userId.empty()) return;
  // A handle of 0 means that no icon advert exists yet, so a repeated call does not create a
  // second one.
  if (sIconAd == 0 && adParentTop != nullptr) {
    const bool japanese = engine::Device::language() == engine::Language::Japanese;
    const std::string& unit = japanese ? Constant::AST_ID_TOP_JA : Constant::AST_ID_TOP_WW;
    sIconAd =
        AdService::createMyCorpAd(unit.c_str(), adParentTop->getPosition(), adParentTop->getContentSize());
  }
  // bannerUse governs the banner alone; the icon advert above has been dealt with by now.
  if (!user->bannerUse || adParent == nullptr) return;
  const engine::Rect box = adParent->getBoundingBox();
  // An existing banner is moved to the current place and size of adParent instead of being created
  // again.
  if (sAdhandle != 0) {
    AdService::moveAd(sAdhandle, box.origin, box.size);
    return;
  }
  sAdhandle = AdService::createAd(AdService::AD_BANNER, box.origin, box.size);
}

// ---- Back key ----

void AppliTopScene::onBackKey() {
  // The first run waits on the nickname popup; no press may leave it behind.
  if (NicknameScene::getInstance() != nullptr) return;
  // An open sub-menu takes the press for itself, and this comes before ignoreClick, so the click
  // guard cannot hold up its closing.
  if (mSubMenuOpen) {
    closeSubMenu();
    return;
  }
  if (ignoreClick()) return;
  MyBaseScene::onBackKey();
}

void AppliTopScene::closeSubMenu() {
  // Several handlers call this without knowing whether a sub-menu is open. Without the check, the
  // removal below would take away whatever child happens to be last.
  if (!mSubMenuOpen) return;
  if (getParent() != nullptr) MyHelpers::resumeAll(getParent());
  if (getChildrenCount() > 0) getChildren().back()->removeFromParentAndCleanup(true);
  mSubMenuOpen = false;
}

// ---- Sound ----

void AppliTopScene::onClickSound(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  GameOptions* options = GameOptions::getInstance();
  Sound* sound = Sound::getInstance();
  // One button switches two options together. With music on and effects off, anyOn is true and
  // both go off; the next tap finds both off and turns both on.
  const bool anyOn = options->soundEnabled || options->bgmEnabled;
  if (anyOn) sound->stopBGM();
  options->soundEnabled = !anyOn;
  options->bgmEnabled = !anyOn;
  // Switching on at volume 0 would still be silent, so the volume goes to one half; a volume above
  // 0 is kept.
  if (options->soundEnabled && options->volume <= 0) options->volume = 0.5f;
  options->save();
  sound->playSE(Constant::SE::OK_S);
  if (options->bgmEnabled) sound->playBGM(Constant::BGM::TOP);
  updateSoundButton();
}

void AppliTopScene::updateSoundButton() {
  if (soundButton == nullptr) return;
  const GameOptions* options = GameOptions::getInstance();
  // This is the same test as in onClickSound, so the "on" picture shows exactly when the next tap
  // would switch both options off.
  const bool on = options->soundEnabled || options->bgmEnabled;
  engine::NinePatch* picture =
      engine::NinePatch::createWithSpriteFrameName(on ? "icon_sound_on" : "icon_sound_off");
  // Without the picture the button keeps the look it has.
  if (picture == nullptr) return;
  soundButton->setBackgroundForState(picture, engine::ButtonState::Normal);
}

// ---- Start ----

void AppliTopScene::onClickStart(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  // An unregistered player is still in the first-run flow: the tap is ignored before the guard.
  if (GameUser::getInstance()->userId.empty()) return;
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  MyUserDefault* store = MyUserDefault::getInstance();
  if (store->getBoolForKey(kNeedTutorialKey, false)) {
    // Cleared and written out before the play screen is built, so a later start takes the normal
    // way below.
    store->setBoolForKey(kNeedTutorialKey, false);
    store->synchronize();
    Sound::getInstance()->stopBGM();
    PlayScene::firstFlow = 1;
    PlayScene::gameId = Constant::GAME_ID_SOLITAIRE;
    // The first offered kind, not kind 0 (a Klondike board in a Pyramid build); the game-kind
    // chooser the guidance opens lets the player choose.
    const std::vector<int> kinds = Games::getGames();
    // front() on an empty list is undefined, hence the fallback to 0.
    PlayScene::gameId2 = kinds.empty() ? 0 : kinds.front();
    engine::Scene* play = PlayScene::createScene();
    if (play != nullptr) MyHelpers::replaceScene(play);
    return;
  }
  // A kind of 0 or more is played again with gameId as it stands. A negative one means no kind is
  // set, so the stored choice is taken and written back for the next start.
  int kind = PlayScene::gameId2;
  if (kind < 0) {
    PlayScene::gameId = Constant::GAME_ID_SOLITAIRE;
    kind = selectedKind();
    PlayScene::gameId2 = kind;
  }
  PlayScene::playGame(PlayScene::gameId, kind, -1, -1, false, false);
}

// ---- Other buttons ----

void AppliTopScene::onClickSetting(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  playOkLarge();
  SettingScene* popup = SettingScene::createLayer();
  if (popup == nullptr) return;
  // The callback holds its own reference, so the screen it updates still exists when the popup
  // calls it.
  engine::Ref<AppliTopScene> self(this);
  // The sound options may have changed in the popup, so the picture is chosen anew when it closes.
  popup->closeCallback = [self] { self->updateSoundButton(); };
  MyHelpers::addPopupLayer(this, popup);
  popup->onLoad();
}

void AppliTopScene::onClickHelp(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  playOkLarge();
  pushOrSay(HelpScene::createScene("", true), "the help screen");
}

void AppliTopScene::onClickInfo(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  playOkLarge();
  pushOrSay(InfoScene::createScene(true), "the information screen");
}

void AppliTopScene::onClickWorldRanking(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  playOkLarge();
  PopupMenu* menu = PopupMenu::createPopup();
  if (menu == nullptr) return;
  menu->setItems({LocalizedString("Leaderboards"), LocalizedString("Achievements")});
  // Row numbers follow the order given to setItems: 0 is the leaderboards, 1 the achievements, and
  // any other value does nothing. The callback captures nothing, so it does not depend on this
  // screen.
  menu->show(this, [](int row) {
    if (row == 0) {
      playOkLarge();
      MyOSService::showOSLeaderBoard("");
    } else if (row == 1) {
      playOkLarge();
      MyOSService::showOSAchivementList();
    }
  });
}

void AppliTopScene::onClickGameCenter(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  playOkLarge();
  MyOSService::showOSLeaderBoard("");
  closeSubMenu();
}

void AppliTopScene::onClickSNS(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  playOkLarge();
  PopupShare* share = PopupShare::createLayer("PopupShare.ccbi");
  if (share != nullptr) MyHelpers::addPopupLayer(this, share);
}

void AppliTopScene::onClickTwitter(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  // Does nothing when no sub-menu is open, so the handler works from the screen itself as well.
  closeSubMenu();
  playOkLarge();
  MyOSService::postSNS(static_cast<int>(PopupShare::Network::Twitter),
                       LocalizedString("SNS Initial Text TOP"));
}

void AppliTopScene::onClickFacebook(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  closeSubMenu();
  playOkLarge();
  MyOSService::postSNS(static_cast<int>(PopupShare::Network::Facebook),
                       LocalizedString("SNS Initial Text TOP"));
}

void AppliTopScene::onClickLine(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  closeSubMenu();
  MyOSService::postSNS(static_cast<int>(PopupShare::Network::Line), LocalizedString("SNS Initial Text TOP"));
}

void AppliTopScene::onClickReview(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  playOkLarge();
  closeSubMenu();
  MyOSService::showSupportReviewAlert(Constant::APPSTORE_URL);
}

void AppliTopScene::onClickMoreApp(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  playOkLarge();
  // The wall is started at the first tap that finds no handle; later taps show the same one again.
  if (AdService::wallHandle == 0) AdService::wallHandle = AdService::startWall();
  AdService::showWall(AdService::wallHandle);
}

void AppliTopScene::onClickClose(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  closeSubMenu();
}

void AppliTopScene::onClickGames(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  if (ignoreClick()) return;
  toGameList();
}

// The empty body must stay defined, because the table in resolveControl takes its address.
void AppliTopScene::onClickPlayStage(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {}

// onLoad removes puzzleButton from the screen, but the table in resolveControl still names this
// handler.
void AppliTopScene::onClickPuzzle(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {}
