// The solitaire controller's touch routing: a touch becomes a drag and drop, a tap, a tap selection
// or a long press, handed to the card game, which decides what the touched cards are and whether a
// move is legal.
#include "GameLogic.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/TCard.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/PlayScene.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace Solitaire {

namespace {
// Touches arrive as down, move and up, and share one set of fields. onTouchDown picks the cards,
// records where they lay and arms the long press; a move past the threshold turns the touch into a
// drag; onTouchUp ends in dropDragged or tapAt. mDragCards, mDragStartPositions and mDragZOrders
// run in parallel, so that cancelDrag can put each card back. The card game judges the move, and
// the controller then either keeps the result or glides the cards home.
constexpr float kLongPressSeconds = 0.5f;
// Times both the glide home and the delayed return of the drawing order, so the two end together.
constexpr float kCancelDragSeconds = 0.15f;
// The touch point sits this far (in card heights) below the first dragged card's centre.
constexpr float kDragLift = 0.3f;

// The point in the coordinates of the play area, where the cards live.
engine::Vec2 toPlayArea(const PlayScene* scene, const engine::Vec2& point) {
  // Without a play area the point is used as it comes.
  if (scene == nullptr || scene->playArea == nullptr) return point;
  return scene->playArea->convertToNodeSpace(point);
}
}  // namespace

// The three touch entry points test this first, and what they call relies on it for a non-null
// mCardGame.
bool GameLogic::acceptsTouches() const {
  // NOTE: the begin step's reset of the counters would wipe a move made before it.
  return mPlaying && mCardGame != nullptr && !mCardGame->dealAnimating && !mCardGame->startingUp &&
         !mCardGame->autoCompleting && !mBeginPending;
}

void GameLogic::onTouchDown(const engine::Vec2& point) {
  if (!acceptsTouches()) return;
  // During a replay a touch-down counts as a tap on the background; moves and releases are
  // ignored.
  if (mCardGame->autoPlayMode) {
    onSingleTapBack();
    return;
  }
  if (!mDragCards.empty()) {
    // Left over from a long press: the zoom view is open.
    cancelDrag(true);
    return;
  }
  mTouchedCard = nullptr;
  mLongPressed = false;
  const engine::Vec2 q = toPlayArea(mPlayScene, point);
  mDragMoved = false;
  CardList cards = mCardGame->findDragCardArray(q.x, q.y);
  // The empty test guards cards[0]. Cards still in motion are refused, since their current
  // position is no place to return to. After this return mDragCards is empty, yet the release can
  // still become a tap.
  if (cards.empty() || !mCardGame->onDragStart(cards[0]) || isAnimating(cards)) return;
  mDragCards = cards;
  mDragStartPositions.clear();
  mDragZOrders.clear();
  for (TCard* card : cards) {
    mDragStartPositions.push_back(card->getPosition());
    mDragZOrders.push_back(card->getLocalZOrder());
  }
  mTouchDownPoint = q;
  // A card taken out of the zoom view jumps under the finger at once, with no threshold and no
  // long press. mDragMoved is then taken back, so a release without further movement is a tap on
  // that card and not a drop.
  if (mCardGame->dragFromZoom) {
    mCardGame->dragFromZoom = false;
    mTouchedCard = cards[0];
    onTouchMoveExec(q);
    mDragMoved = false;
    return;
  }
  armLongPress(q);
}

void GameLogic::armLongPress(const engine::Vec2& q) {
  // An earlier timer is stopped first, so at most one is armed.
  stopLongPress();
  if (mPlayScene == nullptr) return;
  std::weak_ptr<GameLogic*> life = mLife;
  engine::Action* action =
      engine::act::chain({engine::act::wait(kLongPressSeconds), engine::act::call([life, q] {
                            if (life.expired()) return;
                            GameLogic* self = *life.lock();
                            // The action has run its course here, so the reference is only given
                            // back and nothing is stopped.
                            self->releaseLongPress();
                            self->longPressAt(q);
                          })});
  // This reference keeps mLongPressAction valid until releaseLongPress gives it back; each retain
  // needs exactly one release.
  action->retain();
  mLongPressAction = action;
  mPlayScene->runAction(action);
}

