// The narrow interface every rule family's solver and move checker implements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/dealdb/common/Deal.h"
#include "tools/dealdb/common/Move.h"

namespace dealdb {

/// Outcome of one solve. `moves` is a winning move list (replay form) when Solved, else empty.
struct SolveResult {
  enum class Status { Solved, Unsolvable, OverBudget };
  Status status = Status::Unsolvable;
  std::vector<Move> moves;
  std::uint64_t nodes = 0;  ///< positions expanded
};

/// Outcome of replaying a move list through a family's independent move checker.
struct CheckResult {
  enum class Verdict { Cleared, Illegal, NotCleared };
  Verdict verdict = Verdict::NotCleared;
  std::size_t moveIndex = 0;  ///< the first illegal move (Illegal), else the list length
  std::string reason;         ///< why the move was refused, or what was left (NotCleared)
  bool cleared() const { return verdict == Verdict::Cleared; }
};

/// Each family provides, in its own namespace (dealdb::pyramid, dealdb::klondike,
/// dealdb::freecell), two free functions of these shapes:
///   SolveResult solve(const Deal& deal, int kind, std::uint64_t nodeBudget);
///   CheckResult check(const Deal& deal, int kind, const std::vector<Move>& moves);
/// `solve` is fast and may use any search; `check` is a plain, separate rule implementation that
/// deals the table as the game does, applies each move with full rule checks (automatic moves
/// included where the kind has them) and answers whether the list ends in a clear.
/// Both are pure: they read only their arguments, so deals can be solved on many threads.
using SolveFn = SolveResult (*)(const Deal& deal, int kind, std::uint64_t nodeBudget);
using CheckFn = CheckResult (*)(const Deal& deal, int kind, const std::vector<Move>& moves);

/// Text of a status or verdict for progress lines and test messages.
const char* describe(SolveResult::Status status);
const char* describe(CheckResult::Verdict verdict);

}  // namespace dealdb
