// PlayResultScene: the buttons, the back key and the three menus (play, other, share) that lead on.
#include "PlayResultScene.h"

#include <cstdio>
#include <map>
#include <utility>

#include "AppliTopScene.h"
#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/AdService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/Sound.h"
#include "Classes/menus/BadgeCalendarScene.h"
#include "Classes/menus/DealInfoScene.h"
#include "Classes/menus/HelpScene.h"
#include "Classes/menus/InfoScene.h"
#include "Classes/menus/MyRecordScene.h"
#include "Classes/menus/SettingScene.h"
#include "Classes/menus/WebViewScreen.h"
#include "PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/PushButton.h"

namespace {

constexpr const char* kTag = "PlayResultScene";

void okLarge() {
  Sound::getInstance()->playSE(Constant::SE::OK_L);
}

// Feeds the share link in goShare. Japanese gives "ja" and any other device language gives "en",
// so the link carries one of two codes.
std::string languageCode() {
  return engine::Device::language() == engine::Language::Japanese ? "ja" : "en";
}

// A text of the tables or the settings used as a printf format, into a 512-byte text.
template <class... Args>
std::string formatWith(const char* format, Args... args) {
  // The format comes from data, so the compiler cannot check it against the arguments. The caller
  // must pass values that match its conversions in number, order and type, and must hand over
  // strings as c_str(), because a std::string cannot go through printf varargs.
  char text[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  // snprintf stops at the buffer size and still writes the terminator, so a longer text is cut to
  // 511 bytes instead of running past the array.
  std::snprintf(text, sizeof(text), format, args...);
#pragma GCC diagnostic pop
  return text;
}

std::string gameNameForSns(int kind) {
  // The share names are keys of the kinds table, whose keys the tables are checked for.
  const auto lookUp = static_cast<const char* (*)(const std::string&, const char*)>(&LocalizedString);
  // NOTE: the name goes once more through the formatter, as every share text of the app does.
  return formatWith(lookUp(Games::getGameNameForSns(kind), nullptr));
}

// The kind the game-kind chooser last stored, checked against the offered list.
int selectedKind() {
  // The preference holds a position in this list, not a kind. With kinds {3, 7, 9}, a stored 1
  // gives kind 7, while a stored 5 is out of range and falls back to 3.
  const std::vector<int> kinds = Games::getGames();
  // Without this return, front() below would be called on an empty vector, which is undefined.
  if (kinds.empty()) return 0;
  const int index = MyUserDefault::getInstance()->getIntegerForKey("selectGame", 0);
  if (index >= 0 && index < static_cast<int>(kinds.size())) return kinds[static_cast<size_t>(index)];
  engine::logf(engine::LogPriority::Warn, kTag, "selectGame %d names no offered kind; the first is shown",
               index);
  // The stored index is not corrected here, so the same warning comes again on the next call until
  // the preference changes.
  return kinds.front();
}

void queueMenu(engine::Node* parent, PopupMenuCCB* menu) {
  if (menu != nullptr) MyHelpers::addPopupLayer(parent, menu);
}

// Lets callers pass a createLayer() result straight through: a null popup is dropped and no layer
// is added.
void queuePopup(engine::Node* parent, MyBasePopup* popup) {
  if (popup != nullptr) MyHelpers::addPopupLayer(parent, popup);
}

void queueBadgeCalendar(engine::Node* parent) {
  queuePopup(parent, BadgeCalendarScene::createLayer("PopupBadgeCalendar.ccbi"));
}

// The help, rules and information pages come over the result screen and pop back to it.
void pushPage(engine::Scene* page) {
  if (page == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "the page screen could not be built; the result stays");
    return;
  }
  engine::Runtime::instance().pushScene(page);
}

}  // namespace

