// The numbers of the Klondike table layout: card width for the board, the places of the
// foundations, the stock and the top of the columns, in layout coordinates (top-left corner of a
// card, y growing downward).
#pragma once

#include "Classes/rules/TableauGeometry.h"

/// What the card width depends on.
struct KlondikeSizeInput {
  int boardWidth = 0;   ///< w
  int boardHeight = 0;  ///< h
  int usableWidth = 0;  ///< window width less the side margins
  int decks = 1;
  int columns = 7;
  int draw = 1;          ///< cards per stock tap
  int cardSizeMode = 0;  ///< 1: larger cards in landscape with one deck
  bool disableSideLayout = false;
};

/// The card width before the aspect correction, and the two layout switches it sets.
struct KlondikeSize {
  int cardWidth = 0;
  bool sideLayout = false;
  bool twoRows = false;
  friend bool operator==(const KlondikeSize&, const KlondikeSize&) = default;
};

/// What the pile places depend on.
struct KlondikeLayoutInput {
  int width = 0;   ///< board width w
  int height = 0;  ///< board height h
  int cardWidth = 0;
  int decks = 1;
  int foundations = 4;
  bool sideLayout = false;
  bool rightStock = true;
  int shownWaste = 1;        ///< waste cards shown fanned
  int topSpace = 0;          ///< space kept above the table
  int largeStockSpace = 13;  ///< the stock's distance from the edge outside the side layout
};

/// Where the piles go; the margins are not yet added.
struct KlondikePlacement {
  int alignmentLeft = 0;
  int alignmentTop = 0;
  int shuffleTop = 0;
  int stockX = 0;
  int stockY = 0;
  int openFanStep = 0;
  friend bool operator==(const KlondikePlacement&, const KlondikePlacement&) = default;
};

class KlondikeGeometry {
 public:
  /// Landscape: the usable width shared by the columns and the stock and foundation places;
  /// portrait: a card per column plus one, a little wider, or two rows of columns with three decks.
  static KlondikeSize cardSize(const KlondikeSizeInput& in);
  /// The pile places for a board.
  static KlondikePlacement place(const KlondikeLayoutInput& in);
  /// Foundation i: rows of 4 (6 with three decks) in portrait, `decks` per row in the side
  /// layout, else one row.
  static TableauLayoutPoint alignmentPoint(const KlondikePlacement& at, const KlondikeLayoutInput& in, int i);
};
