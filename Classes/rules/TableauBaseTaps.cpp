// TableauBase: taps, tap-to-move (a tapped card or run finds a column by itself), the run tests,
// and how an undo record puts a card back into a pile.
#include "Classes/rules/TableauBase.h"

#include <algorithm>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/SolitaireOptions.h"

namespace {

// Both the player's setting and the game itself must allow tap-to-move.
bool tapMovesOn(CardGame& game) {
  return SolitaireOptions::getInstance()->tapMode == 2 && game.isEnableTapAuto();
}

// Returns -1 for a card outside the columns, which columnsAfter takes as "start at column 0 and
// skip none".
int sourceColumn(const TCard* card) {
  return card->getListType() == CardGame::LISTTYPE_SHUFFLE ? card->getListIndex() : -1;
}

}  // namespace

bool TableauBase::onSingleTap(TCard*) {
  if (!inPlay()) return true;
  CardList none;
  return cancelZoom(none);
}

// Tries the foundations first, but only for a single card, then the columns. A foundation move
// plays its own sound, so that path returns without another.
bool TableauBase::onSingleTapInCard(CardList& cards) {
  if (cards.empty()) return false;
  if (!tapMovesOn(*this)) {
    playSE(Constant::SE::SE_CANCEL);
    return false;
  }
  if (cards.size() == 1 && moveToAlignment(cards[0], -1, true)) return true;
  const int source = sourceColumn(cards[0]);
  // The first pass leaves out empty columns, so one is used only when no other column takes the
  // cards.
  if (moveToNext(cards, source, false) || moveToNext(cards, source, true)) {
    playSE(Constant::SE::SE_PUT_S);
    return true;
  }
  playSE(Constant::SE::SE_CANCEL);
  cards[0]->dontMoveAnime();
  return false;
}

// The entry that checks the setting; the overload with a source column moves without asking for
// it.
bool TableauBase::moveToNext(TCard* card) {
  if (card == nullptr) return false;
  if (!tapMovesOn(*this)) {
    playSE(Constant::SE::SE_CANCEL);
    return false;
  }
  return moveToNext(card, sourceColumn(card));
}

bool TableauBase::moveToNext(TCard* card, int source) {
  CardList run{card};
  if (moveToNext(run, source, false) || moveToNext(run, source, true)) {
    playSE(Constant::SE::SE_PUT_S);
    return true;
  }
  // The flag silences the refusal as a whole, both the sound and the shake of the card.
  if (!muteCancelSound) {
    playSE(Constant::SE::SE_CANCEL);
    card->dontMoveAnime();
  }
  return false;
}

// With suit priority on, a column whose top card has the same suit wins over a nearer one of
// another suit. That search is skipped in the pass that allows empty columns.
bool TableauBase::moveToNext(CardList& cards, int source, bool toEmpty) {
  if (!toEmpty && isSameSuitPriorityOnOneTap() && moveToNext(cards, source, false, true)) return true;
  return moveToNext(cards, source, toEmpty, false);
}

// With 7 columns and source 5 the order is 6, 0, 1, 2, 3, 4; with source -1 it is 0 to 6. The
// source is never in the list.
std::vector<int> TableauBase::columnsAfter(int source) const {
  const int n = int(shuffleLists.size());
  const int start = source < 0 ? 0 : source + 1;
  std::vector<int> order;
  for (int k = 0; k < n; ++k) {
    const int c = (start + k) % n;
    if (c != source) order.push_back(c);
  }
  return order;
}

bool TableauBase::moveToNext(CardList& cards, int source, bool toEmpty, bool sameSuit) {
  if (cards.empty()) return false;
  // Cyclically from the column after the source: the order is the tie-break.
  for (const int c : columnsAfter(source)) {
    const CardList& pile = shuffleLists[std::size_t(c)];
    const bool empty = holdsNoCard(pile);
    // A column without even a base entry has no target to drop on. When toEmpty is true, columns
    // with cards are tried again along with the empty ones.
    if (pile.empty() || (empty && !toEmpty)) continue;
    TCard* target = pile.back();
    // The suit is compared with the first card of the run, the one that will lie on the target.
    if (sameSuit && (empty || target->type != cards[0]->type)) continue;
    // moveToShuffle applies the game's rules itself, so the first column that accepts ends the
    // search.
    if (moveToShuffle(cards, target)) return true;
  }
  return false;
}

// ---- Run tests ----

bool TableauBase::isTopCard(TCard* card) const {
  if (card == nullptr) return false;
  switch (card->getListType()) {
    case LISTTYPE_SHUFFLE: {
      const int c = card->getListIndex();
      return c >= 0 && c < int(shuffleLists.size()) && !shuffleLists[std::size_t(c)].empty() &&
             shuffleLists[std::size_t(c)].back() == card;
    }
    case LISTTYPE_LEFTOVEROPEN:
      return !leftoverOpenCards.empty() && leftoverOpenCards.back() == card;
    case LISTTYPE_FREECELL:
      // A free cell holds one card: its card is always on top.
      return true;
    default:
      // Cards in the stock or on a foundation do not count as top cards here.
      return false;
  }
}

