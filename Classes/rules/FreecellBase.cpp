// FreecellBase: the free cells as piles, their geometry, scoring, and the replay hooks.
#include "Classes/rules/FreecellBase.h"

#include <algorithm>

#include "Classes/foundation/Constant.h"
#include "Classes/rules/FreecellGeometry.h"
#include "Classes/rules/FreecellRules.h"
#include "engine/scene/Node.h"

// Keeps the free cells as extra piles beside those of TableauBase, each cell being one list in
// freecellCards. The pile hooks look at the card's list type: free-cell cards are handled here,
// the others go to the base. Rule questions run on a snapshot that lists the cells in the same
// order as freecellCards, so a pile number in a rule answer leads cardOf back to the real card.
// Pile points come from the left and top members, which the layout must have set before a point is
// asked for.
FreecellBase::FreecellBase(int kind) : TableauBase(kind) {
  freecellCount = FreecellRules::kFreeCells;
  freecellGap = 3;
  edgeMargin = 7;
}

FreecellBase::~FreecellBase() = default;

// Null for an index outside the list, negative ones included, so callers test the result before
// they touch the cell.
CardList* FreecellBase::freecell(int index) {
  return index >= 0 && index < int(freecellCards.size()) ? &freecellCards[std::size_t(index)] : nullptr;
}

void FreecellBase::startGame() {
  TableauBase::startGame();
  scoreDisplay.mode = 1;
  addScore(0);
}

bool FreecellBase::moveToAlignment(TCard* card, int foundationIndex, bool sound) {
  return scoredMoveToAlignment(card, foundationIndex, sound, 10);
}

// ---- Geometry ----

engine::Vec2 FreecellBase::getFreecellPoint(int cell) {
  const TableauLayoutPoint p = FreecellGeometry::blockPoint(freecellLeft, freecellTop, TCard::mStandardWidth,
                                                            freecellGap, sideLayout, cell);
  // The layout counts y downward from the top and the scene does not, so the block point has to be
  // converted before a card can be placed there.
  return androidP2sceneP(float(p.x), float(p.y));
}

engine::Vec2 FreecellBase::getAlignmentPoint(int foundationIndex) {
  const TableauLayoutPoint p = FreecellGeometry::blockPoint(
      alignmentLeft, alignmentTop, TCard::mStandardWidth, freecellGap, sideLayout, foundationIndex);
  return androidP2sceneP(float(p.x), float(p.y));
}

int FreecellBase::getShuffleBottom(int) {
  const engine::Node* area = playArea();
  // Without a play area the height counts as 0 and the result is zero or below once the bottom
  // space and margin are taken off.
  const float height = area != nullptr ? area->getContentSize().height : 0;
  return int(height - float(bottomSpaceHeight) - float(bottomMargin));
}

void FreecellBase::adjustAlignmentStockLeftRight(int width, int) {
  stockX = FreecellGeometry::sideCellsX(width, TCard::mStandardWidth, isRightStock(), edgeMargin);
  // This assigns rather than adds, so a margin already added to freecellLeft is lost; addMargin
  // has to come afterwards.
  freecellLeft = stockX;
}

int FreecellBase::countFreecell() {
  return FreecellRules::countFree(snapshot());
}

// ---- Piles ----

std::vector<int> FreecellBase::checkRemoveOtherInMoveToAlignment(TCard* card) {
  if (card->getListType() != LISTTYPE_FREECELL) return {};
  CardList* cell = freecell(card->getListIndex());
  if (cell == nullptr) return {};
  std::erase(*cell, card);
  // The answer names the cell the card left and position 0; a card from another pile gives an
  // empty list and nothing is removed.
  return {card->getListIndex(), 0};
}

void FreecellBase::takeFromPile(TCard* card) {
  if (card->getListType() != LISTTYPE_FREECELL) {
    TableauBase::takeFromPile(card);
    return;
  }
  // The pile is found through the card's own type and index, so this must run before
  // setListTypeIndex gives the card its new place.
  if (CardList* cell = freecell(card->getListIndex())) std::erase(*cell, card);
}

bool FreecellBase::putIntoPile(TCard* card, int listType, int listIndex) {
  if (listType != LISTTYPE_FREECELL) return TableauBase::putIntoPile(card, listType, listIndex);
  CardList* cell = freecell(listIndex);
  if (cell == nullptr) return false;
  cell->push_back(card);
  return true;
}

TableauTable FreecellBase::snapshot() const {
  TableauTable t = TableauBase::snapshot();
  t.freeCells.reserve(freecellCards.size());
  for (const CardList& cell : freecellCards) t.freeCells.push_back(pileOf(cell));
  return t;
}

TCard* FreecellBase::cardOf(const TableauRef& ref) const {
  if (ref.kind != TableauPileKind::FreeCell) return TableauBase::cardOf(ref);
  if (ref.pile < 0 || ref.pile >= int(freecellCards.size())) return nullptr;
  return entryOf(freecellCards[std::size_t(ref.pile)], ref.position);
}

// ---- Replay hooks ----

CardGame::TypesLists FreecellBase::createTypesLists() {
  TypesLists lists = TableauBase::createTypesLists();
  // The lists hold addresses of the cells, so freecellCards must not be resized while they are in
  // use.
  for (CardList& cell : freecellCards) lists[int{LISTTYPE_FREECELL}].push_back(&cell);
  return lists;
}

engine::Vec2 FreecellBase::getPointTypes(TCard* card, int listType, int listIndex, int position) {
  const engine::Vec2 p = TableauBase::getPointTypes(card, listType, listIndex, position);
  // The point (-1, -1) from the base means that it has no place for this pile; only then is the
  // free-cell point used.
  if (listType == LISTTYPE_FREECELL && p.x == -1 && p.y == -1) return getFreecellPoint(listIndex);
  return p;
}

void FreecellBase::preAutoMoveTo(CardList& cards, const PlayItem& item) {
  if (item.toType == LISTTYPE_FREECELL) {
    playSE(Constant::SE::SE_PUT_S);
    return;
  }
  CardGame::preAutoMoveTo(cards, item);
}
