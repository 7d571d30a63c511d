// SettingScene: creation and binding, loading from the stored options, tabs, the option switches
// and the buttons around the tabs.
#include "SettingScene.h"

#include "CampaignScene.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/HandlerTable.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/ImageMenuEntry.h"
#include "engine/scene/MenuEntry.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/PushButton.h"

namespace {

// Shows and changes the stored options in a popup with tabs. createLayer builds and binds it, then
// onLoad sets each switch from GameOptions or SolitaireOptions and opens the tab used last, which
// is kept under its own key in MyUserDefault. A tap on a switch changes the option object, saves
// it and redraws the button from the new value, so the options are the one source of what is
// shown. The campaign tab leaves for another scene instead of showing a page.
constexpr const char* kTabKey = "setting.select";
// A pressed or greyed button is tinted with this grey.
constexpr unsigned int kPressedGrey = 0x777777;

// Set on creation and again on entering, cleared on leaving and in the destructor. Each clearing
// first checks that the entry is still this popup, so an old one going away cannot wipe out a
// newer one.
SettingScene* sInstance = nullptr;

// The selected look of a menu entry stands for "on". A button that the layout lacks is skipped,
// and its option keeps working without it.
void showSwitch(engine::MenuEntry* button, bool on) {
  if (button == nullptr) return;
  if (on) {
    button->selected();
  } else {
    button->unselected();
  }
}

void playOkLong() {
  Sound::getInstance()->playSE(Constant::SE::OK_L);
}

void saveGameOptions() {
  GameOptions::getInstance()->save();
}

void saveSolitaireOptions() {
  SolitaireOptions::getInstance()->save();
}

}  // namespace

SettingScene* SettingScene::createLayer() {
  SettingScene* popup = engine::createAutoreleased<SettingScene>();
  if (popup == nullptr) return nullptr;
  MyHelpers::addLocalizedCcbi(popup, "Setting.ccbi");
  // The popup can be found from here on, but its switches and tabs are not set until onLoad runs.
  sInstance = popup;
  return popup;
}

SettingScene* SettingScene::getInstance() {
  return sInstance;
}

SettingScene::~SettingScene() {
  // Covers a popup that was created but never entered, for which onExit does not run.
  if (sInstance == this) sInstance = nullptr;
}

void SettingScene::onEnter() {
  MyBasePopup::onEnter();
  sInstance = this;
}

void SettingScene::onExit() {
  if (sInstance == this) sInstance = nullptr;
  MyBasePopup::onExit();
}

// ---- Binding ----

engine::ControlHandler SettingScene::resolveControl(engine::Object* target, const std::string& name) {
  // The names must match those in the layout. A new push button gets its row here; a menu entry
  // goes into the table of resolveMenu, because its handlers take no event.
  static const HandlerTable::ControlRow<SettingScene> kHandlers[] = {
      {"onClickClose", &SettingScene::onClickClose},
      {"onClickHelp", &SettingScene::onClickHelp},
      {"onClickProfile", &SettingScene::onClickProfile},
      {"onClickCloud", &SettingScene::onClickCloud},
      {"onClickCard", &SettingScene::onClickCard},
      {"onClickCardBack", &SettingScene::onClickCardBack},
      {"onClickBackground", &SettingScene::onClickBackground},
      {"onClickTab", &SettingScene::onClickTab},
      {"onClickDownloadTest", &SettingScene::onClickDownloadTest},
      {"onClickDownloadTest2", &SettingScene::onClickDownloadTest2},
      {"onClickDownloadTest3", &SettingScene::onClickDownloadTest3},
  };
  return HandlerTable::find(this, target, kHandlers, name);
}

engine::MenuHandler SettingScene::resolveMenu(engine::Object* target, const std::string& name) {
  static const HandlerTable::MenuRow<SettingScene> kHandlers[] = {
      {"onClickBGM", &SettingScene::onClickBGM},
      {"onClickSE", &SettingScene::onClickSE},
      {"onClickStockLocate", &SettingScene::onClickStockLocate},
      {"onClickAutoMove", &SettingScene::onClickAutoMove},
      {"onClickNGAnime", &SettingScene::onClickNGAnime},
      {"onClickHighlight", &SettingScene::onClickHighlight},
      {"onClickNotification", &SettingScene::onClickNotification},
      {"onClickRanking", &SettingScene::onClickRanking},
  };
  return HandlerTable::find(this, target, kHandlers, name);
}

