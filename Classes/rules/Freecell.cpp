// Freecell: construction, the deal, hit tests, the answers to taps, drags and drops, the column
// rule and the end tests.
#include "Classes/rules/Freecell.h"

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/FreecellRules.h"

namespace {

// Reduces a card to plain values, so the rule functions need no TCard object.
TableauCard cardValue(const TCard* c) {
  return {c->number, c->type, c->isOpen()};
}

}  // namespace

// The pile lists get their full size here because the deal and the hit tests index them without
// growing them.
Freecell::Freecell(int kind) : FreecellBase(kind) {
  shuffleCount = FreecellRules::kColumns;
  alignmentCount = FreecellRules::kFoundations;
  shuffleLists.assign(std::size_t(shuffleCount), {});
  alignmentLists.assign(std::size_t(alignmentCount), {});
  freecellCards.assign(std::size_t(freecellCount), {});
}

Freecell::~Freecell() = default;

void Freecell::dealCard() {
  if (allCards.empty()) return;
  const CardList deck = allCards;
  // The base cards go in before the real cards, so an empty pile still has a card that can be hit
  // as a drop target.
  for (int n = 0; n < shuffleCount; ++n) addBaseCard(-2, LISTTYPE_SHUFFLE, n, getShufflePoint(n, 0));
  for (int n = 0; n < alignmentCount; ++n) {
    // Table number 1 marks the empty foundation, which takes an ace.
    if (TCard* base = addBaseCard(-2, LISTTYPE_ALIGNMENT, n, getAlignmentPoint(n))) base->setTableNo(1);
  }
  for (int n = 0; n < freecellCount; ++n) addBaseCard(-3, LISTTYPE_FREECELL, n, getFreecellPoint(n));
  const bool noWait = SolitaireOptions::getInstance()->freecellTapAuto;
  std::size_t next = 0;
  // Row by row, left to right.
  for (int r = 0; r < FreecellRules::kDealRows; ++r) {
    // The deck may run out in the middle of a row. With 52 cards and 8 columns, six full rows use
    // 48 and the seventh fills only columns 0 to 3.
    for (int c = 0; c < shuffleCount && next < deck.size(); ++c) {
      TCard* card = deck[next++];
      addShuffle(card, c, r, 0);
      card->toOpen();
      card->touchable = true;
      card->tapNoWait = noWait;
    }
  }
  for (int c = 0; c < shuffleCount; ++c) adjustRow(c, false);
  startAnime();
}

// Puts the cards back at their places without changing which pile holds them.
void Freecell::initPointCards() {
  for (TCard* card : allCards) card->resetAtRecycle();
  for (TCard* card : specialCards) card->resetAtRecycle();
  placeColumnsAndFoundations();
  for (int n = 0; n < int(freecellCards.size()); ++n) {
    const CardList& cell = freecellCards[std::size_t(n)];
    for (std::size_t i = 0; i < cell.size(); ++i) {
      cell[i]->setPosition(getFreecellPoint(n));
      cell[i]->setLocalZOrder(int(i));
    }
  }
  for (int c = 0; c < shuffleCount; ++c) adjustRow(c, false);
}

// ---- Hit tests ----

TCard* Freecell::findTapCard(float x, float y) {
  // The columns and foundations are asked first through the base class; the free cells are
  // searched only when that finds nothing.
  if (TCard* card = TableauBase::findTapCard(x, y)) return card;
  for (const CardList& cell : freecellCards) {
    for (TCard* card : cell) {
      if (isHit(card, x, y)) return card;
    }
  }
  return nullptr;
}

CardList Freecell::findDragCardArray(float x, float y) {
  CardList cards = TableauBase::findDragCardArray(x, y);
  if (cards.empty()) {
    // The type test leaves out the base cards, so an empty cell gives nothing to drag.
    TCard* held = topFromLast(
        freecellCards, [x, y](TCard* c) { return c->type >= 0 && c->isVisible() && c->contains(x, y); });
    if (held == nullptr) return {};
    cards = {held};
  }
  TCard* first = cards.front();
  // A cell card moves alone, so the run check below does not concern it.
  if (first->getListType() == LISTTYPE_FREECELL) return cards;
  if (first->getListType() != LISTTYPE_SHUFFLE) return {};
  // A run longer than the free places allow, or out of order, stays where it is.
  const CardList& pile = shuffleLists[std::size_t(first->getListIndex())];
  // Index of the first lifted card, counted without the base cards. A pile of 8 entries with one
  // base card and a run of 3 gives 8 - 3 - 1 = 4, the fifth real card.
  const int position = int(pile.size()) - int(cards.size()) - firstRealIndex(pile);
  // The top card alone may be lifted without asking the rules; only longer runs depend on canLift.
  if (isTopCard(first) || FreecellRules::canLift(snapshot(), first->getListIndex(), position)) return cards;
  return {};
}

