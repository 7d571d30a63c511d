// Pyramid family (kinds 5, 6, 7, 8, 116): rules per kind, the fast solver and the move checker.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/dealdb/common/Deal.h"
#include "tools/dealdb/common/Move.h"
#include "tools/dealdb/common/Solver.h"

namespace dealdb::pyramid {

inline constexpr int kRows = 7;
inline constexpr int kPyramidCards = 28;  ///< the first 28 cards of the deal, apex first, row by row
inline constexpr int kStockCards = 24;    ///< the rest; deal card 28 is the first one drawn
inline constexpr int kRedeals = 2;

/// What differs between the Pyramid kinds, as far as winning goes.
/// NOTE: kinds 5 and 7 deal the pyramid face down, but a card turns up as soon as it is
/// uncovered and only uncovered cards play, so with full knowledge they solve like 6 and 8.
struct Rules {
  int targetSum = 13;          ///< a removal's numbers add up to this; 13 lets a king go alone
  bool twoWasteCards = false;  ///< kind 116: the card under a freshly drawn top card plays too
};

/// The rules of a Pyramid kind, or nothing for any other kind.
std::optional<Rules> rulesFor(int kind);

/// A best-first search for a short solution, with a small budget of its own, then (when that
/// gives up) a depth-first search over (pyramid cards left, stock cards left, draw position,
/// redeals left) with a transposition table, dead-end pruning and forced king removals, which
/// decides. Answers a move list in the game's replay form that ends with the removal of the last
/// pyramid card.
SolveResult solve(const Deal& deal, int kind, std::uint64_t nodeBudget);

/// A shortest solution (fewest moves of the replay), by best-first search on the moves made plus
/// a bound of the moves left that never overestimates; for checking the fast solver's answers.
/// Kings are removed as soon as they can go, as `solve` does.
SolveResult solveShortest(const Deal& deal, int kind, std::uint64_t nodeBudget);

/// Replays a move list on the game's piles (pyramid list, stock with its base card, waste,
/// discard pile) with every rule checked; separate code from the solver.
CheckResult check(const Deal& deal, int kind, const std::vector<Move>& moves);

}  // namespace dealdb::pyramid