// Turns a button name into its handler by looking it up in one table. The handler holds a plain
// pointer to this screen, so it must not be called once the screen is gone.
engine::ControlHandler PlayResultScene::buttonHandler(const std::string& name) {
  struct Button {
    // When set, a tap is dropped while mBusy is true.
    bool busy;
    // When set, ignoreClick() is asked first, and a true answer drops the tap.
    bool guarded;
    // Receives the screen as an argument instead of capturing it, which is what lets one static
    // table serve every instance.
    std::function<void(PlayResultScene*)> action;
  };
  // Built on the first call and kept until the program ends. The returned handlers refer to its
  // entries, so a table local to the call would leave them dangling.
  static const std::map<std::string, Button> buttons = {
      {"onClickRetry",
       {true, false,
        [](PlayResultScene*) {
          okLarge();
          if (PlayScene::curStage().gameId != 0) return;
          // A replay's flags would rebuild a replay screen without its moves.
          PlayScene::autoPlay = false;
          PlayScene::demoPlay = false;
          // If no play screen can be built, the result screen stays, with the two flags above
          // already cleared.
          if (engine::Scene* play = PlayScene::createScene()) MyHelpers::replaceScene(play);
        }}},
      {"onClickList",
       {true, false,
        [](PlayResultScene* s) {
          okLarge();
          // A negative stage index means the deal was not reached through a stage, so the way back
          // is the deal list of the kind instead of the stage list.
          if (s->mStageIndex < 0) {
            AppliTopScene::toSolitaireDealList(s->mGameType);
            return;
          }
          AppliTopScene::replaceStageSelectScene(s->mGameId, s->mGameType);
        }}},
      {"onClickRecommend",
       {true, false,
        [](PlayResultScene*) {
          okLarge();
          // A handle of 0 means that no wall has been started yet. The handle is kept in
          // AdService, so later taps show the same wall again.
          if (AdService::wallHandle == 0) AdService::wallHandle = AdService::startWall();
          AdService::showWall(AdService::wallHandle);
        }}},
      {"onClickWorldRanking",
       {true, false,
        [](PlayResultScene* s) {
          okLarge();
          const int board = Constant::RANKING::getLeaderBoardId(s->mGameId, s->mGameType, s->mStageIndex);
          if (board < 0) return;
          // The key is built from the same arguments as in startRanking, so the board opened here
          // is the one the clear is posted under. Change both together.
          MyOSService::showWorldRanking(
              board, Constant::RANKING::getLeaderBoardKey(s->mGameId, s->mGameType, PlayScene::dealId, -1));
        }}},
      {"onClickGameCenter",
       {false, false,
        [](PlayResultScene*) {
          okLarge();
          MyOSService::showOSLeaderBoard("");
        }}},
      {"onClickTwitter",
       {false, false,
        [](PlayResultScene* s) {
          // Closing first puts the ad back and resumes the parent before control passes to the
          // posting service.
          s->closeSubMenu();
          okLarge();
          // The number picks the service: 1 here, 3 in onClickLine and 2 in onClickFacebook.
          // goShare maps its menu tags 0, 1 and 2 to the same numbers 1, 2 and 3.
          MyOSService::postSNS(1, s->createSnsText());
        }}},
      {"onClickLine",
       {false, false,
        [](PlayResultScene* s) {
          s->closeSubMenu();
          MyOSService::postSNS(3, s->createSnsText());
        }}},
      {"onClickFacebook",
       {false, false,
        [](PlayResultScene* s) {
          s->closeSubMenu();
          okLarge();
          MyOSService::postSNS(2, s->createSnsText());
        }}},
      {"onClickReview",
       {false, false,
        [](PlayResultScene* s) {
          okLarge();
          MyOSService::openURL(Constant::APPSTORE_URL);
          s->closeSubMenu();
        }}},
      {"onClickClose",
       {false, false,
        [](PlayResultScene* s) {
          okLarge();
          s->closeSubMenu();
        }}},
      {"onClickPlay", {true, true, [](PlayResultScene* s) { s->openPlayMenu(); }}},
      {"onClickMenu", {true, true, [](PlayResultScene* s) { s->openOtherMenu(); }}},
      {"onClickSetting", {true, true, [](PlayResultScene* s) { s->openSettings(); }}},
      {"onClickShare",
       {false, true,
        [](PlayResultScene* s) { goShare(s, PlayScene::gameId2, PlayScene::dealIndex + 1, nullptr); }}},
      {"onClickMyScore",
       {true, false, [](PlayResultScene* s) { queuePopup(s, MyRecordScene::createLayer()); }}},
      {"onClickDailyBadge", {false, true, [](PlayResultScene* s) { queueBadgeCalendar(s); }}},
  };
  auto found = buttons.find(name);
  // An unknown name gives an empty handler, so the caller has to test the result before calling
  // it.
  if (found == buttons.end()) return nullptr;
  const Button& button = found->second;
  return [this, &button](engine::Object*, engine::ButtonEvent) {
    // This test comes first, so a tap dropped because of mBusy does not reach ignoreClick().
    if (button.busy && mBusy) return;
    if (button.guarded && ignoreClick()) return;
    button.action(this);
  };
}

