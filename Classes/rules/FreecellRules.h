// The rule questions of Freecell as small functions over a plain table copy: the column step, the
// free places that bound a run, which run a touch may lift, which part of a run a column takes,
// the dead-end test with its hint search, and the end test after a move.
#pragma once

#include <optional>

#include "Classes/rules/TableauRules.h"
#include "Classes/rules/TableauTable.h"

class FreecellRules {
 public:
  static constexpr int kColumns = 8;
  static constexpr int kFoundations = 4;
  static constexpr int kFreeCells = 4;
  /// The deal: 7 rows across the 8 columns (columns 0 to 3 get 7 cards, 4 to 7 get 6).
  static constexpr int kDealRows = 7;

  /// Whether the card may lie on `below`: other colour and one lower; anything in free play.
  /// (An empty column is no card: moves into it take any run, see movingFrom.)
  static bool fitsOn(const TableauCard& card, const TableauCard& below, bool freePlay);

  /// Empty free cells plus empty columns.
  static int countFree(const TableauTable& table);
  /// Whether a run of n cards may move: one card always, more while n <= countFree + 1.
  static bool canMoveCardCount(const TableauTable& table, int n);
  /// Whether the column's cards from `position` to the top form a run, each on the one below it.
  static bool isRun(const TableauPile& column, int position, bool freePlay);

  /// Whether a touch on the column card at `position` lifts it with the cards above it: the top
  /// card always; a lower card when the cards from it up form a run of at most countFree + 1.
  static bool canLift(const TableauTable& table, int column, int position);

  /// Where the run (bottom card first) splits when it goes onto the column: the index of its first
  /// card that moves (0: all of it), the cards below it staying where they are. On a card: the
  /// whole run when its bottom card fits, else (with allowPart and two or more cards) from the
  /// lowest card that fits. On an empty column: all of it, but a run of exactly countFree + 1
  /// leaves its bottom card, as the empty target is no free place for its own run. Nothing when the
  /// column takes no part of it.
  static std::optional<int> movingFrom(const TableauTable& table, const TableauPile& run, int column,
                                       bool allowPart);

  /// The dead-end test; with Search::Hints it also lists every move in the game's report order. A
  /// move is left while a free-cell card goes to a foundation or a column, a column top to a
  /// foundation, a free cell or a column is empty, or a run no longer than the free places allow
  /// goes on another column's top card.
  static TableauRules::SearchResult searchMoves(const TableauTable& table, TableauRules::Search search);

  /// Playing while a free cell holds a card or a column is out of order; Cleared when the
  /// columns are empty; else Finish.
  static TableauRules::End endState(const TableauTable& table);
};
