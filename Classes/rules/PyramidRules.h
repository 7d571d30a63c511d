// The rule questions of the Pyramid family as small functions over a plain table copy: what a
// kind plays like, which cards are covered, which removals are legal, the tap partner, the
// dead-end test with its hint search, and the stock and two-slot waste rules.
#pragma once

#include <optional>
#include <vector>

#include "Classes/rules/PyramidTable.h"

class PyramidRules {
 public:
  static constexpr int kRows = 7;
  static constexpr int kPyramidCards = 28;
  static constexpr int kRedeals = 2;

  /// What differs between the Pyramid kinds; the game's kind table names the one each kind plays.
  struct Kind {
    int targetSum = 13;
    bool allOpen = false;  ///< every pyramid card dealt face up
    PyramidWasteMode wasteMode = PyramidWasteMode::TopCard;
    friend bool operator==(const Kind&, const Kind&) = default;
  };
  static constexpr Kind kThirteen{13, false, PyramidWasteMode::TopCard};
  static constexpr Kind kThirteenOpen{13, true, PyramidWasteMode::TopCard};
  static constexpr Kind kFourteen{14, false, PyramidWasteMode::TopCard};
  static constexpr Kind kFourteenOpen{14, true, PyramidWasteMode::TopCard};
  /// Face up, and the card below the top waste card plays too.
  static constexpr Kind kVeryOpen{13, true, PyramidWasteMode::TwoSlots};

  /// Whether the numbers make the target sum; a partner number of 0 means a card alone.
  static bool makesTarget(int targetSum, int number, int partnerNumber = 0);

  /// A pyramid position is covered while the pyramid holds a card one row down in the same
  /// column or the next one.
  static bool isCovered(const std::vector<PyramidCard>& pyramid, int row, int column);
  /// Whether the pyramid cards can stand so after play from a deal: each at a place of the pyramid
  /// (row 0 to 6, column 0 to row), no two at one place, and no card held up by a gap.
  static bool isReachablePyramid(const std::vector<PyramidCard>& pyramid);
  /// For each pyramid card in list order: not covered.
  static std::vector<bool> uncoveredFlags(const std::vector<PyramidCard>& pyramid);

  /// Waste cards that play, counted from the top: 2 in the two-slot kind while the top card sits
  /// in slot 0, else 1; never more than the waste holds.
  static int countTouchableWaste(const PyramidTable& table);
  /// Whether the waste card at that list position is one of the playable top cards.
  static bool isPlayableWaste(const PyramidTable& table, int wasteIndex);

  /// Whether the card (and partner) may leave for the discard pile: each is a face-up uncovered
  /// pyramid card or a playable waste card, the two are different, and their numbers make the
  /// target. The stock is never part of a removal.
  static bool isRemovable(const PyramidTable& table, PyramidCardRef card,
                          std::optional<PyramidCardRef> partner = std::nullopt);

  /// 1 for a card at either end of its row, plus 1 for each neighbour still in its row.
  static int leftRightCount(const std::vector<PyramidCard>& pyramid, int index);

  /// The partner a tap pairs the card with: the deepest face-up uncovered pyramid card that
  /// makes the target with it (ties settled by the neighbour count), else the first playable
  /// waste card from the top that does. Nothing for a covered pyramid card.
  static std::optional<PyramidCardRef> findPartner(const PyramidTable& table, PyramidCardRef tapped);

  /// A move the search met: a card alone, a pair, or the stock's last entry.
  struct Hint {
    PyramidCardRef card;
    std::optional<PyramidCardRef> partner;
    friend bool operator==(const Hint&, const Hint&) = default;
  };
  enum class Search {
    DeadEnd,  ///< stop at the first move found
    Hints,    ///< report every move found and go on
  };
  struct SearchResult {
    bool noMoveLeft = false;
    std::vector<Hint> hints;
  };
  /// The dead-end test; with Search::Hints it also lists every move in the game's report order.
  static SearchResult searchMoves(const PyramidTable& table, Search search);

  /// The stock can still be tapped for something: a real card to draw, or a redeal of the waste.
  static bool canTapStock(const PyramidTable& table);

  /// What a tap on the stock does.
  enum class StockTap {
    Draw,          ///< one card onto the waste
    DrawTwoSlots,  ///< one card into slot 0, the former top card into slot 1
    Redeal,        ///< the waste goes back onto the stock (counted when redeals are limited)
    NoRedealLeft,  ///< nothing moves; the game looks for a dead end
  };
  static StockTap stockTap(const PyramidTable& table);

  /// Whether the waste is low enough for the game to draw by itself.
  static bool isBelowWaste(const PyramidTable& table);

  /// Where undo puts a card back onto the waste: just below the top card for a slot-1 card of
  /// the two-slot kind while the top card is not itself in slot 1, else on top.
  static int wasteInsertIndex(const std::vector<PyramidCard>& waste, int slot, PyramidWasteMode mode);

  /// The pyramid is empty: the game is won, whatever lies on the stock and waste.
  static bool isCleared(const PyramidTable& table) { return table.pyramid.empty(); }
};
