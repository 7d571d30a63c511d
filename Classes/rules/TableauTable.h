// A plain copy of a column game's table (the Klondike and Freecell families): what the rule
// questions read, with no sprite, scene or clock. Piles hold real cards only; the base cards
// that mark empty places in the game are left out.
#pragma once

#include <vector>

/// One real card, as far as the rules care.
struct TableauCard {
  int number = 0;     ///< 1 ace to 13 king
  int suit = 0;       ///< 0 spades, 1 hearts, 2 clubs, 3 diamonds (the "shcd" order)
  bool open = false;  ///< face up
  bool red() const { return suit == 1 || suit == 3; }
  friend bool operator==(const TableauCard&, const TableauCard&) = default;
};

/// A pile's real cards, bottom card first (the top card last).
using TableauPile = std::vector<TableauCard>;

/// The kinds of pile of the column games.
enum class TableauPileKind { Column, Foundation, Stock, Waste, FreeCell };

/// A card by pile and position among the pile's real cards; position -1 names the pile's base
/// card (the empty place).
struct TableauRef {
  TableauPileKind kind = TableauPileKind::Column;
  int pile = 0;
  int position = -1;
  friend bool operator==(const TableauRef&, const TableauRef&) = default;
};

/// The piles in their list orders.
struct TableauTable {
  std::vector<TableauPile> columns;
  std::vector<TableauPile> foundations;
  std::vector<TableauPile> freeCells;  ///< Freecell only; at most one card each
  TableauPile stock;                   ///< Klondike only; back() is the card drawn next
  TableauPile waste;                   ///< Klondike only; back() is the playable card
  int restLeftover = -1;               ///< redeals left; -1 unlimited
  bool freePlay = false;               ///< debug play: any card or run may go on any column
  friend bool operator==(const TableauTable&, const TableauTable&) = default;
};
