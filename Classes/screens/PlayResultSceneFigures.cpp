// PlayResultScene: the load step — the figures shown, the clear records, the daily stamp panel and
// the screen's decoration.
#include "PlayResultScene.h"

#include <algorithm>
#include <cmath>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/GameConst.h"
#include "Classes/cardgame/GameHelpers.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "PlayScene.h"
#include "engine/actions/Actions.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/PushButton.h"

namespace {

// Turns the finished game's figures into the visible result and into lasting records. onLoad
// drives the steps: it draws the stage number, record mark and figures, starts the ranking, then
// stores the clear and the streaks, and decorates the screen last. It expects the figure fields
// and the bound nodes to be set already. recordClear passes the day's clear count to the toast and
// the stamp panel, and the total count to the unlock check and the review request. Since counters
// are raised along the way, a second run for the same game would count it twice.
constexpr const char* kTag = "PlayResultScene";
// The figures' tint, 0xAARRGGBB.
constexpr unsigned int kFigureColour = 0xFFF70080;
// The total in the cleared-deals figure, so 37 cleared deals read "37/1000".
constexpr int kDealsPerKind = 1000;
// Daily clears at which a badge is reached.
constexpr int kSilver = 1;
constexpr int kGold = 5;
constexpr int kDiamond = 10;

// A plain search from the front; an empty list gives false.
bool contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The node's child at the index when it is a T, else null.
template <class T>
T* childAs(engine::Node* node, size_t index) {
  // The bounds check comes before the index, so a missing node, a short child list and a child of
  // another type all come back as null.
  if (node == nullptr || node->getChildrenCount() <= index) return nullptr;
  return dynamic_cast<T*>(node->getChildren()[index]);
}

void tint(const std::vector<engine::Sprite*>& row, engine::Color3B colour) {
  for (engine::Sprite* sprite : row) sprite->setColor(colour);
}

}  // namespace

// Negative times count as 0. For 83.45 s there are 8345 hundredths, so whole is 83 and the text is
// "01:23.45". Rounding before splitting carries properly: 59.996 s becomes 6000 hundredths and
// "01:00.00", not "00:60.00". Minutes are not split into hours, so 3661 s reads "61:01.00".
std::string PlayResultScene::formatClearTime(double seconds) {
  // Whole hundredths rounded to nearest, so 83.45 s (stored as 83.4499969...) shows 83.45.
  const long long hundredths = std::llround(std::max(0.0, seconds) * 100.0);
  const long long whole = hundredths / 100;
  return MyHelpers::formatString("%02lld:%02lld.%02lld", whole / 60, whole % 60, hundredths % 100);
}

// The pointer is set at once because this runs before onEnter. The clear is stored when the game
// was won and the layout supplied "rankingBack"; the streaks are updated for losses too, so they
// stand outside that condition.
void PlayResultScene::onLoad() {
  sCurrentScene = this;
  MyHelpers::cancelToastTop();
  if (gameTitle != nullptr) gameTitle->setText(mTitle);
  showStageAndNext();
  Sound::getInstance()->playSE(Constant::SE::RESULT_CLEAR);
  showNewRecordMark();
  showFigures();
  startRanking();
  if (mLifeBonus > 0) GameUser::getInstance()->addLife([](bool) {}, mLifeBonus);
  if (mCleared && rankingBack != nullptr) recordClear();
  // A replay or demonstration is no game of the player's: it must not break a win streak.
  if (!mReplay) updateStreaks();
  decorate();
}

