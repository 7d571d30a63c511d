// FreecellBase: a run onto a column in one animation (the free places only bound its length), a
// card into a free cell, and tap-to-move.
#include "Classes/rules/FreecellBase.h"

#include <algorithm>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/FreecellRules.h"

// Carries out moves onto a column or into a free cell by changing the pile lists at once and
// letting the animation follow. FreecellRules decides on a snapshot which part of a run moves; the
// cards are then taken from their old piles, given their new type and index, and appended to the
// target. Tap-to-move tries the columns through the same column move and falls back on a free
// cell. Every refusal comes before the first change to a list, so a failed move leaves the table
// as it was.
bool FreecellBase::moveToShuffle(CardList& cards, TCard* target) {
  return moveToShuffle(cards, target, true);
}

bool FreecellBase::moveToShuffle(CardList& cards, TCard* target, bool allowPart) {
  if (cards.empty() || target == nullptr || target->getListType() != LISTTYPE_SHUFFLE) return false;
  const int to = target->getListIndex();
  CardList* dst = column(to);
  // The target must be the last entry of its column. For a column without cards that entry is the
  // placeholder at its bottom, so a wholly empty list takes nothing.
  if (dst == nullptr || dst->empty() || dst->back() != target) return false;
  const std::optional<int> split = FreecellRules::movingFrom(snapshot(), pileOf(cards), to, allowPart);
  if (!split) return false;
  // The cards below the split go back to their places in their column.
  CardList animated;
  PointList points;
  for (int i = 0; i < *split; ++i) {
    TCard* stay = cards[std::size_t(i)];
    const CardList* own = column(stay->getListIndex());
    const int index = own != nullptr ? int(std::find(own->begin(), own->end(), stay) - own->begin()) : 1;
    animated.push_back(stay);
    // The list index also counts the placeholder, so the fan position is one less: list index 3
    // gives position 2.
    points.push_back(getShufflePoint(stay->getListIndex(), std::max(index - 1, 0)));
  }
  // The caller's own list is shortened, which tells it what really moved; the cards that stay are
  // already in animated.
  cards.erase(cards.begin(), cards.begin() + *split);
  toTopList(cards);
  TCard* bottom = cards.front();
  const int fromType = bottom->getListType();
  const int from = fromType == LISTTYPE_SHUFFLE ? bottom->getListIndex() : -1;
  for (TCard* c : cards) takeFromPile(c);
  // The card left on top of the source column can be touched from now on.
  if (CardList* src = column(from); src != nullptr && !src->empty()) src->back()->touchable = true;
  engine::Vec2 at = target->getPosition();
  // On a real card the run starts one fan step lower, on a placeholder at its very place. With a
  // step of 60 and a target card at y 500 the cards land at 440, 380 and so on. The test must come
  // before the loop, which makes dst longer.
  if (int(dst->size()) > firstRealIndex(*dst)) at.y -= float(openFanStep);
  for (TCard* c : cards) {
    c->setListTypeIndex(LISTTYPE_SHUFFLE, to);
    dst->push_back(c);
    animated.push_back(c);
    points.push_back(at);
    at.y -= float(openFanStep);
  }
  runMove(cl2nl(animated), points, 0.15f, [this, from, to] {
    reorderZList(shuffleLists[std::size_t(to)]);
    adjustRow(from, to);
    afterMoveCard();
  });
  return true;
}

bool FreecellBase::moveToFreecell(TCard* card, int cell) {
  if (card == nullptr) return false;
  if (cell < 0) {
    const auto empty = std::find_if(freecellCards.begin(), freecellCards.end(), holdsNoCard);
    if (empty == freecellCards.end()) return false;
    cell = int(empty - freecellCards.begin());
  }
  CardList* dst = freecell(cell);
  // A cell named by the caller is checked as well as one found by the search, because a cell holds
  // a single card.
  if (dst == nullptr || !holdsNoCard(*dst)) return false;
  const int from = card->getListType() == LISTTYPE_SHUFFLE ? card->getListIndex() : -1;
  takeFromPile(card);
  card->setListTypeIndex(LISTTYPE_FREECELL, cell);
  dst->push_back(card);
  toTopCard(card);
  runMove(cl2nl({card}), {getFreecellPoint(cell)}, 0.15f, [this, card, cell, from] {
    card->setLocalZOrder(int(freecellCards[std::size_t(cell)].size()) - 1);
    if (from >= 0) adjustRow(from, true);
  });
  afterMoveCard();
  return true;
}

bool FreecellBase::moveToNext(TCard* card) {
  if (card == nullptr) return false;
  if (SolitaireOptions::getInstance()->tapMode != 2) {
    playSE(Constant::SE::SE_CANCEL);
    return false;
  }
  // The list index of a free-cell card is a cell number, not a column, so -1 is passed as the
  // starting column.
  if (card->getListType() == LISTTYPE_FREECELL) return TableauBase::moveToNext(card, -1);
  return TableauBase::moveToNext(card);
}

bool FreecellBase::moveToNext(CardList& cards, int fromColumn, bool toEmpty) {
  if (cards.empty()) return false;
  TCard* first = cards.front();
  const bool inColumn = cards.size() == 1 && first->getListType() == LISTTYPE_SHUFFLE;
  const CardList* own = inColumn ? column(first->getListIndex()) : nullptr;
  // The only card of its column gains nothing from an empty one.
  const bool alone = own != nullptr && own->size() == 2 && own->back() == first;
  for (const int c : columnsAfter(fromColumn)) {
    const CardList& pile = shuffleLists[std::size_t(c)];
    if (pile.empty() || (holdsNoCard(pile) && !(toEmpty && !alone))) continue;
    // Part moves are off here: a column either takes the whole run or the next one is tried.
    if (moveToShuffle(cards, pile.back(), false)) return true;
  }
  // Last resort for a single column card: it goes to a free cell when freecellTapAuto is off, or
  // when it is alone in its column.
  if (inColumn && toEmpty && (!SolitaireOptions::getInstance()->freecellTapAuto || alone))
    return moveToFreecell(first, -1);
  return false;
}
