// The numbers of the Freecell table layout: card width, the free cells, the foundations and the
// top of the columns, in layout coordinates (top-left corner of a card, y growing downward).
#pragma once

#include "Classes/rules/TableauGeometry.h"

/// What the pile places depend on.
struct FreecellLayoutInput {
  int width = 0;   ///< board width w
  int height = 0;  ///< board height h
  int cardWidth = 0;
  bool sideLayout = false;
  bool rightStock = true;  ///< the stock-place option on the right: the two blocks swap sides
  int topSpace = 0;
  int cellGap = 3;     ///< between neighbouring free cells and neighbouring foundations
  int edgeMargin = 7;  ///< the side layout's free cells from the left edge
};

/// Where the piles go; the margins are not yet added.
struct FreecellPlacement {
  TableauColumnRow row;
  int alignmentLeft = 0;
  int alignmentTop = 0;
  int freecellLeft = 0;
  int freecellTop = 0;
  int shuffleTop = 0;
  int stockX = 0;  ///< the side layout's edge column; unchanged (0) otherwise
  int openFanStep = 0;
  friend bool operator==(const FreecellPlacement&, const FreecellPlacement&) = default;
};

class FreecellGeometry {
 public:
  /// A thirteenth of the usable width in landscape, else a ninth (a card per column plus one).
  static int cardWidth(int usableWidth, bool landscape) { return usableWidth / (landscape ? 13 : 9); }
  /// Free cells and foundations in one row above the columns, flush with the column block on
  /// either side; in the side layout each stands in one column at an edge of the board.
  static FreecellPlacement place(const FreecellLayoutInput& in);
  /// The x of the side layout's free-cell column: at the left edge, or at the right edge with the
  /// stock-place option on the right.
  static int sideCellsX(int width, int cardWidth, bool rightStock, int edgeMargin);
  /// Free cell or foundation i of a block starting at (left, top): a row `gap` apart, or a column
  /// in the side layout.
  static TableauLayoutPoint blockPoint(int left, int top, int cardWidth, int gap, bool sideLayout, int i);
};