// Walks down from the top card and needs every neighbouring pair to pass isMoveToShuffleArray
// until the card is reached. For base, 8, 7, 6 and the 8, it tests 6 on 7, then 7 on 8, and
// returns true. Under the default rule only the top card passes.
bool TableauBase::canDragShuffleCardSpider(TCard* card) {
  const CardList* pile = column(card->getListIndex());
  if (pile == nullptr || int(pile->size()) <= firstRealIndex(*pile)) return false;
  if (pile->back() == card) return true;
  // Stopping at i > 1 keeps the entry at index 0, the place of the base, out of the comparison.
  for (std::size_t i = pile->size() - 1; i > 1; --i) {
    if (!isMoveToShuffleArray((*pile)[i], (*pile)[i - 1])) return false;
    if ((*pile)[i - 1] == card) return true;
  }
  return false;
}

// ---- Undo placement ----

void TableauBase::takeFromPile(TCard* card) {
  // The pile is found from the list type and index stored in the card, so this must run before
  // they are overwritten.
  const int index = card->getListIndex();
  switch (card->getListType()) {
    case LISTTYPE_SHUFFLE:
      if (CardList* pile = column(index)) std::erase(*pile, card);
      return;
    case LISTTYPE_ALIGNMENT:
      if (CardList* pile = foundation(index)) std::erase(*pile, card);
      return;
    case LISTTYPE_LEFTOVER:
      std::erase(leftoverCards, card);
      return;
    case LISTTYPE_LEFTOVEROPEN:
      std::erase(leftoverOpenCards, card);
      return;
    default:
      // Another pile kind is the variant's.
      return;
  }
}

// Returns false when the pile does not exist or is of a kind the variant handles; the card is then
// in none of the piles handled here.
bool TableauBase::putIntoPile(TCard* card, int listType, int listIndex) {
  switch (listType) {
    case LISTTYPE_SHUFFLE:
    case LISTTYPE_ALIGNMENT: {
      CardList* pile = listType == LISTTYPE_SHUFFLE ? column(listIndex) : foundation(listIndex);
      if (pile == nullptr) return false;
      pile->push_back(card);
      return true;
    }
    case LISTTYPE_LEFTOVER:
      leftoverCards.push_back(card);
      return true;
    case LISTTYPE_LEFTOVEROPEN: {
      // The waste position is kept: transparent cards hold the places below it until the whole
      // undo unit has been applied.
      while (int(leftoverOpenCards.size()) < listIndex) {
        TCard* filler = TCard::create(0, -1);
        if (filler == nullptr) break;
        leftoverOpenCards.push_back(filler);
      }
      // Clamped at both ends: a negative index means the bottom, and if a filler could not be
      // created the card goes on the end.
      const std::size_t at = std::min(std::size_t(std::max(listIndex, 0)), leftoverOpenCards.size());
      leftoverOpenCards.insert(leftoverOpenCards.begin() + long(at), card);
      // Overrides the value that moveCurrent has just set from its argument.
      card->touchable = true;
      return true;
    }
    default:
      return false;
  }
}

// The order matters: the old type is noted and the card leaves its old pile while it still carries
// that pile's type and index. Only then does it get the new ones.
void TableauBase::moveCurrent(TCard* card, int listType, int listIndex, bool touchable) {
  const int oldType = card->getListType();
  takeFromPile(card);
  card->setListTypeIndex(listType, listIndex);
  card->touchable = touchable;
  if (!putIntoPile(card, listType, listIndex)) return;
  if (listType == LISTTYPE_SHUFFLE || listType == LISTTYPE_LEFTOVEROPEN) {
    adjustAutoMoveAtMoveToShuffle(oldType, listIndex, card);
  }
}

void TableauBase::adjustAutoMoveAtMoveToShuffle(int oldListType, int pile, TCard* card) {
  if (oldListType != LISTTYPE_ALIGNMENT) return;
  // Taken back from a foundation: it must not go straight up again, while the card it now covers
  // is free to.
  card->noAutoMove = true;
  if (card->getListType() == LISTTYPE_SHUFFLE) {
    const CardList* cards = column(pile);
    // Three entries are the base, the covered card and this one. With two, the entry below is the
    // base and has no mark to lift.
    if (cards != nullptr && cards->size() >= 3) (*cards)[cards->size() - 2]->noAutoMove = false;
    return;
  }
  // The waste has no base entry, so two cards are enough.
  if (leftoverOpenCards.size() >= 2) leftoverOpenCards[leftoverOpenCards.size() - 2]->noAutoMove = false;
}