bool SettingScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  constexpr const char* kFile = "Classes/SettingScene";
  constexpr const char* kFunction = "onAssignCCBMemberVariable";
  struct Menu {
    const char* name;
    // A pointer to member names the field, not one popup's copy of it, so the static table serves
    // every instance; this->* picks the field of the popup being bound. There is one table for
    // each member type, since bindTyped is given the typed field.
    engine::MenuEntry* SettingScene::*member;
  };
  static const Menu kMenus[] = {
      {"soundButton", &SettingScene::soundButton},
      {"bgmButton", &SettingScene::bgmButton},
      {"notificationButton", &SettingScene::notificationButton},
      {"rankingButton", &SettingScene::rankingButton},
      {"autoMoveButton", &SettingScene::autoMoveButton},
      {"ngAnimeButton", &SettingScene::ngAnimeButton},
      {"highlightButton", &SettingScene::highlightButton},
  };
  for (const Menu& menu : kMenus)
    if (name == menu.name) return engine::bindTyped(node, this->*(menu.member), kFile, kFunction, 60);
  if (name == "stockLocateButton") return engine::bindTyped(node, stockLocateButton, kFile, kFunction, 61);
  struct Button {
    const char* name;
    engine::PushButton* SettingScene::*member;
  };
  static const Button kButtons[] = {
      {"cloudButton", &SettingScene::cloudButton}, {"optionsTab", &SettingScene::optionsTab},
      {"designTab", &SettingScene::designTab},     {"campaignTab", &SettingScene::campaignTab},
      {"helpButton", &SettingScene::helpButton},
  };
  for (const Button& button : kButtons)
    if (name == button.name) return engine::bindTyped(node, this->*(button.member), kFile, kFunction, 62);
  struct Plain {
    const char* name;
    engine::Node* SettingScene::*member;
  };
  static const Plain kNodes[] = {
      {"optionPage", &SettingScene::optionPage},
      {"designPage", &SettingScene::designPage},
      {"campaignPage", &SettingScene::campaignPage},
      {"cardParent", &SettingScene::cardParent},
      {"cardBackParent", &SettingScene::cardBackParent},
      {"backgroundParent", &SettingScene::backgroundParent},
      {"firstFlowLabels", &SettingScene::firstFlowLabels},
  };
  for (const Plain& plain : kNodes)
    if (name == plain.name) return engine::bindTyped(node, this->*(plain.member), kFile, kFunction, 63);
  // A name that is in none of the tables is reported as not bound.
  return false;
}

// ---- Loading and tabs ----

void SettingScene::onLoad() {
  const GameOptions* options = GameOptions::getInstance();
  const SolitaireOptions* solitaire = SolitaireOptions::getInstance();
  showSwitch(soundButton, options->soundEnabled);
  showSwitch(bgmButton, options->bgmEnabled);
  showSwitch(notificationButton, options->notificationEnabled);
  showSwitch(rankingButton, options->rankingEnabled);
  applyStockLocateButton();
  showSwitch(autoMoveButton, solitaire->autoAlignmentCard);
  showSwitch(ngAnimeButton, solitaire->ngAnime);
  showSwitch(highlightButton, solitaire->dragHighlight);
  // The first-flow labels are moved and resized relative to their present state, so onLoad may run
  // only once per popup; a second run would shift them again.
  if (PlayScene::firstFlow > 0 && firstFlowLabels != nullptr) {
    firstFlowLabels->setVisible(true);
    if (MyHelpers::isUnder4InchDevice()) {
      const auto& children = firstFlowLabels->getChildren();
      // Tested because back() needs at least one child. The last child's text shrinks to 0.8, for
      // example from 20 to 16.
      if (!children.empty()) {
        if (auto* label = dynamic_cast<engine::TextLabel*>(children.back()))
          label->setFontSize(label->getFontSize() * 0.8f);
      }
      // On the small screen the two tagged nodes move towards each other, the upper 16 down and
      // the lower 8 up, while the group stays in place. On other screens the whole group moves
      // down by 30 instead.
      if (engine::Node* upper = MyHelpers::findByTag(firstFlowLabels, 201))
        upper->setPositionY(upper->getPositionY() - 16);
      if (engine::Node* lower = MyHelpers::findByTag(firstFlowLabels, 202))
        lower->setPositionY(lower->getPositionY() + 8);
    } else {
      firstFlowLabels->setPositionY(firstFlowLabels->getPositionY() - 30);
    }
  }
  // changeTab stores only 0 and 1, so a tab saved by it never throws the player straight into the
  // campaign scene. With nothing stored the options tab opens. The tab sound is played on opening
  // too.
  changeTab(MyUserDefault::getInstance()->getIntegerForKey(kTabKey, 0));
  if (helpButton != nullptr) {
    // The button shows only when all three conditions hold: sharing to unlock is built in, the
    // user check agrees, and a deal is set, which means an index of 0 or more.
    const bool offered = Constant::SHARE_UNLOCK && GameUser::getInstance()->existsNoUnlockedContents();
    helpButton->setVisible(offered && PlayScene::dealIndex >= 0);
  }
  loadCampaignButton(this);
}

