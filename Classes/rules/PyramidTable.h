// A plain copy of a Pyramid table: what the rule questions read, with no sprite, scene or clock.
#pragma once

#include <vector>

/// How many waste cards a kind lets the player use.
enum class PyramidWasteMode {
  TopCard,   ///< only the top waste card plays
  TwoSlots,  ///< the top card and the card shown in the second display slot play (kind 116)
};

/// Which pile a card reference points into.
enum class PyramidPile { Pyramid, Waste, Stock };

/// One card of the pyramid or the waste, as far as the rules care.
struct PyramidCard {
  int number = 0;          ///< 1 ace to 13 king; sums count numbers only
  int row = 0;             ///< pyramid row, 0 apex to 6 base (pyramid cards only)
  int column = 0;          ///< pyramid column, 0 to row (pyramid cards only)
  bool open = false;       ///< face up
  bool touchable = false;  ///< the player may use it
  int slot = 0;            ///< waste display slot (kind 116: 0 nearer the stock, or 1)
  friend bool operator==(const PyramidCard&, const PyramidCard&) = default;
};

/// A card by pile and position in that pile's list; a stock reference means the stock's last
/// entry (its top card, or the base card when the stock holds no real card).
struct PyramidCardRef {
  PyramidPile pile = PyramidPile::Pyramid;
  int index = -1;
  friend bool operator==(const PyramidCardRef&, const PyramidCardRef&) = default;
};

/// The piles in their list orders: the pyramid as the game keeps it (apex first, row by row,
/// cards put back by undo at the end), the waste bottom card first.
struct PyramidTable {
  std::vector<PyramidCard> pyramid;
  std::vector<PyramidCard> waste;
  std::vector<PyramidCard> stock;  ///< the real stock cards, bottom first (no base card)
  int restLeftover = 2;            ///< redeals left; -1 unlimited
  int targetSum = 13;
  PyramidWasteMode wasteMode = PyramidWasteMode::TopCard;
  friend bool operator==(const PyramidTable&, const PyramidTable&) = default;
};
