// TableauBase: which cards a touch picks up, where a dragged run may land, and what a tap hits.
#include "Classes/rules/TableauBase.h"

#include <vector>

#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/TableauGeometry.h"

TCard* TableauBase::topFromLast(const std::vector<CardList>& piles, const std::function<bool(TCard*)>& take) {
  for (auto pile = piles.rbegin(); pile != piles.rend(); ++pile) {
    if (!pile->empty() && take(pile->back())) return pile->back();
  }
  return nullptr;
}

bool TableauBase::isHit(TCard* card, float x, float y) {
  return card->isVisible() && card->touchable && card->isOpen() && card->type >= 0 && card->contains(x, y);
}

bool TableauBase::inTapSelectSearch() const {
  return logic != nullptr && logic->mTapSelectSearch;
}

void TableauBase::noteZoomSearch() {
  if (logic != nullptr) logic->mZoomSearched = true;
}

float TableauBase::tapSelectY(const CardList& pile, int lowest, float x, float y) {
  const TCard* passed = nullptr;
  for (int i = int(pile.size()) - 1; i >= lowest && i >= 0; --i) {
    const TCard* card = pile[std::size_t(i)];
    if (card->type < 0 || !card->isVisible()) continue;
    if (card->isOpen()) {
      passed = card;
      continue;
    }
    // NOTE: a face-down card is untouchable, so its picture is asked, not TCard::contains.
    if (passed != nullptr && card->getBoundingBox().containsPoint(engine::Vec2(x, y)))
      return passed->getPositionY() + TCard::height / 2 - 1;
  }
  return y;
}

CardList TableauBase::findDragCardArray(float x, float y) {
  if (!zoomCards.empty()) {
    noteZoomSearch();
    CardList none;
    if (!canDragArray()) {
      cancelZoom(none);
      return {};
    }
    for (std::size_t i = 0; i < zoomCards.size(); ++i) {
      if (!isHit(zoomCards[i], x, y)) continue;
      CardList run(zoomCards.begin() + long(i), zoomCards.end());
      dragFromZoom = true;
      cancelZoom(run);
      return run;
    }
    return {};
  }
  for (int c = 0; c < int(shuffleLists.size()); ++c) {
    const CardList& pile = shuffleLists[std::size_t(c)];
    const int top = int(pile.size()) - 1;
    const int lowest = canDragArray() && canDragArrayShuffle(c) ? 0 : top;
    const float atY = inTapSelectSearch() ? tapSelectY(pile, lowest, x, y) : y;
    for (int i = top; i >= lowest && i >= 0; --i) {
      TCard* card = pile[std::size_t(i)];
      if (!isHit(card, x, atY) || (i != top && !canDragArrayTop(card))) continue;
      return CardList(pile.begin() + i, pile.end());
    }
  }
  if (canDragAlignment()) {
    TCard* top =
        topFromLast(alignmentLists, [x, y](TCard* c) { return c->isVisible() && c->contains(x, y); });
    if (top != nullptr) return {top};
  }
  // A game without a waste has nothing more to offer.
  if (!leftoverOpenCards.empty() && leftoverOpenCards.back()->contains(x, y))
    return {leftoverOpenCards.back()};
  return {};
}

TCard* TableauBase::findDropCard(TCard* dragged, float x, float y) {
  TCard* home = topFromLast(alignmentLists,
                            [&](TCard* c) { return c != dragged && canDropCard(c) && c->contains(x, y); });
  if (home != nullptr) return home;
  const int ch = TableauGeometry::cardHeight(TCard::mStandardWidth);
  for (int c = int(shuffleLists.size()) - 1; c >= 0; --c) {
    if (dragged != nullptr && dragged->getListType() == LISTTYPE_SHUFFLE && dragged->getListIndex() == c)
      continue;
    const CardList& pile = shuffleLists[std::size_t(c)];
    if (pile.empty()) continue;
    TCard* top = pile.back();
    if (top == dragged || !top->isVisible() || !top->touchable || !top->containsX(x)) continue;
    if (!twoRowShuffle) {
      // From half a card above the first card place down to the bottom of the board.
      if (y <= androidP2sceneP(0, float(shuffleTop)).y + float(ch)) return top;
      continue;
    }
    // Two rows: from half a card above the column's first place down to its bottom limit.
    const float upper = getShufflePoint(c, 0).y + float(ch);
    const float lower = androidP2sceneP(0, float(getShuffleBottom(c))).y + float(ch) / 2;
    if (y <= upper && y >= lower) return top;
  }
  return nullptr;
}

TCard* TableauBase::findTapCard(float x, float y) {
  for (const CardList& pile : shuffleLists) {
    if (!pile.empty() && isHit(pile.back(), x, y)) return pile.back();
  }
  // Steps whose pile is empty are skipped: a game may have no stock or waste at all.
  if (!leftoverOpenCards.empty() && leftoverOpenCards.back()->contains(x, y)) return leftoverOpenCards.back();
  if (!leftoverCards.empty() && leftoverCards.back()->contains(x, y)) return leftoverCards.back();
  if (SolitaireOptions::getInstance()->tapMode != 2 || !isEnableTapAuto()) return nullptr;
  // A touch on the face-down cards right below a face-up top card means that top card.
  for (const CardList& pile : shuffleLists) {
    if (pile.size() < 2) continue;
    TCard* top = pile.back();
    const bool topHit = top->isVisible() && top->touchable && top->isOpen() && top->type >= 0;
    if (!topHit || pile[pile.size() - 2]->isOpen()) continue;
    for (std::size_t i = 0; i + 1 < pile.size(); ++i) {
      TCard* card = pile[i];
      if (card->isOpen() || !card->isVisible() || !card->touchable || card->type < 0) continue;
      if (card->contains(x, y)) return top;
    }
  }
  return nullptr;
}