void SettingScene::changeTab(int tab) {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  // The open tab is disabled, so it cannot be tapped again, and its page is the visible one. The
  // campaign tab stays enabled because it has no open state here.
  auto setTabs = [this](bool options, bool design) {
    if (optionsTab != nullptr) optionsTab->setEnabled(!options);
    if (designTab != nullptr) designTab->setEnabled(!design);
    if (campaignTab != nullptr) campaignTab->setEnabled(true);
    if (optionPage != nullptr) optionPage->setVisible(options);
    if (designPage != nullptr) designPage->setVisible(design);
  };
  if (tab == 0) {
    setTabs(true, false);
    MyUserDefault::getInstance()->setIntegerForKey(kTabKey, 0);
    return;
  }
  if (tab == 1) {
    setTabs(false, true);
    // Runs each time the design tab is opened, also when onLoad restores it, so it has to cope
    // with being called again on the same popup.
    setupDesign();
    MyUserDefault::getInstance()->setIntegerForKey(kTabKey, 1);
    return;
  }
  // Reached from the tab with tag 2 or from the campaign button by its own tag. The tab is not
  // stored, so the next opening shows the options or design page used last. Any other number does
  // nothing beyond the sound.
  if (tab == 2 || tab == TAG_CAMPAIGN_BUTTON) {
    MyHelpers::cancelToastTop();
    MyHelpers::replaceScene(CampaignScene::createScene());
    GoogleAnalyticsService::sendEvent(GoogleAnalyticsService::EVENT_NAME_CATEGORY,
                                      GoogleAnalyticsService::EVENT_NAME_CPBTN,
                                      GoogleAnalyticsService::EVENT_NAME_CPBTN_SETTING);
  }
}

void SettingScene::applyStockLocateButton() {
  if (stockLocateButton == nullptr) return;
  const int position = SolitaireOptions::getInstance()->stockLocate;
  // Places count from 0 and the pictures from 1: place 0 shows
  // "settings_options_btn_stockposition1" and place 3 shows the one ending in 4.
  engine::SpriteFrame* frame = engine::FrameAtlas::instance().frame(
      MyHelpers::formatString("settings_options_btn_stockposition%d", position + 1));
  // When the frame is missing the button keeps its old picture.
  if (frame == nullptr) return;
  stockLocateButton->setNormalSpriteFrame(frame);
  // Both states get the same frame, so the button looks the same while it is pressed.
  stockLocateButton->setSelectedSpriteFrame(frame);
}

void SettingScene::changedOption(int code) {
  // NOTE: the live play screen, not the scene's last child: a toast lying on the scene would hide it.
  if (PlayScene* play = PlayScene::getCurrentScene()) play->changedOptions(code);
}

void SettingScene::loadCampaignButton(engine::Node* node) {
  // The button is searched for by tag below the given node, so the method is not tied to this
  // popup's own tree.
  auto* button = dynamic_cast<engine::PushButton*>(MyHelpers::findByTag(node, TAG_CAMPAIGN_BUTTON));
  const GameUser* user = GameUser::getInstance();
  // The campaign's own picture needs a current campaign, a finished download and a file that loads
  // as a texture. If one of these is missing, the button keeps the layout's picture and only its
  // pressed state is tinted, further down.
  if (user->currentCampaign.campaign && user->campaignDownloaded) {
    const std::string file = GameUser::getTopCampaignFile(3);
    if (MyHelpers::addTextureCache(file)) {
      if (button == nullptr) return;
      button->setBackgroundForState(engine::NinePatch::createWithFile(file), engine::ButtonState::Normal);
      // A second patch from the same file, because the tint must colour the pressed state and not
      // the normal one.
      engine::NinePatch* pressed = engine::NinePatch::createWithFile(file);
      if (pressed != nullptr) pressed->setColor(MyHelpers::color2Color3B(kPressedGrey));
      button->setBackgroundForState(pressed, engine::ButtonState::Highlighted);
      return;
    }
  }
  if (button == nullptr) return;
  if (engine::Node* pressed = button->getBackgroundForState(engine::ButtonState::Highlighted))
    pressed->setColor(MyHelpers::color2Color3B(kPressedGrey));
}