// Each press goes back one step: an open popup takes it first, then the sub menu, and only with
// neither open is the screen left.
void PlayResultScene::onBackKey() {
  if (backKeyToPopup()) return;
  if (mSubMenuOpen) {
    closeSubMenu();
    return;
  }
  okLarge();
  // The stage list needs both values. With stage 4 but kind -1, for example, the key leads to the
  // top screen.
  if (mStageIndex >= 0 && mGameType >= 0) {
    AppliTopScene::replaceStageSelectScene(mGameId, mGameType);
    return;
  }
  toTopScreen();
}

void PlayResultScene::closeSubMenu() {
  // Handlers call this without knowing whether a menu is open. Without the test, removeChild below
  // would take away whatever child happens to be last.
  if (!mSubMenuOpen) return;
  // Returns the ad to the position and size saved in the members; handle 0 means there is no ad to
  // move.
  if (sAdhandle != 0) AdService::moveAd(sAdhandle, mSavedAdPosition, mSavedAdSize);
  if (getParent() != nullptr) MyHelpers::resumeAll(getParent());
  // The sub menu is taken to be the last child, so nothing may be added to this screen after it
  // while mSubMenuOpen is true.
  if (getChildrenCount() > 0) removeChild(getChildren().back());
  mSubMenuOpen = false;
}

std::string PlayResultScene::createSnsText() const {
  // The time is passed as a floating-point value, so the localized text needs a matching
  // conversion such as %.2f; %d would be undefined.
  return formatWith(LocalizedString("SNS Initial Text Game Result"), mClearTime);
}

void PlayResultScene::openPlayMenu() {
  PopupMenuCCB* menu = PopupMenuCCB::createLayer("PlayMenu.ccbi");
  if (menu == nullptr) return;
  // A missing tag or a node of another type gives null from the cast, and the menu then opens
  // without this text. The index counts from 0, so deal index 0 is shown as #0001.
  if (auto* deal = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(menu, 99))) {
    deal->setText(MyHelpers::formatString("#%04d", PlayScene::dealIndex + 1));
    deal->setVisible(true);
  }
  if (auto* kind = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(menu, 98))) {
    kind->setText(Games::getGameShortName(selectedKind()));
    kind->setVisible(true);
  }
  // The menu hangs on this screen: a reference held by its own callback would keep both for ever.
  menu->callback = [this](int tag) {
    // Compares the pointer before any member is touched, so a tap that arrives after another
    // screen has taken over is ignored.
    if (sCurrentScene == this) onPlayMenu(tag);
  };
  queueMenu(this, menu);
}

