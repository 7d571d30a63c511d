// Pyramid: card size, pile positions and laying every card out again.
#include "Classes/rules/Pyramid.h"

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/PyramidGeometry.h"
#include "engine/core/Runtime.h"

// The card size is worked out from the window less its margins; the width and height arguments are
// only passed on to startGameOrStop.
void Pyramid::setup(int width, int height) {
  const engine::Size window = engine::Runtime::instance().windowSize();
  const int usableWidth = int(window.width - float(leftMargin) - float(rightMargin));
  const int usableHeight = int(window.height - float(bottomMargin));
  const int cw =
      adjustCardSizeAspect(PyramidGeometry::baseCardWidth(usableWidth), usableWidth, usableHeight, 1.0f);
  updateCardWidth(cw);
  startGameOrStop(width, height);
}

// Assigns every position afresh without margins, so it has to come before addMargin, whose
// additions it would otherwise overwrite. The row step is kept in openFanStep, where
// getShufflePoint reads it back.
void Pyramid::updateLocateInfo(int width, int height) {
  PyramidLayoutInput in;
  in.width = width;
  in.height = height;
  in.cardWidth = TCard::mStandardWidth;
  in.stockLocate = stockLocate;
  in.cardSizeMode = SolitaireOptions::getInstance()->cardSizeMode;
  in.under4Inch = (stockLocate == 2 || stockLocate == 3) && MyHelpers::isUnder4InchDevice();
  in.topSpace = topSpace(width, height);
  const PyramidPlacement p = PyramidGeometry::place(in);
  cardGap = p.cardGap;
  pyramidLeft = p.pyramidLeft;
  openFanStep = p.rowStep;
  pyramidTop = p.pyramidTop;
  stockX = p.stockX;
  stockY = p.stockY;
  alignmentLeft = p.alignmentLeft;
  alignmentTop = p.alignmentTop;
}

// Adds to the current values, so each call needs fresh positions from updateLocateInfo; a second
// call on the same ones would shift the pyramid and the discard pile twice.
void Pyramid::addMargin() {
  CardGame::addMargin();
  pyramidLeft += leftMargin;
  alignmentLeft += leftMargin;
  pyramidTop += topMargin;
  alignmentTop += topMargin;
}

// Rebuilds a placement from the members, which by then may include the margins. Only the four
// fields that shufflePoint reads are filled in.
engine::Vec2 Pyramid::getShufflePoint(int column, int row) {
  PyramidPlacement at;
  at.cardGap = cardGap;
  at.rowStep = openFanStep;
  at.pyramidLeft = pyramidLeft;
  at.pyramidTop = pyramidTop;
  const PyramidLayoutPoint p = PyramidGeometry::shufflePoint(at, TCard::mStandardWidth, column, row);
  return androidP2sceneP(float(p.x), float(p.y));
}

engine::Vec2 Pyramid::getAlignmentPoint() {
  return androidP2sceneP(float(alignmentLeft), float(alignmentTop));
}

engine::Vec2 Pyramid::getPointLeftoverOpen(TCard* card, int n, int j) {
  int count = n;
  // Takes count by address and may change it, so it must run before the base call that uses both
  // results.
  const int slot = adjustLeftoverOpenIndex(card, &count, j);
  return CardGame::getPointLeftoverOpen(card, count, slot);
}

float Pyramid::getLeftoverOpenDx(int n, int j) {
  const float dx = CardGame::getLeftoverOpenDx(n, j);
  return isTwoSlotKind() ? PyramidGeometry::twoSlotDx(dx, j, isRightStock()) : dx;
}

// Lays the table out again from the pile lists alone, so the lists, column and row values and
// waste slots must already be right.
void Pyramid::initPointCards() {
  for (TCard* card : allCards) card->resetAtRecycle();
  for (TCard* card : specialCards) card->resetAtRecycle();
  refreshTouchable();
  for (std::size_t i = 0; i < pyramidCards.size(); ++i) {
    TCard* card = pyramidCards[i];
    card->setPosition(getShufflePoint(card->getListIndex(), card->getValue1()));
    // The list position is also the drawing order. Cards are dealt row by row, so a later row lies
    // over the row it covers.
    card->setLocalZOrder(int(i));
  }
  const engine::Vec2 stock = getLeftoverPoint();
  for (std::size_t i = 0; i < leftoverCards.size(); ++i) {
    leftoverCards[i]->setPosition(stock);
    leftoverCards[i]->setLocalZOrder(int(i));
  }
  for (std::size_t i = 0; i < leftoverOpenCards.size(); ++i) {
    TCard* card = leftoverOpenCards[i];
    // The waste point is an offset from the stock, and for a waste card value1 is its display
    // slot, not a row.
    card->setPosition(stock + getPointLeftoverOpen(card, getNumOpenLeftover(), card->getValue1()));
    card->setLocalZOrder(int(i));
  }
  const engine::Vec2 discard = getAlignmentPoint();
  for (std::size_t i = 0; i < alignmentCards.size(); ++i) {
    alignmentCards[i]->setPosition(discard);
    alignmentCards[i]->setLocalZOrder(int(i));
  }
}