// ---- Option switches ----

void SettingScene::onClickSE(engine::Object* /*sender*/) {
  GameOptions* options = GameOptions::getInstance();
  options->soundEnabled = !options->soundEnabled;
  saveGameOptions();
  // Drawn from the option after the change, so the button cannot drift from the stored value; the
  // other switches follow the same pattern.
  showSwitch(soundButton, options->soundEnabled);
  // Turned off, the switch stays silent.
  if (options->soundEnabled) playOkLong();
}

void SettingScene::onClickBGM(engine::Object* /*sender*/) {
  GameOptions* options = GameOptions::getInstance();
  Sound* sound = Sound::getInstance();
  // Turning off stops the music if it is playing and then stores the choice. Turning on stores the
  // choice first and starts the music last.
  if (options->bgmEnabled) {
    if (sound->isBGMPlaying()) sound->stopBGM();
    playOkLong();
    options->bgmEnabled = false;
    saveGameOptions();
    showSwitch(bgmButton, false);
    return;
  }
  options->bgmEnabled = true;
  saveGameOptions();
  playOkLong();
  showSwitch(bgmButton, true);
  // The popup can lie over a game or over the menus, so the tune depends on whether a play screen
  // is live.
  sound->playBGM(PlayScene::getCurrentScene() != nullptr ? Constant::BGM::PLAY_NORMAL : Constant::BGM::TOP);
}

void SettingScene::onClickNotification(engine::Object* /*sender*/) {
  playOkLong();
  GameOptions* options = GameOptions::getInstance();
  // Only the stored choice changes here; no notification is set up or cancelled by the tap itself.
  options->notificationEnabled = !options->notificationEnabled;
  saveGameOptions();
  showSwitch(notificationButton, options->notificationEnabled);
}

void SettingScene::onClickRanking(engine::Object* /*sender*/) {
  playOkLong();
  GameOptions* options = GameOptions::getInstance();
  options->rankingEnabled = !options->rankingEnabled;
  saveGameOptions();
  showSwitch(rankingButton, options->rankingEnabled);
}

void SettingScene::onClickAutoMove(engine::Object* /*sender*/) {
  playOkLong();
  SolitaireOptions* options = SolitaireOptions::getInstance();
  // This switch and the next two belong to SolitaireOptions, so they need saveSolitaireOptions;
  // saveGameOptions would write the other object. Unlike the stock place, they send no notice to
  // the play screen.
  options->autoAlignmentCard = !options->autoAlignmentCard;
  saveSolitaireOptions();
  showSwitch(autoMoveButton, options->autoAlignmentCard);
}

void SettingScene::onClickNGAnime(engine::Object* /*sender*/) {
  playOkLong();
  SolitaireOptions* options = SolitaireOptions::getInstance();
  options->ngAnime = !options->ngAnime;
  saveSolitaireOptions();
  showSwitch(ngAnimeButton, options->ngAnime);
}

void SettingScene::onClickHighlight(engine::Object* /*sender*/) {
  playOkLong();
  SolitaireOptions* options = SolitaireOptions::getInstance();
  options->dragHighlight = !options->dragHighlight;
  saveSolitaireOptions();
  showSwitch(highlightButton, options->dragHighlight);
}

void SettingScene::onClickStockLocate(engine::Object* /*sender*/) {
  playOkLong();
  SolitaireOptions* options = SolitaireOptions::getInstance();
  // Steps through the four places in a ring: 0, 1, 2, 3 and back to 0. A stored value above 3 also
  // returns to 0.
  options->stockLocate = options->stockLocate <= 2 ? options->stockLocate + 1 : 0;
  saveSolitaireOptions();
  applyStockLocateButton();
  // Comes last, so that the play screen finds the new place already set when it is told of the
  // change.
  changedOption(CHANGED_OPTION_GAME);
}

// ---- Other buttons ----

void SettingScene::onClickClose(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  // Whoever opened the popup can set closeCallback to learn of the closing; it is handed to the
  // removal and not called here.
  MyHelpers::removePopupLayer(this, closeCallback);
}

void SettingScene::onClickProfile(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  playOkLong();
  MyOSService::showWorldRanking(-1, -1);
}

void SettingScene::onClickCloud(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {}

void SettingScene::onClickTab(engine::Object* sender, engine::ButtonEvent /*event*/) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (node == nullptr) return;
  // The sender's tag is the tab number, so the tags in the layout have to be 0, 1, 2 or
  // TAG_CAMPAIGN_BUTTON.
  changeTab(node->getTag());
}
