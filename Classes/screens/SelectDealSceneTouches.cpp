// SelectDealScene: the grid's taps and swipes, the play button and starting the selected deal.
#include "SelectDealScene.h"

#include <algorithm>
#include <cmath>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/Sound.h"
#include "PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/device/Device.h"
#include "engine/scene/Listener.h"

namespace {
// The direction is the way the finger went, not the way the pages go.
enum Flick { kFlickUp = 1, kFlickDown = 2, kFlickLeft = 3, kFlickRight = 4 };

/// The distance in inches on the device of a distance in design points.
float inches(float points) {
  engine::View* view = engine::Runtime::instance().view();
  // The view may scale the axes differently, so their mean is used. At a scale of 2 and 320 dpi,
  // 16 points are 32 pixels, or 0.1 inch. An unknown density gives 0, which reads as no movement.
  const float scale = view != nullptr ? (view->scaleX() + view->scaleY()) / 2 : 1.0f;
  const float dpi = engine::Device::dpi();
  return dpi > 0 ? points * scale / dpi : 0;
}
}  // namespace

void SelectDealScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
  // Zero means that no swipe is being tracked. It stays so for a touch with several fingers.
  mTouchDownTime = 0;
  if (touches.size() != 1) {
    // A second finger makes the gesture no tap: its end must not tap the earlier touch-down point.
    mMoved = true;
    return;
  }
  mTouchDownTime = MyHelpers::getCurrentTime();
  mTouchDownPoint = touches.front()->getLocation();
  mMoved = false;
}

void SelectDealScene::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
  if (mTouchDownTime == 0 || touches.empty()) return;
  // Checked before the distance, so a drag that was still within the tap slop when the window ran
  // out leaves mMoved false.
  if (MyHelpers::getCurrentTime() - mTouchDownTime > kSwipeWindowSeconds) {
    mTouchDownTime = 0;
    return;
  }
  const engine::Vec2 at = touches.front()->getLocation();
  const float d = MyHelpers::getDistanceWithPoint(at, mTouchDownPoint);
  // Jitter of a resting finger is measured in inches, so that it stays a tap on dense and coarse
  // screens alike.
  if (inches(d) < kTapSlopInches) return;
  mMoved = true;
  const engine::Size window = engine::Runtime::instance().windowSize();
  // A drag between the slop and this length is no longer a tap and not yet a swipe; a later move
  // in the same window may still complete it.
  if (d < kSwipeShare * std::min(window.width, window.height)) return;
  // One page turn per touch.
  mTouchDownTime = 0;
  const float dx = std::fabs(at.x - mTouchDownPoint.x);
  const float dy = std::fabs(at.y - mTouchDownPoint.y);
  // The longer axis decides, and a tie counts as horizontal. From (100, 100) to (130, 180), dx is
  // 30 and dy is 80, and y grows upwards, so this is kFlickUp.
  if (dx < dy) {
    onFlick(at.y > mTouchDownPoint.y ? kFlickUp : kFlickDown);
  } else {
    onFlick(at.x < mTouchDownPoint.x ? kFlickLeft : kFlickRight);
  }
}

void SelectDealScene::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
  (void)touches;
  if (mMoved || mSquares.empty()) return;
  engine::Node* grid = mSquares.front()->getParent();
  if (grid == nullptr) return;
  // The touch-down point decides, so a late drag still taps where it began.
  const engine::Vec2 local = grid->convertToNodeSpace(mTouchDownPoint);
  // Bounding boxes are in the parent's coordinates, hence the conversion above, which relies on
  // the squares sharing one parent.
  for (MySprite* square : mSquares) {
    if (!square->isVisible() || !square->getBoundingBox().containsPoint(local)) continue;
    onClickDeal(square);
    return;
  }
}

void SelectDealScene::onClickDeal(MySprite* square) {
  if (square == nullptr || ignoreClick()) return;
  const int d = square->getTag();
  // The first tap on a square selects its deal; a tap on the deal already selected starts it.
  if (d != mSelectedDeal) {
    Sound::getInstance()->playSE(Constant::SE::OK_L);
    applyDealInfo(d);
    return;
  }
  // Set before the callback, so that code reached from it already sees the chooser as started.
  mStarted = true;
  if (mStartCallback) mStartCallback(d);
}

void SelectDealScene::onClickPlay(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  if (ignoreClick()) return;
  // A negative number means no deal is selected: the button then only sounds.
  if (mSelectedDeal < 0) {
    Sound::getInstance()->playSE(Constant::SE::OK_S);
    return;
  }
  mStarted = true;
  if (mStartCallback) mStartCallback(mSelectedDeal);
}

void SelectDealScene::startSelectedDeal(int deal) {
  PlayScene::needDealInfo = false;
  DatabaseManager* db = DatabaseManager::getInstance();
  int id = -1;
  bool played = false;
  bool cleared = false;
  db->selectWinningDeals(mGameKind, deal, false, &id, &played, &cleared);
  if (id < 0) {
    MyHelpers::log("deal %d of kind %d is not in the deal database; the game deals its own", deal, mGameKind);
  }
  // An id still at -1 skips the date lookup. Only a deal whose stored cleared date equals the
  // present one needs the player's consent.
  if (id < 0 || db->selectClearedDate(mGameKind, id) != DatabaseManager::createClearedDateNow()) {
    startDealNow(deal);
    return;
  }
  // The reference keeps the chooser alive until the alert is answered, so the comparison with
  // sCurrentScene never uses a dead object.
  engine::Ref<SelectDealScene> self(this);
  MyOSService::showAlert(LocalizedString(Constant::MESSAGE::TODAY_RETRY_TITLE),
                         LocalizedString(Constant::MESSAGE::TODAY_RETRY_MESSAGE), LocalizedString("はい"),
                         LocalizedString("いいえ"), [self, deal](bool yes) {
                           // The answer of a chooser that has gone by then starts nothing.
                           if (!yes || sCurrentScene != self.get()) return;
                           self->startDealNow(deal);
                         });
}

void SelectDealScene::startDealNow(int deal) {
  MyUserDefault::getInstance()->setIntegerForKey(lastDealKey(mGameKind).c_str(), deal);
  // The loss report comes first, before the save is removed and playGame begins another game.
  PlayScene::reportLoseIfPlaying();
  PlayScene::removeSaveGame();
  PlayScene::playGame(Constant::GAME_ID_SOLITAIRE, mGameKind, deal, -1, false, false);
}
