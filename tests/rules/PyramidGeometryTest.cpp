// Pyramid layout numbers for each stock position, the pyramid rows and the two-slot waste spread.
#include "Classes/rules/PyramidGeometry.h"

#include <gtest/gtest.h>

namespace {

// Builds the shared input for these tests: a 320 by 400 board with 40-wide cards, so a card is 60
// high and a row step is 30. Fields not set here, such as topSpace and cardSizeMode, stay as the
// struct's declaration leaves them, and a test that needs them sets them on the returned copy.
PyramidLayoutInput board(int stockLocate, bool under4Inch = false) {
  PyramidLayoutInput in;
  in.width = 320;
  in.height = 400;
  in.cardWidth = 40;
  in.stockLocate = stockLocate;
  in.under4Inch = under4Inch;
  return in;
}

TEST(PyramidGeometry, StockPositionsOnA320By400Board) {
  struct Row {
    int option;
    bool under4Inch;
    int stockX, stockY, discardX, discardY, pyramidTop;
  };
  // Option 0 puts the stock at 0.2 * 40 + 10 = 18, and option 1 mirrors it to 320 - 40 - 18 = 262.
  // Options 2 and 3 move the stock low on the board and lift the pyramid by one card height, from
  // 113 to 53. The under4Inch flag changes those two options but leaves option 0 as it was.
  const Row rows[] = {
      {0, false, 18, 6, 270, 6, 113},  {1, false, 262, 6, 10, 6, 113}, {2, false, 100, 256, 270, 6, 53},
      {3, false, 180, 256, 10, 6, 53}, {3, true, 180, 292, 10, 6, 47}, {2, true, 100, 292, 270, 6, 47},
      {0, true, 18, 6, 270, 6, 113},
  };
  for (const Row& r : rows) {
    const PyramidPlacement p = PyramidGeometry::place(board(r.option, r.under4Inch));
    EXPECT_EQ(p.stockX, r.stockX) << "option " << r.option;
    // stockY comes first in the vertical pair; the discard pile is checked below through the
    // alignment fields.
    EXPECT_EQ(p.stockY, r.stockY) << "option " << r.option;
    EXPECT_EQ(p.alignmentLeft, r.discardX) << "option " << r.option;
    EXPECT_EQ(p.alignmentTop, r.discardY) << "option " << r.option;
    EXPECT_EQ(p.pyramidTop, r.pyramidTop) << "option " << r.option;
    EXPECT_EQ(p.pyramidLeft, 14);
    EXPECT_EQ(p.rowStep, 30);
    EXPECT_EQ(p.cardGap, 2);
  }
}

// Fractions are dropped: a 45-wide card is 67.5 high and becomes 67. The input is reused from step
// to step, so topSpace is still 50 when cardSizeMode is set, and the last expectation of 98 covers
// both together.
TEST(PyramidGeometry, CardSizeAndTopSpace) {
  EXPECT_EQ(PyramidGeometry::cardHeight(40), 60);
  EXPECT_EQ(PyramidGeometry::cardHeight(45), 67);
  EXPECT_EQ(PyramidGeometry::baseCardWidth(320), 40);
  EXPECT_EQ(PyramidGeometry::baseCardWidth(327), 40);
  PyramidLayoutInput in = board(1);
  in.topSpace = 50;
  EXPECT_EQ(PyramidGeometry::place(in).stockY, 56);
  EXPECT_EQ(PyramidGeometry::place(in).alignmentTop, 56);
  in.cardSizeMode = 1;
  EXPECT_EQ(PyramidGeometry::place(in).pyramidTop, 113 - 15);
}

TEST(PyramidGeometry, OddCardWidthTruncates) {
  PyramidLayoutInput in = board(0);
  in.cardWidth = 45;  // ch 67, row step 33
  const PyramidPlacement p = PyramidGeometry::place(in);
  EXPECT_EQ(p.rowStep, 33);
  // The base row is 7 * 47 - 2 = 327 wide, more than the board, so the left edge is negative: -7 /
  // 2 truncates towards zero and gives -3.
  EXPECT_EQ(p.pyramidLeft, (320 - (7 * 47 - 2)) / 2);
  EXPECT_EQ(p.stockX, 19);       // 0.2 * 45 + 10
  EXPECT_EQ(p.stockY, 6);        // 0.1 * 67
  EXPECT_EQ(p.pyramidTop, 104);  // 67/2 + (400 - 298)/2 = 84, then + 20.1
  in.stockLocate = 2;
  EXPECT_EQ(PyramidGeometry::place(in).stockX, 92);  // 160 - 67.5
}

TEST(PyramidGeometry, RowsAreCentredOverTheBaseRow) {
  const PyramidPlacement p = PyramidGeometry::place(board(0));
  const int cw = 40;
  // The base row spans 7 cards and 6 gaps of 2, centred on the board.
  const PyramidLayoutPoint first = PyramidGeometry::shufflePoint(p, cw, 0, 6);
  // shufflePoint takes the column before the row, so this is column 6 of the base row.
  const PyramidLayoutPoint last = PyramidGeometry::shufflePoint(p, cw, 6, 6);
  EXPECT_EQ(first.x, p.pyramidLeft);
  EXPECT_EQ(last.x + cw - first.x, 7 * cw + 6 * 2);
  EXPECT_EQ(first.x, 320 - (last.x + cw));
  // The apex sits 3 card widths in, one row step per row above the base.
  const PyramidLayoutPoint apex = PyramidGeometry::shufflePoint(p, cw, 0, 0);
  // The indent counts card widths without the gaps: 14 + 3 * 40 = 134.
  EXPECT_EQ(apex.x, p.pyramidLeft + 3 * cw);
  EXPECT_EQ(apex.y, p.pyramidTop);
  EXPECT_EQ(first.y, p.pyramidTop + 6 * 30);
  // Each row lies half a card further in than the one below it.
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(PyramidGeometry::shufflePoint(p, cw, 0, r).x - PyramidGeometry::shufflePoint(p, cw, 0, r + 1).x,
              20);
  }
  // An odd width halves (rows × width) and truncates.
  EXPECT_EQ(PyramidGeometry::shufflePoint(p, 45, 0, 5).x, p.pyramidLeft + 22);
}

// Slot 0 keeps the given distance whatever the flag. Slot 1 stretches it by 1.5 without the flag
// (58 to 87) and by 2.5 with it (-58 to -145), and the sign is kept.
TEST(PyramidGeometry, TwoSlotSpread) {
  EXPECT_FLOAT_EQ(PyramidGeometry::twoSlotDx(58.0f, 0, false), 58.0f);
  EXPECT_FLOAT_EQ(PyramidGeometry::twoSlotDx(58.0f, 1, false), 87.0f);
  EXPECT_FLOAT_EQ(PyramidGeometry::twoSlotDx(-58.0f, 1, true), -145.0f);
  EXPECT_FLOAT_EQ(PyramidGeometry::twoSlotDx(-58.0f, 0, true), -58.0f);
}

}  // namespace