void PlayResultScene::onPlayMenu(int tag) {
  const int kind = PlayScene::gameId2;
  // Builds a start to be run later: askTodayRetry calls it at once or after the player agrees. The
  // deal and the daily flag are fixed now, while PlayScene::gameId2 is read when the start runs.
  auto start = [](int deal, bool daily) {
    return [deal, daily] {
      Sound::getInstance()->playSE(Constant::SE::OK_S);
      // Comes before playGame, so the question whether a game is still running is put to the old
      // deal and not to the new one.
      PlayScene::reportLoseIfPlaying();
      PlayScene::playGame(Constant::GAME_ID_SOLITAIRE, PlayScene::gameId2, deal, -1, false, daily);
    };
  };
  switch (tag) {
    case 0:
      AppliTopScene::toSolitaireDealList(kind);
      return;
    case 1:
      // With index -1 and no daily flag there is no known deal whose cleared date could be
      // checked, so this entry starts without askTodayRetry.
      PlayScene::reportLoseIfPlaying();
      PlayScene::playGame(Constant::GAME_ID_SOLITAIRE, kind, -1, -1, false, false);
      return;
    case 2:
      // The daily deal's id serves the date check alone; the start itself gets index -1 and the
      // daily flag.
      askTodayRetry(kind, CardGame::getDailyChallengeDealId(kind), start(-1, true));
      return;
    case 3:
      // Two different numbers of the same deal: the cleared date is looked up by dealId, but the
      // game is started by dealIndex. They must not be swapped.
      askTodayRetry(kind, PlayScene::dealId, start(PlayScene::dealIndex, false));
      return;
    case 4:
      Solitaire::GameLogic::gameSelectMenu();
      return;
    default:
      return;
  }
}

void PlayResultScene::askTodayRetry(int kind, int dealId, std::function<void()> start) {
  // Only a clear dated today leads to the question. A deal cleared yesterday, or not at all,
  // starts straight away.
  if (DatabaseManager::getInstance()->selectClearedDate(kind, dealId) !=
      DatabaseManager::createClearedDateNow()) {
    start();
    return;
  }
  // The answer arrives later, so the start is moved into the callback, which then owns it. On "no"
  // it is dropped and the result screen stays.
  MyOSService::showAlert(LocalizedString(Constant::MESSAGE::TODAY_RETRY_TITLE),
                         LocalizedString(Constant::MESSAGE::TODAY_RETRY_MESSAGE), LocalizedString("はい"),
                         LocalizedString("いいえ"), [start = std::move(start)](bool yes) {
                           if (yes) start();
                         });
}

void PlayResultScene::openOtherMenu() {
  PopupMenuCCB* menu = PopupMenuCCB::createLayer("OtherMenu.ccbi");
  if (menu == nullptr) return;
  if (auto* google = dynamic_cast<engine::PushButton*>(MyHelpers::findByTag(menu, 2))) {
    // Both states get the new picture; with only one set, the button would change back to the
    // layout's own art when pressed or released.
    google->setBackgroundForState(engine::NinePatch::createWithSpriteFrameName("menu_btn_google"),
                                  engine::ButtonState::Normal);
    google->setBackgroundForState(engine::NinePatch::createWithSpriteFrameName("menu_btn_google"),
                                  engine::ButtonState::Highlighted);
  }
  if (auto* text = dynamic_cast<engine::Sprite*>(MyHelpers::findByTag(menu, 99))) {
    MyHelpers::replaceTexture("menu_text_google", text);
  }
  // The menu hangs on this screen: a reference held by its own callback would keep both for ever.
  menu->callback = [this](int tag) {
    if (sCurrentScene == this) onOtherMenu(tag);
  };
  queueMenu(this, menu);
}

