// The column games' layout numbers: the centred row of columns and its gap, the squeeze of a long
// column and its spreading back, the zoom view's snake, and the Klondike and Freecell pile places
// for portrait, landscape and side layouts.
#include "Classes/rules/TableauGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/rules/FreecellGeometry.h"
#include "Classes/rules/KlondikeGeometry.h"

namespace {

TEST(TableauGeometry, TheRowOfColumnsIsCentredWithAGapOfAtMostAThirdOfACard) {
  struct Row {
    int width, cardWidth, columns;
    bool twoRows;
    TableauColumnRow expected;
  };
  const Row rows[] = {
      {1000, 40, 7, false, {12, 324}},  // wide: the gap stops at 0.3 card widths
      {320, 40, 7, false, {5, 5}},
      {250, 40, 7, false, {-3, -6}},  // narrow: the columns overlap
      {320, 24, 13, true, {7, 55}},   // two rows: the larger half sets the width
  };
  for (const Row& r : rows) {
    const TableauColumnRow got = TableauGeometry::rowLocate(r.width, r.cardWidth, r.columns, r.twoRows);
    EXPECT_EQ(got, r.expected) << r.width << " wide, " << r.columns << " columns";
    const int n = TableauGeometry::columnsPerRow(r.columns, r.twoRows);
    const int right = r.width - got.left - n * r.cardWidth - (n - 1) * got.gap;
    if (got.gap >= 0) {
      EXPECT_LE(std::abs(right - got.left), 1) << "centred in " << r.width;
    }
  }
  EXPECT_EQ(TableauGeometry::columnsPerRow(13, true), 7);
}

TableauFan fan(std::vector<float> y, std::vector<bool> open, int bottom, bool compact = false) {
  TableauFan f;
  f.y = std::move(y);
  f.open = std::move(open);
  f.bottom = bottom;
  f.cardWidth = 40;
  f.cardHeight = 60;
  f.openStep = compact ? 24 : 30;
  f.closedStep = compact ? 10 : 30;
  f.compact = compact;
  return f;
}

std::vector<float> steps(int count, float from, float step) {
  std::vector<float> out;
  for (int i = 0; i < count; ++i) out.push_back(from + step * float(i));
  return out;
}

TEST(TableauGeometry, ALongColumnIsSqueezedAboveTheBottomAndSpreadsBackLater) {
  // A base card and one real card: never re-laid.
  EXPECT_FALSE(TableauGeometry::relay(fan({100}, {true}, 120)));
  // Two cards that fit at full step stay; compact gaps re-lay on every call.
  EXPECT_FALSE(TableauGeometry::relay(fan({100, 130}, {true, true}, 400)));
  EXPECT_EQ(TableauGeometry::relay(fan({100, 110, 134}, {false, true, true}, 400, true)),
            (std::vector<float>{100, 110, 134}));

  // Twenty face-up cards from y 100 with the bottom at 400: squeezed so the top card ends above it.
  const auto squeezed = TableauGeometry::relay(fan(steps(20, 100, 30), std::vector<bool>(20, true), 400));
  ASSERT_TRUE(squeezed);
  EXPECT_EQ(squeezed->front(), 100);
  EXPECT_EQ(*squeezed, steps(20, 100, 12));
  EXPECT_LE(squeezed->back() + 60, 400);

  // Ten face-down cards under ten face-up ones: the face-down cards keep at least a twentieth of
  // a card height between them, the face-up run takes what is left.
  std::vector<bool> open(10, false);
  open.insert(open.end(), 10, true);
  for (int bottom : {300, 250}) {
    const auto laid = TableauGeometry::relay(fan(steps(20, 100, 30), open, bottom));
    ASSERT_TRUE(laid) << bottom;
    for (int i = 1; i <= 10; ++i) EXPECT_EQ((*laid)[i] - (*laid)[i - 1], 3) << bottom << " card " << i;
    EXPECT_EQ((*laid)[11] - (*laid)[10], bottom == 300 ? 12 : 6) << bottom;
    EXPECT_LE(laid->back() + 60, float(bottom));
  }

  // Cards taken off again: the column spreads back to the full open step.
  EXPECT_EQ(TableauGeometry::relay(fan(steps(3, 100, 12), {true, true, true}, 400)), steps(3, 100, 30));
}

TEST(TableauGeometry, TheZoomViewSnakesDownTheBoard) {
  const std::vector<TableauLayoutPoint> at = TableauGeometry::zoomPoints(12, 40, 0, 0, 200);
  const std::vector<int> xs = {0, 36, 72, 108, 144, 144, 108, 72, 36, 0, 36, 72};
  ASSERT_EQ(at.size(), xs.size());
  for (std::size_t i = 0; i < at.size(); ++i) {
    EXPECT_EQ(at[i].x, xs[i]) << "card " << i;
    if (i > 0) {
      EXPECT_GE(at[i].y, at[i - 1].y) << "card " << i;
    }
  }
  // A turn drops a row of 0.7 card heights, plus the 0.015 card heights every card drops.
  EXPECT_EQ(at[5].y - at[4].y, 43);
  EXPECT_LE(at[4].y, 4);
}

TEST(KlondikeGeometry, CardWidthByBoardAndDecks) {
  struct Row {
    std::string name;
    int w, h, decks, columns, draw, sizeMode;
    bool disableSide;
    KlondikeSize expected;
  };
  const std::vector<Row> rows = {
      {"one deck portrait", 320, 400, 1, 7, 1, 0, false, {42, false, false}},
      {"two decks portrait", 320, 400, 2, 9, 1, 0, false, {34, false, false}},
      {"three decks portrait, draw one", 320, 400, 3, 13, 1, 0, false, {32, false, true}},
      {"three decks portrait, draw three", 320, 400, 3, 13, 3, 0, false, {29, false, true}},
      {"one deck landscape", 480, 300, 1, 7, 1, 0, false, {40, true, false}},
      {"one deck landscape, large cards", 480, 300, 1, 7, 1, 1, false, {43, true, false}},
      {"one deck landscape, no side layout", 480, 300, 1, 7, 1, 0, true, {40, false, false}},
      {"two decks landscape", 480, 300, 2, 9, 1, 0, false, {34, true, false}},
      {"three decks landscape never sits beside", 480, 300, 3, 13, 1, 0, false, {28, false, false}},
  };
  for (const Row& r : rows) {
    KlondikeSizeInput in;
    in.boardWidth = r.w;
    in.boardHeight = r.h;
    in.usableWidth = r.w;
    in.decks = r.decks;
    in.columns = r.columns;
    in.draw = r.draw;
    in.cardSizeMode = r.sizeMode;
    in.disableSideLayout = r.disableSide;
    EXPECT_EQ(KlondikeGeometry::cardSize(in), r.expected) << r.name;
  }
}

KlondikeLayoutInput klondikeBoard(int w, int h, int cw, int decks, bool side, bool rightStock,
                                  int shown = 1) {
  KlondikeLayoutInput in;
  in.width = w;
  in.height = h;
  in.cardWidth = cw;
  in.decks = decks;
  in.foundations = 4 * decks;
  in.sideLayout = side;
  in.rightStock = rightStock;
  in.shownWaste = shown;
  in.largeStockSpace = 13;
  return in;
}

TEST(KlondikeGeometry, PilePlaces) {
  // One deck, portrait, stock on the right (the default): foundations from x 2, the stock at w - cw - 13.
  const KlondikeLayoutInput one = klondikeBoard(320, 400, 40, 1, false, true);
  const KlondikePlacement p = KlondikeGeometry::place(one);
  EXPECT_EQ(p.alignmentLeft, 2);
  EXPECT_EQ(p.stockX, 320 - 40 - 13);
  EXPECT_EQ(p.stockY, 8);
  EXPECT_EQ(p.shuffleTop, 72);
  EXPECT_EQ(p.openFanStep, 30);
  EXPECT_EQ(KlondikeGeometry::alignmentPoint(p, one, 3), (TableauLayoutPoint{2 + 3 * 40, 0}));
  // Stock on the left: the foundations at the right edge; three cards shown push the columns down.
  const KlondikeLayoutInput left = klondikeBoard(320, 400, 40, 1, false, false, 3);
  EXPECT_EQ(KlondikeGeometry::place(left).alignmentLeft, 320 - 160 - 2);
  EXPECT_EQ(KlondikeGeometry::place(left).stockX, 13);
  EXPECT_EQ(KlondikeGeometry::place(left).shuffleTop, 72 + 24);

  // Two decks, portrait: rows of 4 with a 3-pixel gap and 1 pixel between rows; the columns begin
  // about 2.1 card heights below the foundations' top.
  const KlondikeLayoutInput two = klondikeBoard(320, 400, 30, 2, false, true);
  const KlondikePlacement q = KlondikeGeometry::place(two);
  EXPECT_EQ(KlondikeGeometry::alignmentPoint(q, two, 1).x - KlondikeGeometry::alignmentPoint(q, two, 0).x,
            33);
  EXPECT_EQ(KlondikeGeometry::alignmentPoint(q, two, 4), (TableauLayoutPoint{10, 46}));
  EXPECT_EQ(q.shuffleTop, 94);
  EXPECT_EQ(q.stockY, 21);

  // Landscape without the side layout: one row; with it, the foundations in one column at the
  // edge opposite the stock.
  const KlondikeLayoutInput flat = klondikeBoard(480, 300, 26, 1, false, true);
  EXPECT_EQ(KlondikeGeometry::alignmentPoint(KlondikeGeometry::place(flat), flat, 2),
            (TableauLayoutPoint{2 + 56, 0}));
  const KlondikeLayoutInput side = klondikeBoard(480, 300, 26, 1, true, false);
  const KlondikePlacement s = KlondikeGeometry::place(side);
  EXPECT_EQ(s.alignmentLeft, 480 - 28 - 10);
  EXPECT_EQ(s.stockX, 10);
  EXPECT_EQ(KlondikeGeometry::alignmentPoint(s, side, 2), (TableauLayoutPoint{480 - 28 - 10, 2 * 41}));
  const KlondikeLayoutInput sideRight = klondikeBoard(480, 300, 26, 1, true, true);
  EXPECT_EQ(KlondikeGeometry::place(sideRight).alignmentLeft, 10);
  EXPECT_EQ(KlondikeGeometry::place(sideRight).stockX, 480 - 26 - 10);
}

TEST(FreecellGeometry, CellsAndFoundationsFlushWithTheColumns) {
  FreecellLayoutInput in;
  in.width = 320;
  in.height = 400;
  in.cardWidth = FreecellGeometry::cardWidth(320, false);
  ASSERT_EQ(in.cardWidth, 35);
  in.rightStock = false;
  const FreecellPlacement p = FreecellGeometry::place(in);
  EXPECT_EQ(p.row, (TableauColumnRow{4, 6}));
  EXPECT_EQ(p.freecellLeft, 6);
  EXPECT_EQ(p.alignmentLeft, 6 + 308 - 149);
  EXPECT_EQ(p.shuffleTop, 57);
  EXPECT_EQ(FreecellGeometry::blockPoint(p.alignmentLeft, 0, 35, 3, false, 3),
            (TableauLayoutPoint{165 + 114, 0}));
  // The stock option on the right swaps the blocks.
  in.rightStock = true;
  EXPECT_EQ(FreecellGeometry::place(in).freecellLeft, 165);
  EXPECT_EQ(FreecellGeometry::place(in).alignmentLeft, 6);
  // Side layout: the free cells in one column at an edge, the foundations at the other.
  in.width = 480;
  in.height = 300;
  in.cardWidth = FreecellGeometry::cardWidth(480, true);
  in.sideLayout = true;
  in.rightStock = false;
  const FreecellPlacement side = FreecellGeometry::place(in);
  EXPECT_EQ(side.freecellLeft, 7);
  EXPECT_EQ(side.alignmentLeft, 480 - in.cardWidth - 7);
  EXPECT_EQ(FreecellGeometry::blockPoint(7, 0, in.cardWidth, 3, true, 2), (TableauLayoutPoint{7, 2 * 56}));
  in.rightStock = true;
  EXPECT_EQ(FreecellGeometry::place(in).freecellLeft, 480 - in.cardWidth - 10);
}

}  // namespace