void GameLogic::longPressAt(const engine::Vec2& q) {
  if (mCardGame == nullptr) return;
  // The zoom cards are looked up afresh at the touch point. If there are none, mLongPressed stays
  // false and the release still counts as a tap.
  CardList zoomCards = mCardGame->findZoomCardArray(q.x, q.y);
  if (zoomCards.empty() || !mCardGame->onDragStart(zoomCards[0])) return;
  mLongPressed = true;
  mCardGame->onLongPress(zoomCards[0]);
}

void GameLogic::releaseLongPress() {
  if (mLongPressAction == nullptr) return;
  engine::Action* action = mLongPressAction;
  mLongPressAction = nullptr;
  action->release();
}

void GameLogic::stopLongPress() {
  if (mLongPressAction == nullptr) return;
  // Stopping must come before the release, while the pointer is sure to be valid.
  if (mPlayScene != nullptr) mPlayScene->stopAction(mLongPressAction);
  releaseLongPress();
}

void GameLogic::onTouchMove(const engine::Vec2& point) {
  if (!acceptsTouches() || mCardGame->autoPlayMode) return;
  const engine::Vec2 q = toPlayArea(mPlayScene, point);
  if (mDragCards.empty()) return;
  // Once cards are picked, even a move below the drag threshold ends the long press.
  stopLongPress();
  if (mDragThreshold <= 0) {
    const engine::Size window = engine::Runtime::instance().windowSize();
    // Worked out once from the shorter window side: 640 by 960 gives 16.
    mDragThreshold = std::min(static_cast<int>(window.width), static_cast<int>(window.height)) / 40;
  }
  if (!mDragMoved) {
    // With a threshold of 16 and a standard card width of 100, t is 20: a shift of 20 on either
    // axis is still a tap, 21 starts a drag. Once dragging, the test is skipped, so cards can be
    // carried back to their start.
    const int t = std::max(mDragThreshold, TCard::mStandardWidth / 5);
    const int dx = static_cast<int>(q.x - mTouchDownPoint.x);
    const int dy = static_cast<int>(q.y - mTouchDownPoint.y);
    if (std::abs(dx) <= t && std::abs(dy) <= t) return;
  }
  onTouchMoveExec(q);
}

void GameLogic::onTouchMoveExec(const engine::Vec2& q) {
  if (mDragCards.empty() || mCardGame == nullptr) return;
  TCard* first = mDragCards[0];
  // With the finger at (100, 200), a card height of 100 and the first card at (90, 180), the
  // offset is (10, 50) and that card lands at (100, 230).
  const engine::Vec2 offset = engine::Vec2(q.x, q.y + kDragLift * TCard::height) - first->getPosition();
  // Every card moves by the same offset, so the run keeps its shape.
  for (TCard* card : mDragCards) card->setPosition(card->getPosition() + offset);
  // This changes the drawing order, which is why onTouchDown saved the old one.
  mCardGame->toTopList(mDragCards);
  mDragMoved = true;
  if (!SolitaireOptions::getInstance()->dragHighlight) return;
  const engine::Vec2 at = first->getPosition();
  TCard* target = mCardGame->findDropCard(first, at.x, at.y);
  // While the target stays the same its highlight is left alone. Otherwise the old one goes off
  // first, and the new target is stored before switching on, because toHighlight works on
  // mHighlightTarget.
  if (target != nullptr && target == mHighlightTarget) return;
  toHighlight(false, true);
  if (target == nullptr) return;
  mHighlightTarget = target;
  toHighlight(true, true);
}

