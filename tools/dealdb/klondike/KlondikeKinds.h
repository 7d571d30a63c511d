// The table shape of each Klondike kind: decks, columns, cards per draw and redeals.
#pragma once

#include <optional>

namespace dealdb::klondike {

/// Redeal count meaning "turn the waste over as often as you like".
inline constexpr int kUnlimitedRedeals = -1;

/// What one Klondike kind deals and allows.
struct Shape {
  int decks = 1;                    ///< full 52-card decks
  int columns = 7;                  ///< column c is dealt c + 1 cards, the top one face up
  int foundations = 4;              ///< one per suit and deck
  int draw = 1;                     ///< cards turned per stock tap
  int redeals = kUnlimitedRedeals;  ///< waste-to-stock turns allowed, or kUnlimitedRedeals
  int dealtToColumns() const { return columns * (columns + 1) / 2; }
  int cards() const { return decks * 52; }
};

/// The shape of kinds 0 to 3, 112, 113, 117, 118 (and the pack kinds 901, 902); nothing else.
std::optional<Shape> shapeOf(int kind);

}  // namespace dealdb::klondike
