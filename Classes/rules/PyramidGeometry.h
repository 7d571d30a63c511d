// The numbers of the Pyramid table layout: card size, pyramid, stock, discard pile and the
// kind-116 waste spread, in layout coordinates (top-left corner of a card, y growing downward).
#pragma once

/// What the layout depends on.
struct PyramidLayoutInput {
  int width = 0;            ///< board width W
  int height = 0;           ///< board height H
  int cardWidth = 0;        ///< cw
  int stockLocate = 3;      ///< 0 top left, 1 top right, 2 bottom left of centre, 3 bottom right of centre
  int cardSizeMode = 0;     ///< 1 lifts the pyramid by half a row step
  bool under4Inch = false;  ///< small device: the bottom stock sits a little lower
  int topSpace = 0;         ///< space kept above the table (landscape with the top-space option)
};

/// Where the piles go; the margins are not yet added.
struct PyramidPlacement {
  int cardGap = 2;
  int rowStep = 0;
  int pyramidLeft = 0;
  int pyramidTop = 0;
  int alignmentLeft = 0;
  int alignmentTop = 0;
  int stockX = 0;
  int stockY = 0;
  friend bool operator==(const PyramidPlacement&, const PyramidPlacement&) = default;
};

/// A layout point (top-left corner of a card).
struct PyramidLayoutPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PyramidLayoutPoint&, const PyramidLayoutPoint&) = default;
};

class PyramidGeometry {
 public:
  /// Card height from card width, truncated.
  static int cardHeight(int cardWidth);
  /// One eighth of the usable width: room for the 7 base cards and their gaps.
  static int baseCardWidth(int usableWidth);
  /// Whether the stock sits on the right (options 1 and 3).
  static bool isRightStock(int stockLocate) { return stockLocate == 1 || stockLocate == 3; }
  /// The pile positions for a board.
  static PyramidPlacement place(const PyramidLayoutInput& in);
  /// Top-left corner of the pyramid card at (column, row): rows centred over each other, half a
  /// card further in per row up, overlapping by half a card height.
  static PyramidLayoutPoint shufflePoint(const PyramidPlacement& at, int cardWidth, int column, int row);
  /// The waste x offset of a display slot: in the two-slot kind the slot-1 card lies clearly
  /// beside the slot-0 card, away from the stock.
  static float twoSlotDx(float baseDx, int slot, bool rightStock);
};