void GameLogic::onTouchUp(const engine::Vec2& point) {
  if (!acceptsTouches() || mCardGame->autoPlayMode) return;
  stopLongPress();
  // The zoom view opened by the long press takes what follows; the next touch-down cancels the rest.
  if (mLongPressed) return;
  const engine::Vec2 q = toPlayArea(mPlayScene, point);
  if (mDragMoved) {
    dropDragged();
    return;
  }
  tapAt(q);
}

void GameLogic::dropDragged() {
  mDragMoved = false;
  if (mHighlightTarget != nullptr) toHighlight(false, true);
  if (mDragCards.empty()) return;
  TCard* first = mDragCards[0];
  // The drop is judged by where the first card lies, not by the finger, just as the highlight was.
  const engine::Vec2 at = first->getPosition();
  TCard* target = mCardGame->findDropCard(first, at.x, at.y);
  if (target == nullptr || !onDrop(mDragCards, target)) {
    Sound::getInstance()->playSE(Constant::SE::SE_CANCEL);
    cancelDrag(true);
  }
  mDragCards.clear();
  mDragMoved = false;
}

void GameLogic::tapAt(const engine::Vec2& q) {
  engine::Vec2 r = q;
  if (mTouchedCard != nullptr) {
    // The top edge of the card taken out of the zoom view, just inside.
    r = mTouchedCard->getPosition();
    // A card at y 300 with a box 100 high gives 349.
    r.y += mTouchedCard->getBoundingBox().size.height / 2 - 1;
  }
  TCard* card = mCardGame->findTapCard(r.x, r.y);
  // A card in motion is not tapped; the touch then tries a tap selection and, failing that, counts
  // as a tap on the background.
  if (card != nullptr && card->getNumberOfRunningActions() == 0) {
    if (card->tapNoWait && isEnableTapAuto() && onSingleTapNoWait(card)) {
      mDragCards.clear();
      return;
    }
    // Read again: a refused immediate move may have cleared the mark, and the card is tapped as usual.
    if (!card->tapNoWait) {
      // Emptied before the tap, so that neither toSelect nor the cancelDrag below touches cards
      // the tap may have moved.
      mDragCards.clear();
      onSingleTap(card, r);
    }
  } else if (!selectTapHightlight(r)) {
    onSingleTapBack();
  }
  if (!mDragCards.empty()) cancelDrag(true);
}

void GameLogic::toHighlight(bool on, bool wholePile) {
  if (mHighlightTarget != nullptr && mCardGame != nullptr)
    mCardGame->toHighlight(mHighlightTarget, on, wholePile);
  // Switching off also forgets the target; switching on keeps it for the later off call.
  if (!on) mHighlightTarget = nullptr;
}

bool GameLogic::onDrop(const std::vector<TCard*>& cards, TCard* target) {
  if (mCardGame == nullptr) return false;
  // The caller passes mDragCards itself, so the card game gets a copy to work on. preMoveCard runs
  // even if the drop is refused, afterOnDrop only if it is taken.
  CardList copy = cards;
  mCardGame->preMoveCard();
  const bool taken = mCardGame->onDrop(copy, target);
  if (taken) mCardGame->afterOnDrop();
  return taken;
}

void GameLogic::cancelDrag(bool restoreZ) {
  if (mDragCards.empty()) return;
  toHighlight(false, true);
  // Copies, because the members are cleared below while the delayed step still needs the cards and
  // their order.
  const CardList cards = mDragCards;
  const std::vector<int> zOrders = mDragZOrders;
  for (size_t i = 0; i < cards.size() && i < mDragStartPositions.size(); ++i) {
    if (mPlayScene == nullptr) {
      cards[i]->setPosition(mDragStartPositions[i]);
    } else {
      cards[i]->runAction(engine::act::glideTo(kCancelDragSeconds, mDragStartPositions[i]));
    }
  }
  // The old drawing order returns only after the glide, so the cards stay on top on their way
  // back.
  auto putBack = [cards, zOrders, restoreZ] {
    if (!restoreZ) return;
    for (size_t i = 0; i < cards.size() && i < zOrders.size(); ++i) cards[i]->setLocalZOrder(zOrders[i]);
  };
  if (mPlayScene == nullptr) {
    putBack();
  } else if (mCardGame != nullptr) {
    // The cards belong to the card game: a late step does nothing once it has gone.
    std::weak_ptr<CardGame*> game = mCardGame->lifeToken();
    mPlayScene->runActionDelayed(
        [game, putBack] {
          if (!game.expired()) putBack();
        },
        kCancelDragSeconds);
  }
  mDragCards.clear();
  mDragStartPositions.clear();
  mDragZOrders.clear();
  mDragMoved = false;
  if (mCardGame != nullptr) mCardGame->afterCancelDrag();
}

