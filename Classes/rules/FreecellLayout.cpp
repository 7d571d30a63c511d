// Freecell: the card width for the board and the places of the free cells, the foundations and the
// top of the columns.
#include "Classes/rules/Freecell.h"

#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/FreecellGeometry.h"

// Fits the Freecell table to the board. setup fixes the side layout, the gaps and the card width
// before it starts the game, because updateLocateInfo reads them to compute the pile places.
// addMargin then shifts those places.
void Freecell::setup(int width, int height) {
  const int usableWidth = int(float(width) - float(leftMargin) - float(rightMargin));
  const int usableHeight = int(float(height) - float(bottomMargin));
  sideLayout = width > height && !SolitaireOptions::getInstance()->disableSideLayout;
  edgeMargin = 7;
  freecellGap = 3;
  // A usable width of 960 gives 73 in landscape and 106 otherwise, before adjustCardSizeAspect has
  // its say.
  const int cw = FreecellGeometry::cardWidth(usableWidth, width > height);
  updateCardWidth(adjustCardSizeAspect(cw, usableWidth, usableHeight, 1.0f));
  startGameOrStop(width, height);
}

void Freecell::updateLocateInfo(int width, int height) {
  FreecellLayoutInput in;
  in.width = width;
  in.height = height;
  in.cardWidth = TCard::mStandardWidth;
  in.sideLayout = sideLayout;
  in.rightStock = isRightStock();
  in.topSpace = topSpace(width, height);
  in.cellGap = freecellGap;
  in.edgeMargin = edgeMargin;
  const FreecellPlacement p = FreecellGeometry::place(in);
  alignmentTop = p.alignmentTop;
  openFanStep = p.openFanStep;
  calcRowLocate(width);
  freecellLeft = p.freecellLeft;
  freecellTop = p.freecellTop;
  alignmentLeft = p.alignmentLeft;
  shuffleTop = p.shuffleTop;
  // Sets stockX, which is not copied from the placement above.
  if (sideLayout) adjustAlignmentStockLeftRight(width, height);
  bottomStockLocate = false;
}

void Freecell::addMargin() {
  CardGame::addMargin();
  // The margins are added to the current values, so each call needs fresh ones from
  // updateLocateInfo; a second call in a row would shift the cells twice.
  freecellLeft += leftMargin;
  freecellTop += topMargin;
}
