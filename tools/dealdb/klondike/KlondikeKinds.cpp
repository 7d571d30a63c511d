// Klondike kind table: the numbers the game gives each kind.
#include "tools/dealdb/klondike/KlondikeKinds.h"

namespace dealdb::klondike {

namespace {

// Builds a shape from the three numbers that vary between kinds, with four foundations for each
// deck.
Shape shapeFor(int decks, int draw, int redeals) {
  Shape s;
  s.decks = decks;
  // The column count also fixes the stock: one deck leaves 52 - 28 = 24 cards, two leave 104 - 45
  // = 59, and three leave 156 - 91 = 65, which exactly fills kMaxTalon.
  s.columns = decks == 1 ? 7 : decks == 2 ? 9 : 13;
  s.foundations = 4 * decks;
  s.draw = draw;
  s.redeals = redeals;
  return s;
}

}  // namespace

std::optional<Shape> shapeOf(int kind) {
  switch (kind) {
    case 0:
    case 901:
      return shapeFor(1, 1, kUnlimitedRedeals);
    case 1:
    case 902:
      return shapeFor(1, 3, kUnlimitedRedeals);
    case 2:
      return shapeFor(2, 1, kUnlimitedRedeals);
    case 3:
      return shapeFor(2, 3, kUnlimitedRedeals);
    case 112:
      return shapeFor(1, 1, 2);
    case 113:
      return shapeFor(2, 1, 1);
    case 117:
      return shapeFor(3, 1, kUnlimitedRedeals);
    case 118:
      return shapeFor(3, 3, kUnlimitedRedeals);
    // The empty result makes solve return before any table is built.
    default:
      return std::nullopt;
  }
}

}  // namespace dealdb::klondike
