// The numbers of the column games' table layout: the row of columns, the squeeze of a column that
// grows too long, the card width of the side layout, and the Klondike and Freecell pile places.
// Layout coordinates: origin at the top left of the board, y growing downward, a card's point its
// top-left corner.
#pragma once

#include <optional>
#include <vector>

/// A layout point (top-left corner of a card).
struct TableauLayoutPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TableauLayoutPoint&, const TableauLayoutPoint&) = default;
};

/// The row of columns: the gap between columns and the x of column 0.
struct TableauColumnRow {
  int gap = 0;
  int left = 0;
  friend bool operator==(const TableauColumnRow&, const TableauColumnRow&) = default;
};

/// One column as it stands, for a re-lay of its fan.
struct TableauFan {
  std::vector<float> y;    ///< layout y of each real card, bottom card first
  std::vector<bool> open;  ///< face up, for each real card
  int bottom = 0;          ///< lowest y the column's cards may reach
  float cardHeight = 0;    ///< 1.5 x card width
  int cardWidth = 0;
  int openStep = 0;      ///< step after a face-up card
  int closedStep = 0;    ///< step after a face-down card
  bool compact = false;  ///< compact gaps: the column is re-laid on every call
};

class TableauGeometry {
 public:
  /// Card height from card width, truncated.
  static int cardHeight(int cardWidth) { return int(cardWidth * 1.5); }
  /// Columns in one row: all of them, or the larger half with two rows.
  static int columnsPerRow(int columns, bool twoRows) { return twoRows ? (columns + 1) / 2 : columns; }
  /// The gap (at most 0.3 card widths, possibly 0 or negative on a narrow board) and the x of
  /// column 0 that centres the row in the width.
  static TableauColumnRow rowLocate(int width, int cardWidth, int columns, bool twoRows);
  /// The widest card of which four fit one above the other in the board's height (side layout).
  static int sideLayoutCardWidth(int height);
  /// The layout y of each real card after a re-lay, or nothing when the column stays as it is:
  /// with fewer than two real cards, or when it fits above the bottom at full step (and compact
  /// gaps are off). A squeezed column keeps its first card, and its face-down cards never come
  /// closer than a twentieth of a card height (or the closed step, when smaller).
  static std::optional<std::vector<float>> relay(const TableauFan& fan);
  /// Where the zoom view puts its cards, one after the other: left to right, down 0.7 card
  /// heights, right to left and so on, each card 0.015 card heights lower than the one before.
  static std::vector<TableauLayoutPoint> zoomPoints(int count, int cardWidth, int left, int top, int right);
};