void PlayResultScene::showStageAndNext() {
  if (stageParent != nullptr && mStageIndex >= 0 && mShowStageNumber) {
    // The index counts from 0 and the player sees it from 1, so index 0 is drawn as 1. An index of
    // -1 means no stage, and no number is drawn.
    MyHelpers::applyNumberAndInitCenter(stageParent, engine::Vec2(), 3, mStageSprites, mStageIndex + 1,
                                        "num_large_%d");
  }
  if (mShowNextParent && nextButtonParent != nullptr) {
    nextButtonParent->setVisible(true);
    if (MyHelpers::isUnder4InchDevice()) nextButtonParent->setScale(0.9f);
  }
  if (nextButton == nullptr) return;
  // The button needs a won game with a known kind and stage, and a stage after it. The last stage,
  // or an index of -1, hides it.
  const bool next = mCleared && mGameType >= 0 && mStageIndex >= 0 && !mLastStage;
  nextButton->setVisible(next);
  if (!next) return;
  namespace act = engine::act;
  // One pulse lasts 1.4 s: a 1 s rest, 0.2 s growing to 1.1 and 0.2 s back to 1.0. Ending at 1.0
  // lets the loop repeat without a jump.
  nextButton->runAction(
      act::forever(act::chain({act::wait(1.0f), act::zoomTo(0.2f, 1.1f), act::zoomTo(0.2f, 1.0f)})));
}

// A game that was not cleared returns early and leaves the mark as the layout set it.
void PlayResultScene::showNewRecordMark() {
  if (!mCleared || newMark1st == nullptr) return;
  if (!mHighScoreKey.empty()) {
    // The list takes whole seconds, cut off rather than rounded, so 83.45 goes in as 83. Place 0
    // is the top of the list.
    const int place = MyHelpers::addHighScore(mHighScoreKey, static_cast<int>(mClearTime));
    newMark1st->setVisible(place == 0);
    return;
  }
  // Without a list the mark follows the deal's best time: it shows exactly when this clear became
  // the stored best (the first clear of the deal, or a faster one above 10 s).
  const bool noBestBefore = mPrevBestTime < 0.01f;
  const bool faster = mClearTime < mPrevBestTime && mClearTime > 10.0;
  newMark1st->setVisible(noBestBefore || faster);
}

void PlayResultScene::showFigures() {
  // The four rows are drawn together or not at all, so a layout lacking one parent shows none of
  // them.
  if (myTimeParent == nullptr || myScoreParent == nullptr || myMovesParent == nullptr ||
      clearedDealCountParent == nullptr) {
    return;
  }
  const engine::Vec2 origin;
  MyHelpers::applyNumberAndInitCenter(myTimeParent, origin, 8, mTimeSprites, formatClearTime(mClearTime),
                                      "text2_l_%d");
  MyHelpers::applyNumberAndInitCenter(myScoreParent, origin, 8, mScoreSprites, mScore, "text2_l_%d");
  MyHelpers::applyNumberAndInitCenter(myMovesParent, origin, 8, mMovesSprites, mMoves, "text2_l_%d");
  const engine::Color3B colour = MyHelpers::color2Color3B(kFigureColour);
  // The tint comes after the rows are made, because the calls above fill these sprite lists. The
  // cleared-deals row keeps its own colour.
  tint(mTimeSprites, colour);
  tint(mScoreSprites, colour);
  tint(mMovesSprites, colour);
  const int cleared = DatabaseManager::getInstance()->countClearedWinningDeals(mGameType);
  MyHelpers::applyNumberAndInitCenter(clearedDealCountParent, origin, 9, mClearedDealSprites,
                                      MyHelpers::formatString("%d/%d", cleared, kDealsPerKind), "textp_s_%d");
}

