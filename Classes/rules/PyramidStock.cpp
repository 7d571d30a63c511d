// Pyramid: the stock and the two-slot waste, the end tests and hints, undo and replay hooks.
#include "Classes/rules/Pyramid.h"

#include <algorithm>

#include "Classes/foundation/Constant.h"
#include "Classes/rules/PyramidRules.h"

// Joins the live piles to the plain rule functions: a snapshot goes to PyramidRules, and the
// answer is carried out on the card lists and sprites. Stock taps run through the common stock
// code except for the two-slot draw, which is done here. The search result becomes registered
// hints and the dead-end answer. Draw, undo and replay share the display slot kept in each waste
// card, which decides what plays and where a returned card goes.
int Pyramid::getNumOpenLeftover() {
  return 1;
}

int Pyramid::countTouchableLeftoverOpen() const {
  return PyramidRules::countTouchableWaste(snapshot());
}

bool Pyramid::isBelowLeftoverOpen() {
  return PyramidRules::isBelowWaste(snapshot());
}

void Pyramid::onTapLeftover() {
  switch (PyramidRules::stockTap(snapshot())) {
    case PyramidRules::StockTap::DrawTwoSlots:
      drawTwoSlots();
      return;
    case PyramidRules::StockTap::Draw:
    case PyramidRules::StockTap::Redeal:
    case PyramidRules::StockTap::NoRedealLeft:
      // The common stock: draw, redeal, or nothing once no redeal is left.
      CardGame::onTapLeftover();
      return;
  }
}

void Pyramid::drawTwoSlots() {
  const int n = getNumOpenLeftover();
  const engine::Vec2 stock = getLeftoverPoint();
  CardList moving;
  PointList points;
  // The former top card must be handled before the draw, since back() names another card
  // afterwards. With A on the waste and Y on top of the stock, A gets slot 1 and Y slot 0, and
  // both travel in one move.
  if (!leftoverOpenCards.empty()) {
    TCard* top = leftoverOpenCards.back();
    toTopCard(top);
    setLeftoverOpenValue(top, 1);
    moving.push_back(top);
    points.push_back(stock + getPointLeftoverOpen(top, n, 1));
  }
  // Entry 0 of the stock is the base card, so a real card is there to draw only from size 2 on.
  for (int i = 0; i < n && leftoverCards.size() >= 2; ++i) {
    TCard* card = leftoverCards.back();
    leftoverCards.pop_back();
    card->setListTypeIndexRev(LISTTYPE_LEFTOVEROPEN, int(leftoverOpenCards.size()));
    leftoverOpenCards.push_back(card);
    setLeftoverOpenValue(card, i);
    card->noAutoMove = false;
    card->toOpen();
    toTopCard(card);
    card->touchable = true;
    moving.push_back(card);
    // The target starts from the card's own position, which is still its place on the stock.
    points.push_back(card->getPosition() + getPointLeftoverOpen(card, n, i));
  }
  if (moving.empty()) return;
  playSE(Constant::SE::SE_STOCK_OPEN);
  runMove(cl2nl(moving), points, 0.15f, [this] { afterLeftoverOpen(); });
  setEventLettoverOpen();
}

bool Pyramid::isGameOver() {
  const PyramidRules::SearchResult r = PyramidRules::searchMoves(
      snapshot(), hintSearch ? PyramidRules::Search::Hints : PyramidRules::Search::DeadEnd);
  // Hints are registered in the order the search reports them. A card that plays alone and a stock
  // hint have no partner and pass null.
  for (const PyramidRules::Hint& h : r.hints)
    registHint(cardOf(h.card), h.partner ? cardOf(*h.partner) : nullptr);
  return r.noMoveLeft;
}

bool Pyramid::isSupportHint() {
  return true;
}

