// Solitaire::GameLogic: the play screen's two menus (the other menu and the play menu) and the
// ranking and share menus opened from the first.
#include "GameLogic.h"

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/Sound.h"
#include "Classes/menus/BadgeCalendarScene.h"
#include "Classes/menus/DealInfoScene.h"
#include "Classes/menus/HelpScene.h"
#include "Classes/menus/InfoScene.h"
#include "Classes/menus/MyRecordScene.h"
#include "Classes/menus/WebViewScreen.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/PushButton.h"

namespace Solitaire {

namespace {
// Each menu is a popup that reports the tag of the pressed button, and menuPopup() passes that tag
// to the matching handler of the controller. onMenu() leads through onOtherMenu() to the ranking
// and share menus, the record popups and the pages; onPlayMenu() leads to a new deal, a replay,
// the deal list or the kind chooser. The current deal is read from PlayScene's static fields, and
// menuDealUnavailable() decides which buttons may rely on it. Leaving the play screen saves the
// game first, while starting another deal reports the running one and removes its save.
constexpr const char* kTag = "GameLogic";
const engine::Color3B kGreyTint(0x77, 0x77, 0x77);
constexpr uint8_t kGreyOpacity = 99;

std::string languageCode() {
  // Any language other than Japanese counts as English; the share address is built with this code.
  return engine::Device::languageCode() == "ja" ? "ja" : "en";
}

/// Greys a menu button where the popup has one: disabled and tinted, or disabled and faded.
void greyButton(engine::Node* popup, int tag, bool tint) {
  engine::Node* node = MyHelpers::findByTag(popup, tag);
  if (node == nullptr) return;
  // A node that is no button only changes its look, as there is nothing to disable.
  if (auto* button = dynamic_cast<engine::PushButton*>(node)) button->setEnabled(false);
  if (tint) {
    node->setColor(kGreyTint);
  } else {
    node->setOpacity(kGreyOpacity);
  }
}

/// A generic menu popup whose answer goes to the handler, while the controller that opened it lives.
PopupMenuCCB* menuPopup(const char* file, std::weak_ptr<GameLogic*> life, void (*handler)(GameLogic&, int)) {
  // The popup is returned without being shown, so the caller can still adjust its buttons before
  // adding it to the screen.
  PopupMenuCCB* popup = PopupMenuCCB::createLayer(file);
  if (popup == nullptr) {
    engine::logf(engine::LogPriority::Error, kTag, "%s did not load; no menu", file);
    return nullptr;
  }
  popup->callback = [life, handler](int tag) {
    // A popup can outlast its controller; the lock then fails and the choice is dropped. The token
    // holds a pointer to the controller, hence the double dereference, and locking it does not
    // keep the controller itself alive.
    const std::shared_ptr<GameLogic*> alive = life.lock();
    if (alive) handler(**alive, tag);
  };
  return popup;
}

/// Asks first when the deal was cleared today; runs the start on a positive answer or at once.
void startUnlessClearedToday(int kind, int dealId, std::function<void()> start) {
  DatabaseManager* db = DatabaseManager::getInstance();
  // Only a clear dated today asks first; a deal cleared on an earlier day starts at once.
  if (db->selectClearedDate(kind, dealId) != DatabaseManager::createClearedDateNow()) return start();
  // The answer arrives after this function has returned, so `start` has to own everything it uses.
  MyOSService::showAlert(LocalizedString(Constant::MESSAGE::TODAY_RETRY_TITLE),
                         LocalizedString(Constant::MESSAGE::TODAY_RETRY_MESSAGE), LocalizedString("はい"),
                         LocalizedString("いいえ"), [start](bool yes) {
                           if (yes) start();
                         });
}

/// The play menu's "start": the running game counts as lost and its save goes before the new deal.
void startGame(int kind, int dealIndex, bool dailyChallenge) {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  // The loss is reported and the save removed while the old game is still the current one;
  // playGame() then puts the new deal in its place.
  PlayScene::reportLoseIfPlaying();
  PlayScene::removeSaveGame();
  PlayScene::playGame(13, kind, dealIndex, -1, false, dailyChallenge);
}

void showPage(engine::Scene* page, bool pushed) {
  if (page == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "the page screen could not be built; play goes on");
    return;
  }
  // A pushed page leaves the play screen waiting beneath it; otherwise the page takes its place.
  if (pushed) return engine::Runtime::instance().pushScene(page);
  MyHelpers::replaceScene(page);
}
}  // namespace

bool GameLogic::menuDealUnavailable() const {
  if (mCardGame == nullptr) return PlayScene::dealIndex < 0;
  // A demo never counts as a deal. Otherwise cards on the table or a chosen index will do, and
  // index 0 is a valid deal, so only negative ones mean none.
  return mCardGame->demoMode || (mCardGame->allCards.empty() && PlayScene::dealIndex < 0);
}

