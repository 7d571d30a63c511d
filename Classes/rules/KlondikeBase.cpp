// KlondikeBase: the base cards and the deal skeleton, the placement of every card, and the answers
// to a drag start, a drop and a tap.
#include "Classes/rules/KlondikeBase.h"

#include <algorithm>

#include "Classes/foundation/Constant.h"

// Prepares the marker cards of the empty piles, puts the cards at their places and turns touches
// into moves. A deal starts with dealCardBase, whose returned deck Klondike::dealCard then spreads
// over the columns and the stock. Drops and taps are sorted here by the list type of the card
// touched; whether a move is allowed is left to moveToShuffle and moveToAlignment.
KlondikeBase::KlondikeBase(int kind) : TableauBase(kind) {}

KlondikeBase::~KlondikeBase() = default;

void KlondikeBase::startGame() {
  TableauBase::startGame();
}

void KlondikeBase::initPointCardOther() {}

int KlondikeBase::getShuffleBaseCardType() {
  return -2;
}

void KlondikeBase::setAlignmentTableNo(TCard* card) {
  card->setTableNo(1);
}

// The deck comes back as a copy of allCards, so the caller can deal from it without disturbing the
// game's own list. The base cards get a negative type, which onDragStart and
// Klondike::isMoveToShuffle use to tell them from playing cards.
CardList KlondikeBase::dealCardBase() {
  if (allCards.empty()) return {};
  for (int n = 0; n < shuffleCount; ++n) {
    if (TCard* base = addBaseCard(getShuffleBaseCardType(), LISTTYPE_SHUFFLE, n, getShufflePoint(n, 0))) {
      setShuffleTableNo(base);
    }
  }
  for (int n = 0; n < alignmentCount; ++n) {
    if (TCard* base = addBaseCard(-2, LISTTYPE_ALIGNMENT, n, getAlignmentPoint(n, 0)))
      setAlignmentTableNo(base);
  }
  return allCards;
}

void KlondikeBase::initPointCards() {
  for (TCard* card : allCards) card->resetAtRecycle();
  for (TCard* card : specialCards) card->resetAtRecycle();
  placeColumnsAndFoundations();
  const engine::Vec2 stock = getLeftoverPoint();
  for (std::size_t i = 0; i < leftoverCards.size(); ++i) {
    leftoverCards[i]->setPosition(stock);
    leftoverCards[i]->setLocalZOrder(int(i));
  }
  const int n = getNumOpenLeftover();
  for (std::size_t i = 0; i < leftoverOpenCards.size(); ++i) {
    TCard* card = leftoverOpenCards[i];
    // The waste place is an offset from the stock point, so the waste follows the stock when the
    // stock changes sides.
    card->setPosition(stock + getPointLeftoverOpen(card, n, card->getValue1()));
    card->setLocalZOrder(int(i));
  }
  initPointCardOther();
  for (int c = 0; c < shuffleCount; ++c) adjustRow(c, false);
}

bool KlondikeBase::onDragStart(TCard* card) {
  CardList none;
  if (cancelZoom(none)) return true;
  return card != nullptr && card->type >= 0 && card->isOpen();
}

bool KlondikeBase::onDrop(CardList& cards, TCard* target) {
  if (!inPlay() || cards.empty() || target == nullptr) return false;
  if (target->getListType() == LISTTYPE_SHUFFLE) {
    if (!moveToShuffle(cards, target)) return false;
    playSE(Constant::SE::SE_PUT_S);
    return true;
  }
  // A foundation takes one card at a time, so a run of two or more can only go to a column.
  if (cards.size() > 1) return false;
  if (target->getListType() == LISTTYPE_ALIGNMENT)
    return moveToAlignment(cards[0], target->getListIndex(), true);
  return false;
}

bool KlondikeBase::onSingleTap(TCard* card) {
  if (TableauBase::onSingleTap(card) || !inPlay() || card == nullptr) return true;
  switch (card->getListType()) {
    case LISTTYPE_LEFTOVER:
      onTapLeftover();
      return true;
    case LISTTYPE_SHUFFLE:
      if (!isTopCard(card)) return true;
      if (!card->isOpen()) {
        // A tap turns up a face-down top card, for no score.
        card->toOpen();
        return true;
      }
      break;
    case LISTTYPE_LEFTOVEROPEN:
      break;
    default:
      // A foundation card takes no tap. (An int, not our enum.)
      return true;
  }
  // The -1 names no foundation, unlike the index onDrop passes. moveToNext is tried only when
  // moveToAlignment refuses, so a foundation goes first.
  if (!moveToAlignment(card, -1, true)) moveToNext(card);
  return true;
}