bool Pyramid::clearCheck() {
  // Only the pyramid counts: cards left on the stock or waste do not prevent a win, and the
  // dead-end check is then skipped.
  if (pyramidCards.empty()) {
    clearGame();
    return true;
  }
  gameOverCheck();
  return false;
}

CardList* Pyramid::listOfType(int listType) {
  switch (listType) {
    case LISTTYPE_SHUFFLE:
      return &pyramidCards;
    case LISTTYPE_ALIGNMENT:
      return &alignmentCards;
    case LISTTYPE_LEFTOVER:
      return &leftoverCards;
    case LISTTYPE_LEFTOVEROPEN:
      return &leftoverOpenCards;
    default:
      return nullptr;  // list types Pyramid does not use
  }
}

void Pyramid::moveCurrent(TCard* card, int listType, int listIndex, bool touchable) {
  // The old list must be found before setListTypeIndex overwrites the type that names it.
  if (CardList* from = listOfType(card->getListType())) std::erase(*from, card);
  card->setListTypeIndex(listType, listIndex);
  if (CardList* to = listOfType(listType)) {
    std::size_t at = to->size();
    if (listType == LISTTYPE_LEFTOVEROPEN) {
      // Taken after the card has left its old list, so the index fits the list it is inserted
      // into. undoOnCopy follows the same order when it tests a saved history.
      const PyramidTable table = snapshot();
      at = std::size_t(PyramidRules::wasteInsertIndex(table.waste, card->getValue1(), table.wasteMode));
    }
    to->insert(to->begin() + long(at), card);
  }
  card->touchable = touchable;
}

CardGame::TypesLists Pyramid::createTypesLists() {
  TypesLists lists = CardGame::createTypesLists();
  lists[int(LISTTYPE_ALIGNMENT)] = {&alignmentCards};
  lists[int(LISTTYPE_SHUFFLE)] = {&pyramidCards};
  return lists;
}

engine::Vec2 Pyramid::getPointTypes(TCard* card, int listType, int listIndex, int position) {
  const engine::Vec2 p = CardGame::getPointTypes(card, listType, listIndex, position);
  if (p.x != -1 || p.y != -1) return p;
  // Column and row come from the card, not from the arguments, so the card must already carry its
  // pyramid place.
  if (listType == LISTTYPE_SHUFFLE) return getShufflePoint(card->getListIndex(), card->getValue1());
  if (listType == LISTTYPE_ALIGNMENT) return getAlignmentPoint();
  return p;
}

void Pyramid::afterAutoMoveTo(const CardList&, const CardList&, const PlayItem& item) {
  autoOpenInner();
  autoOpen();
  // NOTE: a replayed move bypasses the stock tap, so the redeal count and the waste slots that
  // the tap keeps are kept here; otherwise a replay shows redeals it no longer has and, in the
  // two-slot kind, a drawn card on top of the card it pushed aside.
  if (item.fromType == LISTTYPE_LEFTOVEROPEN && item.toType == LISTTYPE_LEFTOVER) countReplayedRedeal();
  if (item.toType == LISTTYPE_LEFTOVEROPEN) afterReplayedDraw();
}

void Pyramid::countReplayedRedeal() {
  // Covers both 0, nothing left to spend, and -1, unlimited.
  if (restLeftover <= 0) return;
  spendRedeal();
  scoreDisplay.updateRedealCount(restLeftover);
}

void Pyramid::afterReplayedDraw() {
  setEventLettoverOpen();
  if (!isTwoSlotKind() || leftoverOpenCards.size() < 2) return;
  TCard* below = leftoverOpenCards[leftoverOpenCards.size() - 2];
  // The card below the drawn one is the former top; if it already has slot 1 it needs no second
  // move.
  if (below->getValue1() == 1) return;
  setLeftoverOpenValue(below, 1);
  const engine::Vec2 point = getLeftoverPoint() + getPointLeftoverOpen(below, getNumOpenLeftover(), 1);
  runMove({below}, {point}, 0.1f, nullptr);
}
