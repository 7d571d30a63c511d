// Klondike family (kinds 0 to 3, 112, 113, 117, 118): the fast solver and the move checker.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dealdb/common/Deal.h"
#include "tools/dealdb/common/Move.h"
#include "tools/dealdb/common/Solver.h"
#include "tools/dealdb/klondike/KlondikeKinds.h"

namespace dealdb::klondike {

/// Depth-first search with a transposition table over whole positions (columns in any order),
/// where the stock is played through "turn the stock until card X shows, then play X" steps.
/// The game's automatic moves are part of every step: after each move the game turns a stock
/// card when the waste is empty, and sends every column top and waste top that a foundation
/// takes up, so a card can only stay down by being taken back from its foundation. The answer
/// lists every move the game's replay needs, automatic ones included, and ends in a clear.
/// That search leaves out steps a winning line rarely needs; when it runs dry, the exhaustive
/// search (KlondikeExact.h) goes on with the rest of the budget, so `Unsolvable` means every
/// position the game's rules allow was tried.
SolveResult solve(const Deal& deal, int kind, std::uint64_t nodeBudget);

/// Replays a move list on the game's own piles (base cards included) with every rule checked,
/// and also that no move is made while the game would be making an automatic move (then the
/// next move must be one of those). Separate code from the solver.
CheckResult check(const Deal& deal, int kind, const std::vector<Move>& moves);

}  // namespace dealdb::klondike
