// Layout numbers of the Klondike family.
#include "Classes/rules/KlondikeGeometry.h"

namespace {

// Computes card width and pile places from plain inputs and keeps no state. cardSize comes first,
// because place needs the card width and side layout it leads to, and alignmentPoint builds on the
// corner place finds. This helper and foundationGap serve both place and alignmentPoint, so the
// width reserved for the foundations matches the step between them.
int perRow(int decks) {
  return decks <= 2 ? 4 : 6;
}
int foundationGap(int decks) {
  return decks == 1 ? 0 : 3;
}

}  // namespace

KlondikeSize KlondikeGeometry::cardSize(const KlondikeSizeInput& in) {
  KlondikeSize out;
  const bool landscape = in.boardWidth > in.boardHeight;
  out.sideLayout = landscape && !in.disableSideLayout;
  if (landscape) {
    int k = in.decks == 1 ? 3 : in.decks == 2 ? 5 : 8;
    if (in.decks == 1 && in.cardSizeMode == 1) k = 2;
    // Thirteen columns leave no room beside them.
    if (in.decks == 3) out.sideLayout = false;
    // The divisors are 12, 14 and 17 for one, two and three decks. Card size mode 1 makes the
    // first 11: a usable width of 1200 gives 109 instead of 100.
    out.cardWidth = in.usableWidth / (k + 9);
    return out;
  }
  // Seven columns in 720 give a base of 90, widened to 96; seven such cards take 672 and still
  // fit.
  const int base = in.usableWidth / (in.columns + 1);
  if (in.decks == 1) {
    out.cardWidth = int(base * 1.07);
  } else if (in.decks == 2) {
    out.cardWidth = int(base * 1.08);
  } else {
    out.twoRows = true;
    // Thirteen columns in two rows: 13 / 2 is 6, so the width is split by 10 for a draw of one and
    // by 11 for a larger draw.
    out.cardWidth = in.usableWidth / ((in.draw > 1 ? 5 : 4) + in.columns / 2);
  }
  return out;
}

KlondikePlacement KlondikeGeometry::place(const KlondikeLayoutInput& in) {
  const int cw = in.cardWidth;
  const int ch = TableauGeometry::cardHeight(cw);
  const int m = in.sideLayout || in.decks == 2 ? 10 : 2;
  const int s = in.sideLayout ? 10 : in.largeStockSpace;
  const bool portrait = in.width < in.height;
  KlondikePlacement p;
  p.alignmentTop = in.topSpace;
  p.alignmentLeft =
      int(float(in.width) - float(perRow(in.decks) * (cw + foundationGap(in.decks))) - float(m));
  p.openFanStep = int(float(ch) * 0.5f);
  p.shuffleTop = int(float(p.alignmentTop) + float(ch) * 1.2f);
  p.stockX = s;
  if (in.rightStock) {
    p.alignmentLeft = m;
    p.stockX = in.width - cw - s;
  }
  p.stockY = in.topSpace + 8;
  if (in.decks == 1 && portrait && in.shownWaste > 1)
    p.shuffleTop = int(float(p.shuffleTop) + float(ch) * 0.4f);
  if (in.decks >= 2 && portrait) {
    // Two or three decks fill two foundation rows in portrait, so the columns start about 2.1 card
    // heights below the foundation top instead of 1.2.
    p.shuffleTop = int(float(p.shuffleTop) + float(ch) * 0.9f);
    p.stockY = int(float(p.stockY) + float(ch) * 0.3f);
  }
  if (in.decks >= 2 && !portrait && !in.rightStock)
    p.alignmentLeft = in.width - in.foundations * (cw + 2) - m;
  // Replaces the single-row start set just above, and returns before the waste can push the
  // columns down.
  if (in.sideLayout) {
    // The foundation block stands at the board's edge opposite the stock, `decks` cards wide.
    if (!in.rightStock) p.alignmentLeft = in.width - in.decks * (cw + 2) - m;
    return p;
  }
  if (in.width > in.height && in.shownWaste > 1) {
    p.shuffleTop = int(float(p.shuffleTop) + float(ch) * (in.decks == 3 ? 0.45f : 0.3f));
  }
  return p;
}

TableauLayoutPoint KlondikeGeometry::alignmentPoint(const KlondikePlacement& at,
                                                    const KlondikeLayoutInput& in, int i) {
  const int cw = in.cardWidth;
  const int ch = TableauGeometry::cardHeight(cw);
  if (in.width < in.height) {
    // With two decks, foundation 5 lands in column 1 of row 1.
    const int per = perRow(in.decks);
    return {at.alignmentLeft + (cw + foundationGap(in.decks)) * (i % per),
            at.alignmentTop + (ch + 1) * (i / per)};
  }
  if (in.sideLayout) {
    return {at.alignmentLeft + (cw + 2) * (i % in.decks), at.alignmentTop + (ch + 2) * (i / in.decks)};
  }
  return {at.alignmentLeft + i * (cw + 2), at.alignmentTop};
}