void GameLogic::onMenu() {
  PopupMenuCCB* popup =
      menuPopup("OtherMenu.ccbi", mLife, [](GameLogic& logic, int tag) { logic.onOtherMenu(tag); });
  if (popup == nullptr) return;
  if (auto* ranking = dynamic_cast<engine::PushButton*>(MyHelpers::findByTag(popup, 2))) {
    for (engine::ButtonState state : {engine::ButtonState::Normal, engine::ButtonState::Highlighted}) {
      // Each state gets a picture object of its own. If the frame is missing, the layout's picture
      // stays.
      if (engine::NinePatch* picture = engine::NinePatch::createWithSpriteFrameName("menu_btn_google"))
        ranking->setBackgroundForState(picture, state);
    }
  }
  if (auto* text = dynamic_cast<engine::Sprite*>(MyHelpers::findByTag(popup, 99)))
    MyHelpers::replaceTexture("menu_text_google", text);
  if (menuDealUnavailable()) {
    // These are the entries that need a deal in onOtherMenu(): deal information, world ranking and
    // sharing. The others work without one.
    for (int tag : {0, 1, 5}) greyButton(popup, tag, true);
  }
  MyHelpers::addPopupLayer(mPlayScene, popup);
}

void GameLogic::onOtherMenu(int tag) {
  switch (tag) {
    case 0: {
      DealInfoScene* info = DealInfoScene::createLayer(mGameType, PlayScene::dealIndex);
      if (info == nullptr) return;
      // The button is hidden while auto play is already running.
      if (info->autoPlayButton != nullptr)
        info->autoPlayButton->setVisible(mCardGame == nullptr || !mCardGame->autoPlayMode);
      MyHelpers::addPopupLayer(mPlayScene, info);
      return;
    }
    case 1: {
      // A negative board means there is no ranking to open, so the choice ends before any sound.
      const int board = Constant::RANKING::getLeaderBoardId(13, -1, -1);
      if (board < 0) return;
      // The ranking key is built from the deal's id, while the deal information above is opened by
      // its index. The two are separate values and must not be swapped.
      const int key = Constant::RANKING::getLeaderBoardKey(13, mGameType, PlayScene::dealId, -1);
      Sound::getInstance()->playSE(Constant::SE::OK_L);
      MyOSService::showWorldRanking(board, key);
      return;
    }
    case 2:
      if (PopupMenuCCB* popup = menuPopup("GoogleRankingMenu.ccbi", mLife,
                                          [](GameLogic& logic, int choice) { logic.onRankingMenu(choice); }))
        MyHelpers::addPopupLayer(mPlayScene, popup);
      return;
    case 3:
      if (MyRecordScene* records = MyRecordScene::createLayer())
        MyHelpers::addPopupLayer(mPlayScene, records);
      return;
    case 4:
      if (BadgeCalendarScene* calendar = BadgeCalendarScene::createLayer("PopupBadgeCalendar.ccbi"))
        MyHelpers::addPopupLayer(mPlayScene, calendar);
      return;
    case 5:
      if (PopupMenuCCB* popup = menuPopup("ShareMenu.ccbi", mLife,
                                          [](GameLogic& logic, int choice) { logic.onShareMenu(choice); }))
        MyHelpers::addPopupLayer(mPlayScene, popup);
      return;
    case 6:
    case 7:
    case 8:
      return leaveForPage(tag);
    default:
      // Closing the menu also ends here with a negative tag, which onDebugChoice() ignores.
      return onDebugChoice(tag);
  }
}

void GameLogic::leaveForPage(int tag) {
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  // Has to come before showPage(), which may take the play screen away. Help saves too, although
  // the play screen stays beneath it.
  if (mPlayScene != nullptr) mPlayScene->saveGame();
  // The rules and information pages take the play screen's place and come back to a new one, which
  // resumes the save; help comes over it and pops back.
  if (tag == 6) {
    return showPage(HelpScene::createScene(webscreen::withLanguage(Constant::RULES_URL), false), false);
  }
  if (tag == 7) return showPage(HelpScene::createScene("", true), true);
  showPage(InfoScene::createScene(false), false);
}

void GameLogic::onDebugChoice(int tag) {
  // The debug buttons are removed when the menu loads; a choice acts only while one is still there.
  if (tag < 100 || tag > 102) return;
  switch (tag) {
    case 100:
      return onDebug();
    case 101:
      // Set before gameOver() so that the flag already holds while the end of the game is handled.
      mNoPost = true;
      return gameOver(true);
    // After the range check only 102 gets here. It just tells the user that the function is not
    // for Android.
    default:
      if (engine::Node* scene = engine::Runtime::instance().runningScene())
        MyHelpers::toast(scene, "androidは対象外", 2.0f);
      return;
  }
}

