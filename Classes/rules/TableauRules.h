// The rule questions every column game shares, as small functions over a plain table copy: the
// column step (other colour, one lower), which foundation takes a card, and the shapes of the
// answers of the dead-end searches and end tests.
#pragma once

#include <optional>
#include <vector>

#include "Classes/rules/TableauTable.h"

class TableauRules {
 public:
  /// Whether the card may lie on `below` in a column: other colour and one lower.
  static bool isAlternateStep(const TableauCard& card, const TableauCard& below);

  /// Whether the foundation takes the card: an ace while it is empty, else the next card of the
  /// suit of its top card.
  static bool fitsFoundation(const TableauPile& foundation, const TableauCard& card);

  /// The foundation that takes the card: with a foundation number, that one or -1; with -1 the
  /// first empty foundation for an ace, else the first foundation built up to one below it in its
  /// suit; -1 when none takes it.
  static int foundationFor(const TableauTable& table, const TableauCard& card, int foundation = -1);

  /// Columns holding no real card.
  static int emptyColumns(const TableauTable& table);

  /// A move the search met: a card (or a pile's base card) alone, or a card and its target.
  struct Hint {
    TableauRef card;
    std::optional<TableauRef> target;
    friend bool operator==(const Hint&, const Hint&) = default;
  };
  enum class Search {
    DeadEnd,  ///< stop as soon as the answer is known
    Hints,    ///< report every move found, in the game's report order, and go on
  };
  struct SearchResult {
    /// No move is left (with Search::Hints, the game's own answer for a hint search).
    bool noMoveLeft = false;
    /// Dead-end test: the cards a foundation takes, in the order the game tries to send them up
    /// by itself; any of them means a move is left.
    std::vector<TableauRef> foundationMoves;
    /// Hint search: every move found.
    std::vector<Hint> hints;
  };

  /// What the end-of-move test finds.
  enum class End {
    Playing,  ///< cards still to sort: look for a dead end
    Cleared,  ///< every card is on a foundation
    Finish,   ///< only the sorting is left: the game finishes by itself
  };
};
