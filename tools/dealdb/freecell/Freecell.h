// Freecell family (kind 4): the fast solver and the move checker.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dealdb/common/Deal.h"
#include "tools/dealdb/common/Move.h"
#include "tools/dealdb/common/Solver.h"

namespace dealdb::freecell {

/// The one Freecell kind.
inline constexpr int kKind = 4;

/// A few weighted best-first searches, each with its own transposition table (columns and free
/// cells in any order), taking turns in slices of the budget; the first clear found is the
/// answer (no step of it reaches a later position on it: see Search::path). A run may move
/// when it is no longer than the empty free cells plus the empty columns plus one (an empty
/// target column does not count as a place for its own run). After every move the game's
/// automatic moves run: the first free-cell card, else the first column top, that a foundation
/// takes goes up, again and again; the answer lists them too. `Unsolvable` when a search has
/// tried every position (told apart by a 64-bit hash).
SolveResult solve(const Deal& deal, int kind, std::uint64_t nodeBudget);

/// The deal of one of the numbered deals that Freecell programs share (1 to 32000 and beyond),
/// so that our solver can be measured against others on the same deals.
Deal numberedDeal(int number);

/// Replays a move list on the game's own piles (base cards included) with every rule checked;
/// while the game would make an automatic move, the next listed move must be that move.
/// Separate code from the solver.
CheckResult check(const Deal& deal, int kind, const std::vector<Move>& moves);

}  // namespace dealdb::freecell