void GameLogic::onRankingMenu(int tag) {
  MyHelpers::log("GoogleRankingMenu.ccbi %d", tag);
  // Any other tag, such as the negative one from closing, is logged and does nothing more.
  if (tag == 1) {
    MyHelpers::log("GoogleRankingMenu.ccbi リーダーボード");
    Sound::getInstance()->playSE(Constant::SE::OK_L);
    MyOSService::showOSLeaderBoard("");
  } else if (tag == 2) {
    Sound::getInstance()->playSE(Constant::SE::OK_L);
    MyHelpers::log("GoogleRankingMenu.ccbi アチーブメント");
    MyOSService::showOSAchivementList();
  }
}

void GameLogic::onShareMenu(int tag) {
  // Handled before the rest because a review needs no deal, number or text.
  if (tag == 4) {
    Sound::getInstance()->playSE(Constant::SE::OK_L);
    MyOSService::showSupportReviewAlert(Constant::APPSTORE_URL);
    return;
  }
  if (tag < 0 || tag > 3) return;
  // Players count deals from 1: index 41 is shared as 42, matching the play menu's #0042.
  const int number = PlayScene::dealIndex + 1;
  // The address pattern takes language, kind and number in this order, so a changed pattern must
  // keep it.
  const std::string url = MyHelpers::formatString(Constant::SNS_DEAL_SHARE_URL.c_str(),
                                                  languageCode().c_str(), PlayScene::gameId2, number);
  const std::string name = Games::getGameNameForSns(PlayScene::gameId2);
  const std::string text =
      MyHelpers::formatString(LocalizedString("SNS Initial Text Play"), name.c_str(), number);
  switch (tag) {
    case 0:
    case 1:
      Sound::getInstance()->playSE(Constant::SE::OK_L);
      // The posting service counts its targets from 1, so tags 0 and 1 become 1 and 2, and tag 2
      // below becomes 3.
      return MyOSService::postSNS(tag + 1, text, url);
    case 2:
      return MyOSService::postSNS(3, text, url);
    default: {
      // Mail has its own subject and body text; the short text built above serves only the posts.
      const std::string body =
          MyHelpers::formatString(LocalizedString("SNS Mail Text"), name.c_str(), number);
      return MyOSService::postMail(LocalizedString("SNS Mail Subject"), body, url);
    }
  }
}

void GameLogic::onPlayMenu() {
  PopupMenuCCB* popup =
      menuPopup("PlayMenu.ccbi", mLife, [](GameLogic& logic, int tag) { logic.onPlayMenuChoice(tag); });
  if (popup == nullptr) return;
  if (menuDealUnavailable()) {
    // Tag 3 replays the current deal in onPlayMenuChoice(), so it is switched off when there is
    // none. This menu fades the button instead of tinting it.
    greyButton(popup, 3, false);
  } else if (auto* deal = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(popup, 99))) {
    // The number is padded to four digits: index 41 gives #0042 and index 999 gives #1000.
    deal->setText(MyHelpers::formatString("#%04d", PlayScene::dealIndex + 1));
    deal->setVisible(true);
  }
  if (auto* kind = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(popup, 98))) {
    const std::vector<int> kinds = Games::getGames();
    // The name comes from the stored choice of kind, not from mGameType, so it matches the row
    // marked in the kind chooser.
    const int index = selectedGameIndex();
    // selectedGameIndex() answers 0 even when no kind is offered, so this check also covers an
    // empty list.
    if (index >= 0 && index < static_cast<int>(kinds.size())) {
      kind->setText(Games::getGameShortName(kinds[static_cast<size_t>(index)]));
      kind->setVisible(true);
    }
  }
  MyHelpers::addPopupLayer(mPlayScene, popup);
}

void GameLogic::onPlayMenuChoice(int tag) {
  // Copied so that the lambdas below need no `this`: the alert may be answered after the
  // controller has gone.
  const int kind = mGameType;
  switch (tag) {
    case 0:
      Sound::getInstance()->playSE(Constant::SE::OK_S);
      // Saved before leaving, so the running game is not lost by looking at the deal list.
      if (mPlayScene != nullptr) mPlayScene->saveGame();
      return AppliTopScene::toSolitaireDealList(kind);
    case 1:
      // An index of -1 names no particular deal.
      return startGame(kind, -1, false);
    case 2:
      // The check needs the id of today's challenge, but the start passes -1 and lets the daily
      // flag select the deal.
      return startUnlessClearedToday(kind, CardGame::getDailyChallengeDealId(kind),
                                     [kind] { startGame(kind, -1, true); });
    case 3: {
      // Read now because the static index could change before the alert is answered. The date
      // check goes by id, the restart by index.
      const int deal = PlayScene::dealIndex;
      return startUnlessClearedToday(kind, PlayScene::dealId, [kind, deal] { startGame(kind, deal, false); });
    }
    case 4:
      // The chooser may be closed without a choice, and then this save remains. Picking a kind
      // removes it in onGameSelected().
      if (mPlayScene != nullptr) mPlayScene->saveGame();
      return gameSelectMenu();
    default:
      return;
  }
}

}  // namespace Solitaire