// Stores one clear and passes the new totals on. The total is written before the leaderboards,
// achievements and unlock check use it, so they work with a number that includes this clear.
void PlayResultScene::recordClear() {
  const bool stageReview = contains(GameCommon::GameConst::REVIEW_STAGES, mStageIndex + 1);
  MyUserDefault* prefs = MyUserDefault::getInstance();
  // A missing key reads as 0, so the first clear is stored as 1.
  const int totalClears = prefs->getIntegerForKey("app.allClearCount", 0) + 1;
  prefs->setIntegerForKey("app.allClearCount", totalClears);
  if (Constant::isEnableOSRanking(PlayScene::gameId, -1)) {
    MyOSService::postScoreToOSRanking(Constant::OS_LEADERBOARD_ID_TOTALCLEAR, totalClears);
    GameHelpers::reportAchivementItemTotalClearCount(totalClears);
    const std::string board = Constant::getOSLeaderboardId(mGameType);
    // A kind without a leaderboard has an empty board name and posts no time; its clear still
    // counts towards the total.
    if (!board.empty()) MyOSService::postScoreToOSRanking(board, mClearTime);
    GameHelpers::reportAchivementItemTotalClearDeals(
        mGameType, DatabaseManager::getInstance()->countClearedWinningDeals(mGameType));
  }
  addClearTotals();
  GameUser::getInstance()->unlockCheck(this, totalClears);
  DatabaseManager* database = DatabaseManager::getInstance();
  // The clear is entered under today's date first, and the count this returns decides both the
  // toast and the panel. Calling it again for the panel would enter the clear twice.
  const int clearsToday = database->addClearedWithDate(DatabaseManager::createClearedDateNow());
  toastDailyStamp(clearsToday);
  showDailyStamp(clearsToday);
  askForReview(totalClears, stageReview);
}

void PlayResultScene::toastDailyStamp(int clearsToday) {
  const char* message = nullptr;
  const char* icon = nullptr;
  // The comparisons are for equality, so a badge is announced on the clear that reaches it: the
  // 1st, 5th and 10th of the day. The 2nd clear leaves message null, and neither toast nor shine
  // appears.
  if (clearsToday == kSilver) {
    message = LocalizedString("「シルバー」ゲット！");
    icon = "badge_silver";
  } else if (clearsToday == kGold) {
    message = LocalizedString("「ゴールド」ゲット！");
    icon = "badge_gold";
  } else if (clearsToday == kDiamond) {
    message = LocalizedString("「ダイヤモンド」ゲット！");
    icon = "badge_diamond";
  }
  if (message == nullptr) return;
  MyHelpers::toastTop(this, LocalizedString("デイリースタンプ取得"), message, icon, 2.0f, true, false);
  engine::Node* shine = light;
  if (shine == nullptr) return;
  // The delay runs on the screen, so it dies with it.
  MyHelpers::delay(
      0.1f,
      [shine] {
        shine->setVisible(true);
        shine->runAction(engine::act::forever(engine::act::turnBy(1.0f, 20.0f)));
      },
      this);
}

// Shows the badge reached, the next one and the clears still needed. The children of badgeBack are
// found by position: the label at 0, then the reached badge, the next badge and the text picture.
// Reordering them in the layout breaks the panel.
void PlayResultScene::showDailyStamp(int clearsToday) {
  engine::TextLabel* toGo = childAs<engine::TextLabel>(badgeBack, 0);
  engine::Sprite* reached = childAs<engine::Sprite>(badgeBack, 1);
  engine::Sprite* next = childAs<engine::Sprite>(badgeBack, 2);
  engine::Sprite* text = childAs<engine::Sprite>(badgeBack, 3);
  if (toGo == nullptr || reached == nullptr || next == nullptr || text == nullptr) {
    engine::log(engine::LogPriority::Warn, kTag,
                "badgeBack lacks its label and three sprites; no stamp panel");
    return;
  }
  const std::string language = engine::Device::languageCode();
  const bool japanese = language == "ja";
  // The texts move 3 to the right for languages other than Japanese. The shift is added to the
  // current position, so a second call would move them further.
  auto show = [&](const char* reachedFrame, const char* nextFrame, int needed) {
    MyHelpers::replaceTexture(reachedFrame, reached);
    MyHelpers::replaceTexture(nextFrame, next);
    toGo->setText(MyHelpers::formatString("%d", needed));
    if (japanese) return;
    text->setPositionX(text->getPositionX() + 3);
    toGo->setPositionX(toGo->getPositionX() + 3);
  };
  if (clearsToday < kSilver) return show("badge_bronze", "badge_silver", kSilver - clearsToday);
  // Each test relies on the earlier ones having failed. With 3 clears the first fails and this one
  // holds: silver is reached, gold is next and 5 - 3 = 2 are still needed.
  if (clearsToday < kGold) return show("badge_silver", "badge_gold", kGold - clearsToday);
  if (clearsToday < kDiamond) return show("badge_gold", "badge_diamond", kDiamond - clearsToday);
  // From 10 clears on there is no higher badge, so the next badge and the remaining count are
  // hidden. The 10th clear gets the "getdiamond" picture and later ones "gotdiamond", with the
  // language code as the ending, as in "result_text_dailystamp_getdiamond_ja".
  MyHelpers::replaceTexture("badge_diamond", reached);
  next->setVisible(false);
  toGo->setVisible(false);
  const char* picture =
      clearsToday == kDiamond ? "result_text_dailystamp_getdiamond_" : "result_text_dailystamp_gotdiamond_";
  MyHelpers::replaceTexture(picture + language, text);
  text->setPosition(text->getPosition() + engine::Vec2(10, 2));
}

