// Batch generation: seeded candidate deals solved on all cores, kept in serial order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/dealdb/common/Deal.h"
#include "tools/dealdb/common/Move.h"

namespace dealdb {

/// Row type of a listed deal, and of a stage deal (read only by its idx, never listed).
inline constexpr int kListedType = 0;
inline constexpr int kStageType = 1;
/// The server deal id that the game replaces with a fixed deal string; never stored.
inline constexpr std::int64_t kSpecialCardsId = 485653;

/// What to generate.
struct GenerateRequest {
  std::vector<int> kinds;          ///< listed kinds (sorted and made unique before use)
  int count = 1000;                ///< listed deals per kind
  std::uint64_t seed = 1;          ///< run seed; the same request gives the same deals
  std::uint64_t budget = 2000000;  ///< node budget per deal; over it the deal is skipped
  int threads = 0;                 ///< 0: every hardware thread
  bool stages = false;             ///< also the rows the fixed stages name
  /// Node budget per stage deal; 0: the same as `budget`. The stage kinds are column games whose
  /// solvable deals mostly solve early, so a small budget skips the rest and finds rows sooner.
  std::uint64_t stageBudget = 0;
};

/// Counters of one kind (or one stage kind) while generating.
struct KindStats {
  int kind = 0;
  bool stage = false;
  std::uint64_t tried = 0, solved = 0, unsolvable = 0, skipped = 0, rejected = 0;
  std::uint64_t nodes = 0;
};

/// One row to store, with its solution.
struct StoredDeal {
  std::int64_t idx = 0;
  int kind = 0;
  int type = kListedType;
  std::int64_t cardsId = 0;
  std::string cards;         ///< deal string
  std::string moves;         ///< winning move list, replay text
  std::uint64_t serial = 0;  ///< candidate number within its stream, for reports
};

/// Everything generated, or why not.
struct GenerateResult {
  std::vector<StoredDeal> deals;  ///< idx order
  std::vector<KindStats> stats;
  std::string error;  ///< empty on success
  bool ok() const { return error.empty(); }
};

/// Called now and then with the counters so far and the seconds since the start.
using ProgressFn = std::function<void(const std::vector<KindStats>& stats, double seconds)>;

/// The idx rows that the 100 fixed stages name, with their kinds, in stage order.
struct StageRow {
  int stage = 0;
  int kind = 0;
  std::int64_t idx = 0;
};
std::vector<StageRow> stageRows();

/// Checks the request (kinds known, count and budget in range) and generates the deals. Every
/// stored solution has passed its family's move checker; a solution that does not is counted
/// as rejected, not stored, and makes the run fail.
GenerateResult generate(const GenerateRequest& request, const ProgressFn& progress);

/// The first `count` solved deals of one seeded stream of a kind (serials 0, 1, 2, …, or only the
/// kept serials of a pinned stream, PinnedStreams.h), solved on `threads` threads; deterministic
/// whatever the thread count. Updates `stats` as it goes.
struct SolvedDeal {
  std::uint64_t serial = 0;
  Deal deal;
  std::vector<Move> moves;
};
std::vector<SolvedDeal> solveStream(int kind, std::uint64_t streamSeed, int count, std::uint64_t budget,
                                    int threads, KindStats& stats, const std::function<void()>& tick);

}  // namespace dealdb
