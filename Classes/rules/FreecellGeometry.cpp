// Layout numbers of Freecell.
#include "Classes/rules/FreecellGeometry.h"

#include "Classes/rules/FreecellRules.h"

// Turns board size, card width and options into pile places, in layout coordinates and without
// margins. The column row is placed first, the two four-card blocks are then aligned with its
// ends, and the side layout finally overrides their x values.
FreecellPlacement FreecellGeometry::place(const FreecellLayoutInput& in) {
  const int cw = in.cardWidth;
  const int ch = TableauGeometry::cardHeight(cw);
  FreecellPlacement p;
  p.alignmentTop = in.topSpace;
  p.openFanStep = int(float(ch) * 0.5f);
  p.row = TableauGeometry::rowLocate(in.width, cw, FreecellRules::kColumns, false);
  // A block has one gap fewer than cards. With cards 40 wide, a column gap of 5 and a cell gap of
  // 3, the columns span 355 and a cell block 169, so the right-hand block starts 186 from the
  // row's left.
  const int columnBlock = FreecellRules::kColumns * (cw + p.row.gap) - p.row.gap;
  const int cellBlock = FreecellRules::kFreeCells * (cw + in.cellGap) - in.cellGap;
  p.freecellLeft = p.row.left;
  p.freecellTop = p.alignmentTop;
  p.alignmentLeft = p.row.left + columnBlock - cellBlock;
  p.shuffleTop = int(float(p.alignmentTop) + float(ch) * 1.1f);
  if (in.rightStock) {
    p.alignmentLeft = p.row.left;
    p.freecellLeft = p.row.left + columnBlock - cellBlock;
  }
  if (in.sideLayout) {
    p.stockX = sideCellsX(in.width, cw, in.rightStock, in.edgeMargin);
    p.freecellLeft = p.stockX;
    // The foundations mirror the free cells at the other edge.
    p.alignmentLeft = in.width - cw - p.freecellLeft;
  }
  return p;
}

int FreecellGeometry::sideCellsX(int width, int cardWidth, bool rightStock, int edgeMargin) {
  return rightStock ? width - cardWidth - 10 : edgeMargin;
}

TableauLayoutPoint FreecellGeometry::blockPoint(int left, int top, int cardWidth, int gap, bool sideLayout,
                                                int i) {
  // Side-layout cards stand 2 apart vertically and gap is not used.
  if (sideLayout) return {left, top + i * (TableauGeometry::cardHeight(cardWidth) + 2)};
  return {left + i * (gap + cardWidth), top};
}