TCard* Freecell::findDropCard(TCard* dragged, float x, float y) {
  const engine::Vec2 at(x, y);
  // Unlike the drag search, this one accepts base cards, because an empty cell is a valid target.
  // The dragged card is left out since it lies under the finger itself.
  TCard* cell = topFromLast(freecellCards,
                            [&](TCard* c) { return c != dragged && c->isVisible() && c->contains(x, y); });
  if (cell != nullptr) return cell;
  // Foundation cards are untouchable, yet a card dropped on them goes up.
  TCard* home = topFromLast(alignmentLists,
                            [&](TCard* c) { return c != dragged && c->getBoundingBox().containsPoint(at); });
  return home != nullptr ? home : TableauBase::findDropCard(dragged, x, y);
}

// ---- Touches ----

bool Freecell::onDragStart(TCard* card) {
  return card != nullptr && card->type >= 0 && card->isOpen();
}

// Returns true only when the cards really moved. Runs can go to columns only; foundations and
// cells take exactly one card. The foundation branch plays no sound of its own here.
bool Freecell::onDrop(CardList& cards, TCard* target) {
  if (!inPlay() || cards.empty() || target == nullptr) return false;
  toTopList(cards);
  switch (target->getListType()) {
    case LISTTYPE_SHUFFLE:
      if (!moveToShuffle(cards, target)) return false;
      playSE(Constant::SE::SE_PUT_S);
      return true;
    case LISTTYPE_ALIGNMENT:
      return cards.size() == 1 && moveToAlignment(cards[0], target->getListIndex(), true);
    case LISTTYPE_FREECELL:
      if (cards.size() != 1 || !moveToFreecell(cards[0], target->getListIndex())) return false;
      playSE(Constant::SE::SE_PUT_S);
      return true;
    default:
      // No other pile takes a drop. (An int, not our enum.)
      return false;
  }
}

// Expects a non-null card; both tap handlers check that first. Only a column's top card or a cell
// card moves by tap.
bool Freecell::tapMove(TCard* card) {
  const bool columnTop = card->getListType() == LISTTYPE_SHUFFLE && isTopCard(card);
  if (!columnTop && card->getListType() != LISTTYPE_FREECELL) return false;
  // The foundation is tried first, with -1 instead of a particular pile; moveToNext runs only if
  // that fails.
  return moveToAlignment(card, -1, true) || moveToNext(card);
}

bool Freecell::onSingleTap(TCard* card) {
  if (TableauBase::onSingleTap(card) || !inPlay() || card == nullptr) return true;
  tapMove(card);
  // The tap counts as handled even if no move was found, whereas the no-wait variant reports
  // whether the card moved.
  return true;
}

bool Freecell::onSingleTapNoWait(TCard* card) {
  if (!inPlay() || card == nullptr) return false;
  // A failed no-wait tap is silent.
  muteCancelSound = true;
  const bool moved = tapMove(card);
  // Reset right after the attempt, so that later failed moves are not silenced too.
  muteCancelSound = false;
  return moved;
}

// ---- Rules ----

bool Freecell::canDropCard(TCard*) {
  // No card is turned away at this stage; whether the move is legal is decided in onDrop by the
  // pile it lands on.
  return true;
}

void Freecell::toAlignmentSetting(TCard* card) {
  card->touchable = false;
}

bool Freecell::isMoveToShuffle(TCard* card, TCard* target) {
  if (card == nullptr || target == nullptr) return false;
  return FreecellRules::fitsOn(cardValue(card), cardValue(target), playMode == 3);
}

// Neighbours inside a run obey the same rule as a card dropped on a column.
bool Freecell::isMoveToShuffleArray(TCard* upper, TCard* lower) {
  return isMoveToShuffle(upper, lower);
}

bool Freecell::canMoveCardCount(int count) {
  // The snapshot is taken anew on each call, so the answer follows the table as it stands now.
  return FreecellRules::canMoveCardCount(snapshot(), count);
}

bool Freecell::isSupportHint() {
  return true;
}

// ---- End tests ----

bool Freecell::clearCheck() {
  // In this mode the check never reports an end, whatever the table looks like.
  if (playMode == 3) return false;
  return answerEnd(FreecellRules::endState(snapshot()), false);
}

bool Freecell::isGameOver() {
  // One search serves two purposes: hintSearch selects between collecting hints and testing for a
  // dead end.
  return answerSearch(FreecellRules::searchMoves(
      snapshot(), hintSearch ? TableauRules::Search::Hints : TableauRules::Search::DeadEnd));
}