void PlayResultScene::onOtherMenu(int tag) {
  switch (tag) {
    case 0:
      queuePopup(this, DealInfoScene::createLayer(mGameType, PlayScene::dealIndex));
      return;
    case 1: {
      const int board = Constant::RANKING::getLeaderBoardId(Constant::GAME_ID_SOLITAIRE, -1, -1);
      // Tested before the sound, so without a board the entry stays silent, whereas
      // onClickWorldRanking plays its sound first.
      if (board < 0) return;
      okLarge();
      MyOSService::showWorldRanking(
          board, Constant::RANKING::getLeaderBoardKey(Constant::GAME_ID_SOLITAIRE, mGameType,
                                                      PlayScene::dealId, -1));
      return;
    }
    case 2:
      okLarge();
      openRankingMenu();
      return;
    case 3:
      queuePopup(this, MyRecordScene::createLayer());
      return;
    case 4:
      queueBadgeCalendar(this);
      return;
    case 5:
      // goShare takes the number as players see it, counted from 1: index 41 is shared as deal 42.
      goShare(this, PlayScene::gameId2, PlayScene::dealIndex + 1, nullptr);
      return;
    case 6:
      okLarge();
      pushPage(HelpScene::createScene(webscreen::withLanguage(Constant::RULES_URL), true));
      return;
    case 7:
      okLarge();
      pushPage(HelpScene::createScene("", true));
      return;
    case 8:
      okLarge();
      pushPage(InfoScene::createScene(true));
      return;
    default:
      return;
  }
}

void PlayResultScene::openSettings() {
  SettingScene* popup = SettingScene::createLayer();
  if (popup == nullptr) return;
  // A callable that does nothing, so closing the settings starts no work on this screen.
  popup->closeCallback = [] {};
  MyHelpers::addPopupLayer(this, popup);
  popup->onLoad();
}

void PlayResultScene::openRankingMenu() {
  PopupMenuCCB* menu = PopupMenuCCB::createLayer("GoogleRankingMenu.ccbi");
  if (menu == nullptr) return;
  // Captures nothing of the screen, so it needs no sCurrentScene test like the other two menus.
  // Tags other than 1 and 2 do nothing.
  menu->callback = [](int tag) {
    if (tag == 1) {
      okLarge();
      MyOSService::showOSLeaderBoard("");
    } else if (tag == 2) {
      okLarge();
      MyOSService::showOSAchivementList();
    }
  };
  queueMenu(this, menu);
}

// Uses no member of the screen, only its arguments, so the share menu can hang on whatever node is
// passed as parent. If the menu cannot be built, the callback does not run.
void PlayResultScene::goShare(engine::Node* parent, int kind, int dealNumber,
                              std::function<void()> callback) {
  PopupMenuCCB* menu = PopupMenuCCB::createLayer("ShareMenu.ccbi");
  if (menu == nullptr) return;
  menu->callback = [kind, dealNumber, callback = std::move(callback)](int tag) {
    // Runs on every menu choice, including tags the switch below does not handle, and before the
    // texts are built.
    if (callback) callback();
    const std::string name = gameNameForSns(kind);
    // The name stays in a local because formatWith receives only a pointer to its characters. The
    // localized text must take a string and then an int; the link below takes a string and two
    // ints.
    const std::string post = formatWith(LocalizedString("SNS Initial Text Play"), name.c_str(), dealNumber);
    const std::string link =
        formatWith(Constant::SNS_DEAL_SHARE_URL.c_str(), languageCode().c_str(), kind, dealNumber);
    switch (tag) {
      case 0:
        okLarge();
        MyOSService::postSNS(1, post, link);
        return;
      case 1:
        okLarge();
        MyOSService::postSNS(2, post, link);
        return;
      case 2:
        MyOSService::postSNS(3, post, link);
        return;
      case 3:
        MyOSService::postMail(LocalizedString("SNS Mail Subject"),
                              formatWith(LocalizedString("SNS Mail Text"), name.c_str(), dealNumber), link);
        return;
      case 4:
        okLarge();
        MyOSService::showSupportReviewAlert(Constant::APPSTORE_URL);
        return;
      default:
        return;
    }
  };
  queueMenu(parent, menu);
}