// A request is due when the total clear count or the stage number is on its list. A refusal leaves
// "review.shown" unset, so the next due clear asks again.
void PlayResultScene::askForReview(int totalClears, bool stageReview) {
  const bool due = contains(GameCommon::GameConst::REVIEW_CLEAR_COUNTS, totalClears) || stageReview;
  if (!due || MyUserDefault::getInstance()->getBoolForKey("review.shown", false)) return;
  // Only a positive answer ends the requests; the answer touches the store, never the screen.
  MyOSService::showReviewAlert(Constant::APPSTORE_URL, [](bool yes) {
    if (yes) MyUserDefault::getInstance()->setBoolForKey("review.shown", true);
  });
}

void PlayResultScene::decorate() {
  if (backgroundParent != nullptr) {
    // The sheet is loaded before the tiles are laid, as "bg_result" is looked up right after.
    engine::FrameAtlas::instance().addSheet("png4444_2.plist");
    MyHelpers::addTiledBackground(backgroundParent, "bg_result");
  }
  if (toolbar != nullptr) {
    for (engine::Node* child : toolbar->getChildren()) {
      auto* button = dynamic_cast<engine::PushButton*>(child);
      // Shades are made just for buttons already disabled at this moment; one disabled later keeps
      // the disabled picture it has.
      if (button == nullptr || button->isEnabled()) continue;
      auto* normal =
          dynamic_cast<engine::Sprite*>(button->getBackgroundForState(engine::ButtonState::Normal));
      // The shade is a new sprite with the same frame, so colouring it black leaves the normal
      // picture untouched. Without a frame name an empty sprite stands in.
      engine::Sprite* shade = normal != nullptr && !normal->getSpriteFrameName().empty()
                                  ? engine::Sprite::createWithSpriteFrameName(normal->getSpriteFrameName())
                                  : engine::Sprite::create();
      if (shade == nullptr) continue;
      shade->setColor(engine::Color3B(0, 0, 0));
      // 127 of 255 is about half opacity.
      shade->setOpacity(127);
      button->setBackgroundForState(shade, engine::ButtonState::Disabled);
    }
  }
  engine::Sprite* anchor = title;
  // The effect is built after the delay, not during loading, and the title's position is read at
  // that moment. The delay is tied to this screen, as the callback adds a child to it.
  MyHelpers::delay(
      0.1f,
      [this, anchor] {
        engine::ParticleEmitter* effect = engine::ParticleEmitter::create("result.plist");
        if (effect == nullptr) return;
        // The emitter takes itself off the screen when it has finished, so no pointer to it is
        // kept.
        effect->setAutoRemoveOnFinish(true);
        // The title's position is relative to its parent, so the parent converts it to world space
        // before the effect is placed on the screen layer. Without a title the effect keeps its
        // own starting position.
        if (anchor != nullptr && anchor->getParent() != nullptr) {
          effect->setPosition(anchor->getParent()->convertToWorldSpace(anchor->getPosition()));
        }
        addChild(effect);
      },
      this);
}