void GameLogic::onSingleTap(TCard* card, const engine::Vec2& /*point*/) {
  toHighlight(false, false);
  toSelect(false, true);
  // The order is fixed: prepare the move, prepare the tap, tap, follow up. The follow-up runs
  // whatever the tap did, whereas onSingleTapNoWait follows up only if a card moved.
  mCardGame->preMoveCard();
  mCardGame->preSingleTap(card);
  mCardGame->onSingleTap(card);
  mCardGame->afterOnSingleTap();
}

bool GameLogic::onSingleTapNoWait(TCard* card) {
  mCardGame->preMoveCard();
  const bool moved = mCardGame->onSingleTapNoWait(card);
  if (moved) mCardGame->afterOnSingleTap();
  return moved;
}

void GameLogic::onSingleTapBack() {
  if (mCardGame != nullptr) mCardGame->onSingleTapBack();
}

bool GameLogic::isEnableTapAuto() {
  // Immediate taps need mode 2 exactly, while tap selection accepts every mode above 0, so mode 2
  // allows both.
  return SolitaireOptions::getInstance()->tapMode == 2 && mCardGame != nullptr &&
         mCardGame->isEnableTapAuto();
}

bool GameLogic::isEnableTapSelect() {
  return SolitaireOptions::getInstance()->tapMode > 0;
}

bool GameLogic::selectTapHightlight(const engine::Vec2& r) {
  if (!isEnableTapSelect() || mCardGame == nullptr) return false;
  // Raised only around this search, which tells it apart from the same lookup made for a drag.
  mTapSelectSearch = true;
  CardList cards = mCardGame->findDragCardArray(r.x, r.y);
  mTapSelectSearch = false;
  if (cards.empty()) return false;
  selectHighlightCards(cards);
  // True even if the selection is then refused: cards were found, so this was no tap on the
  // background.
  return true;
}

void GameLogic::selectHighlightCards(const std::vector<TCard*>& cards) {
  if (!isEnableTapSelect() || cards.empty() || cards[0]->type < 0 || isAnimating(cards)) return;
  mCardGame->preMoveCard();
  CardList copy = cards;
  if (!mCardGame->onSingleTapInCard(copy)) return;
  mCardGame->afterOnSingleTap();
  // An accepted tap empties the list, so tapAt does not glide the cards back; after a refusal they
  // are still there for cancelDrag.
  mDragCards.clear();
}

void GameLogic::toSelect(bool on, bool /*flag*/) {
  if (mDragCards.empty()) return;
  for (TCard* card : mDragCards) card->toHighlight(on);
  if (on) return;
  // Deselecting works on a copy, and mDragCards is emptied afterwards; selecting keeps the list.
  CardList copy = mDragCards;
  if (mCardGame != nullptr) mCardGame->deselectCards(copy);
  mDragCards.clear();
}

bool GameLogic::isAnimating(const std::vector<TCard*>& cards) {
  // One moving card is enough to hold back the whole run; an empty list counts as still.
  return std::any_of(cards.begin(), cards.end(),
                     [](TCard* card) { return card->getNumberOfRunningActions() > 0; });
}

}  // namespace Solitaire
