// The Klondike search that tries every move the game allows, for answers that must be exact.
#pragma once

#include <cstdint>

#include "tools/dealdb/common/Solver.h"
#include "tools/dealdb/klondike/KlondikeTable.h"

namespace dealdb::klondike::detail {

/// Depth-first search over every position reachable under the game's rules, with no pruning:
/// every run, waste card and foundation top onto every column that takes it, stock taps and
/// redeals, and a card taken back from a foundation may stay down (the game keeps it out of its
/// automatic moves until another card goes up). Positions are told apart by a 128-bit key over
/// the exact table (columns in any order, the talon in order with the waste position), so
/// `Unsolvable` means every reachable position was tried. Counts expanded positions against
/// `nodeBudget`; a solution lists every move of the game's replay, automatic ones included.
SolveResult solveExactly(const Table& dealt, const Rules& rules, std::uint64_t nodeBudget);

}  // namespace dealdb::klondike::detail
