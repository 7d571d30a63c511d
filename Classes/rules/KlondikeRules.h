// The rule questions of the Klondike family as small functions over a plain table copy: what each
// kind deals and allows, which card may go on a column, the dead-end test with its hint search,
// and the end test after a move.
#pragma once

#include "Classes/rules/TableauRules.h"
#include "Classes/rules/TableauTable.h"

class KlondikeRules {
 public:
  /// Redeal count meaning "turn the waste over as often as you like".
  static constexpr int kUnlimitedRedeals = -1;
  /// The number an empty column takes (the table number of the column base cards): a king.
  static constexpr int kEmptyColumnNumber = 13;

  /// What differs between the Klondike kinds (the game's kind table gives each kind its rules).
  struct Kind {
    int decks = 1;
    int draw = 1;                     ///< cards turned per stock tap
    int redeals = kUnlimitedRedeals;  ///< redeals at the start of a game
    /// 7, 9 or 13 columns for one, two or three decks.
    constexpr int columns() const { return decks == 1 ? 7 : decks == 2 ? 9 : 13; }
    constexpr int foundations() const { return 4 * decks; }
    /// Column c is dealt c + 1 cards.
    constexpr int dealtToColumns() const { return columns() * (columns() + 1) / 2; }
    friend bool operator==(const Kind&, const Kind&) = default;
  };
  static constexpr Kind kDrawOne{1, 1, kUnlimitedRedeals};
  static constexpr Kind kDrawThree{1, 3, kUnlimitedRedeals};
  static constexpr Kind kDoubleDrawOne{2, 1, kUnlimitedRedeals};
  static constexpr Kind kDoubleDrawThree{2, 3, kUnlimitedRedeals};
  static constexpr Kind kDrawOneTwoRedeals{1, 1, 2};
  static constexpr Kind kDoubleDrawOneOneRedeal{2, 1, 1};
  static constexpr Kind kTripleDrawOne{3, 1, kUnlimitedRedeals};
  static constexpr Kind kTripleDrawThree{3, 3, kUnlimitedRedeals};

  /// Whether the card (a run's bottom card) may go on the column whose top card is `top` (null:
  /// the column is empty): a king on an empty column, else other colour and one lower; in free
  /// play anything goes.
  static bool fitsColumn(const TableauCard& card, const TableauCard* top, bool freePlay);

  /// The dead-end test; with Search::Hints it also lists every move in the game's report order.
  /// A move is left while a column top is face down or a foundation takes a column top or the
  /// waste top, while a face-up card (with those above it) may go on another column (a whole
  /// column onto an empty one does not count), or the waste top on a column; otherwise no move is
  /// left exactly when the stock holds no card (redeals are the caller's to judge).
  static TableauRules::SearchResult searchMoves(const TableauTable& table, TableauRules::Search search);

  /// Playing while the stock or waste holds a card or a column card is face down; Cleared when
  /// the columns are empty; else Finish.
  static TableauRules::End endState(const TableauTable& table);
};
