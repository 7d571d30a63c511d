// TableauBase: the zoom view that spreads out a crowded column for reading, and the drag highlight.
#include "Classes/rules/TableauBase.h"

#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/TableauGeometry.h"
#include "engine/scene/Node.h"

// Finds the run of cards under a point and, on a long press, spreads the open cards of a tight
// column over the board. The search goes from the top card down, because upper cards cover lower
// ones, and returns the card hit with all cards on it. A filled zoomCards means the view is open:
// then the search finds nothing and a further long press is ignored. Zooming moves only the cards
// on screen, not the piles, and keeps their old positions and drawing order in lists parallel to
// zoomCards.
CardList TableauBase::findZoomCardArray(float x, float y) {
  if (!zoomCards.empty()) {
    noteZoomSearch();
    if (!canDragArray()) {
      CardList none;
      cancelZoom(none);
    }
    return {};
  }
  for (const CardList& pile : shuffleLists) {
    for (int i = int(pile.size()) - 1; i >= 0; --i) {
      if (!isHit(pile[std::size_t(i)], x, y)) continue;
      return CardList(pile.begin() + i, pile.end());
    }
  }
  return {};
}

void TableauBase::onLongPress(TCard* card) {
  if (!zoomCards.empty() || card == nullptr) return;
  const CardList* pile = column(card->getListIndex());
  if (pile == nullptr || int(pile->size()) - firstRealIndex(*pile) < 2) return;
  TCard* top = pile->back();
  TCard* second = (*pile)[pile->size() - 2];
  if (!second->isOpen()) return;
  // Only a column whose top cards overlap too much to be read opens.
  if (double(second->getPositionY()) - double(top->getPositionY()) >= 0.8 * double(openFanStep)) return;
  CardList cards;
  for (TCard* c : *pile) {
    // The type test leaves out the base entry, which is part of the pile but not a card to read.
    if (c->type >= 0 && c->isOpen()) cards.push_back(c);
  }
  toZoomMode(cards);
}

void TableauBase::toZoomMode(const CardList& cards) {
  startZoomMode();
  if (logic != nullptr) logic->cancelDrag(false);
  zoomCards = cards;
  zoomPositions.clear();
  zoomZOrders.clear();
  // Must be recorded before the cards are raised and moved below, since both change these values.
  for (TCard* c : cards) {
    zoomPositions.push_back(c->getPosition());
    zoomZOrders.push_back(c->getLocalZOrder());
  }
  const engine::Node* area = playArea();
  const float width = area != nullptr ? area->getContentSize().width : 0;
  int top = topMargin;
  if (area != nullptr && area->getContentSize().width > area->getContentSize().height &&
      SolitaireOptions::getInstance()->topSpaceMode == 1) {
    top = int(50 * MyHelpers::getScaledDensity());
  }
  const std::vector<TableauLayoutPoint> at = TableauGeometry::zoomPoints(
      int(cards.size()), TCard::mStandardWidth, leftMargin, top, int(width) - rightMargin);
  PointList points;
  // The layout counts y downward from the top, the scene upward, so each point is converted.
  for (const TableauLayoutPoint& p : at) points.push_back(androidP2sceneP(float(p.x), float(p.y)));
  CardList moving = cards;
  toTopList(moving);
  runMove(cl2nl(moving), points, 0.15f, nullptr);
}

// Returns the cards whose highlight was set. For a whole column the list is the pile itself, base
// entry included; a card outside the columns is always treated alone.
CardList TableauBase::toHighlight(TCard* card, bool on, bool wholePile) {
  if (card == nullptr) return {};
  card->toHighlight(on);
  const CardList* pile = card->getListType() == LISTTYPE_SHUFFLE ? column(card->getListIndex()) : nullptr;
  if (!wholePile || pile == nullptr) return {card};
  for (TCard* c : *pile) c->toHighlight(on);
  return *pile;
}
