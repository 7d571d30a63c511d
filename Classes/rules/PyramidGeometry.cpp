// Pyramid layout numbers.
// NOTE: the products with the small factors are taken in single precision and the halvings in
// double precision, because the stored pictures of the table and the replays' landing points
// depend on the exact truncated pixels.
#include "Classes/rules/PyramidGeometry.h"

#include "Classes/rules/PyramidRules.h"

namespace {

constexpr int kRows = PyramidRules::kRows;

// Overrides pyramidTop, stockX and stockY only, so the discard pile stays where place() put it. It
// shifts the pyramidTop already computed instead of starting afresh, so it has to run after
// place() has finished with that value.
void placeBottomStock(const PyramidLayoutInput& in, int ch, PyramidPlacement& p) {
  const int W = in.width, H = in.height, cw = in.cardWidth;
  if (in.under4Inch) {
    p.pyramidTop = int(float(p.pyramidTop) - 1.1f * float(ch));
    p.stockY = int(float(H) - 1.8f * float(ch));
  } else {
    p.pyramidTop = int(p.pyramidTop - ch);
    p.stockY = int(float(H) - 2.4f * float(ch));
  }
  if (in.stockLocate == 3) {
    p.stockX = W / 2 + cw / 2;
  } else {
    // With W 800 and cw 100 the stock starts at x 250 here, against 450 for option 3.
    p.stockX = int(double(W / 2) - 1.5 * double(cw));
  }
}

}  // namespace

int PyramidGeometry::cardHeight(int cardWidth) {
  return int(float(cardWidth) * 1.5f);
}

int PyramidGeometry::baseCardWidth(int usableWidth) {
  return usableWidth / (kRows + 1);
}

PyramidPlacement PyramidGeometry::place(const PyramidLayoutInput& in) {
  const int W = in.width, H = in.height, cw = in.cardWidth;
  const int ch = cardHeight(cw);
  PyramidPlacement p;
  p.cardGap = 2;
  // Seven cards have six gaps between them, hence the one gap taken off. With W 800, cw 100 and
  // gap 2 the base row is 712 wide and starts at x 44.
  p.pyramidLeft = (W - (kRows * (cw + p.cardGap) - p.cardGap)) / 2;
  p.rowStep = int(double(ch) * 0.5);
  p.pyramidTop = ch / 2 + (H - (kRows * p.rowStep + ch)) / 2;
  if (in.cardSizeMode == 1) p.pyramidTop -= p.rowStep / 2;
  p.stockY = int(float(in.topSpace) + 0.1f * float(ch));
  if (isRightStock(in.stockLocate)) {
    p.stockX = int(float(W) - 1.2f * float(cw) - 10.0f);
    p.alignmentLeft = 10;
  } else {
    p.stockX = int(0.2f * float(cw) + 10.0f);
    p.alignmentLeft = W - cw - 10;
  }
  // Copied before placeBottomStock changes stockY, so the discard pile keeps the top position even
  // when the stock moves to the bottom.
  p.alignmentTop = p.stockY;
  p.pyramidTop = int(float(p.pyramidTop) + 0.3f * float(ch));
  if (in.stockLocate == 2 || in.stockLocate == 3) placeBottomStock(in, ch, p);
  return p;
}

PyramidLayoutPoint PyramidGeometry::shufflePoint(const PyramidPlacement& at, int cardWidth, int column,
                                                 int row) {
  // The base row has inset 0; with 100-wide cards row 5 starts 50 further in and row 0 starts 300
  // further in.
  const int inset = int(double((kRows - row - 1) * cardWidth) * 0.5);
  return {at.pyramidLeft + inset + column * (cardWidth + at.cardGap), at.pyramidTop + row * at.rowStep};
}

float PyramidGeometry::twoSlotDx(float baseDx, int slot, bool rightStock) {
  // Only slot 1 is stretched: an offset of 20 becomes 50 with the stock on the right and 30 with
  // it on the left.
  if (slot != 1) return baseDx;
  return baseDx * (rightStock ? 2.5f : 1.5f);
}
