// Batch generation: candidate deals from the seeded shuffle, solved and checked on all cores.
#include "tools/dealdb/common/Generator.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "tools/dealdb/common/Families.h"
#include "tools/dealdb/common/Kinds.h"
#include "tools/dealdb/common/PinnedStreams.h"
#include "tools/dealdb/common/Shuffle.h"

namespace dealdb {

namespace {

// Stage deals come from a stream of their own, so adding stages never changes listed deals.
constexpr std::uint64_t kStageSalt = 0x5354414745ull;  // "STAGE"

// Covers exactly the idx values stageRows() hands out, 7330 to 7334 and 7368 to 7462, plus the
// special id. Listed rows skip them even when no stages are asked, so their numbering is the same
// either way: after 7329 comes 7335.
bool reservedIdx(std::int64_t idx) {
  return (idx >= 7330 && idx <= 7334) || (idx >= 7368 && idx <= 7462) || idx == kSpecialCardsId;
}

// hardware_concurrency() may answer 0 when the count is unknown; one worker then still runs.
int threadCount(int asked) {
  if (asked > 0) return asked;
  const unsigned hw = std::thread::hardware_concurrency();
  return hw == 0 ? 1 : int(hw);
}

struct Outcome {
  bool solved = false;
  Deal deal;
  std::vector<Move> moves;
};

// A request for stages alone may leave the kinds empty, but its count and budget must still be in
// range.
std::string checkRequest(const GenerateRequest& r) {
  if (r.kinds.empty() && !r.stages) return "no kind asked";
  if (r.count < 1 || r.count > 100000) return "count must be 1 to 100000";
  if (r.budget < 1) return "budget must be at least 1";
  for (int kind : r.kinds) {
    const std::string why = kindRefusal(kind);
    if (!why.empty()) return why;
  }
  return "";
}

}  // namespace

// Later lines override earlier ones, so the order of the tests matters. Stage 24 takes 7368, ahead
// of stages 0 to 23 at 7369 to 7392, and stages 25 to 94 keep the default 7368 + i, 7393 to 7462.
// Stage 97 passes every kind test, ends as kind 113 and gets 7332.
std::vector<StageRow> stageRows() {
  std::vector<StageRow> rows;
  for (int i = 0; i < 100; ++i) {
    StageRow row{i, 0, 7368 + i};
    if (i == 0) row.idx = 7369;
    if (i == 1) row.idx = 7370;
    if (i >= 2 && i <= 23) row.idx = 7369 + i;
    if (i == 24) row.idx = 7368;
    if (i >= 25) row.kind = 1;
    if (i >= 50) row.kind = 2;
    if (i >= 60) row.kind = 3;
    if (i >= 70) row.kind = 117;
    if (i >= 80) row.kind = 118;
    if (i >= 90) row.kind = 112;
    if (i >= 95) {
      row.kind = 113;
      row.idx = 7330 + (i - 95);
    }
    rows.push_back(row);
  }
  return rows;
}

// Workers claim serials in rising order under one lock and solve outside it. Since each claimed
// deal is finished before its worker stops, no serial below a claimed one is left untried when the
// pool is joined. An unknown kind or a count below 1 gives an empty result and leaves `stats` as
// it was.
std::vector<SolvedDeal> solveStream(int kind, std::uint64_t streamSeed, int count, std::uint64_t budget,
                                    int threads, KindStats& stats, const std::function<void()>& tick) {
  const auto info = kindInfo(kind);
  if (!info || count < 1) return {};
  const FamilyOps ops = familyOps(info->family);
  // Pins match on kind, seed and budget together, so another budget falls back to serials 0, 1, 2
  // and so on.
  const std::vector<std::uint64_t> pinned = pinnedSerials(kind, streamSeed, budget);
  // A kind that never solves must not spin for ever; a pinned stream tries its serials only.
  const std::uint64_t maxTries =
      pinned.empty() ? std::max<std::uint64_t>(20000, std::uint64_t(count) * 400) : pinned.size();
  std::mutex mutex;
  std::map<std::uint64_t, Outcome> outcomes;
  std::uint64_t next = 0;
  int solved = 0;

  auto worker = [&] {
    for (;;) {
      std::uint64_t serial = 0;
      {
        std::lock_guard lock(mutex);
        // Both limits are tested in the same locked step that claims a serial, so no two workers
        // take the same one. `next` counts claims: with a pinned stream it is a position in
        // `pinned`, not a serial.
        if (solved >= count || next >= maxTries) return;
        serial = pinned.empty() ? next : pinned[next];
        ++next;
      }
      Outcome out;
      out.deal = shuffledDeal(info->decks, dealSeed(streamSeed, kind, serial));
      SolveResult r = ops.solve(out.deal, kind, budget);
      // The checker runs only on a Solved status, and before the moves are moved out of `r`.
      const bool passed =
          r.status == SolveResult::Status::Solved && ops.check(out.deal, kind, r.moves).cleared();
      out.solved = passed;
      out.moves = std::move(r.moves);
      std::lock_guard lock(mutex);
      ++stats.tried;
      stats.nodes += r.nodes;
      switch (r.status) {
        case SolveResult::Status::Solved:
          // A solved status whose moves fail the checker counts as rejected, never as solved.
          ++(passed ? stats.solved : stats.rejected);
          break;
        case SolveResult::Status::Unsolvable:
          ++stats.unsolvable;
          break;
        case SolveResult::Status::OverBudget:
          ++stats.skipped;
          break;
      }
      if (passed) {
        ++solved;
        outcomes.emplace(serial, std::move(out));
      }
      // Called with the lock held, so the callback sees steady counters and is never entered twice
      // at once; a slow one holds up every worker.
      if (tick) tick();
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threadCount(threads); ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();

  // NOTE: deals still in flight when the count was reached may have lower serials than some
  // solved ones; taking the first `count` by serial keeps the result independent of timing.
  std::vector<SolvedDeal> result;
  // The map iterates by serial, not by finishing order, and may hold more than `count` deals.
  for (auto& [serial, out] : outcomes) {
    if (int(result.size()) == count) break;
    result.push_back(SolvedDeal{serial, std::move(out.deal), std::move(out.moves)});
  }
  return result;
}

GenerateResult generate(const GenerateRequest& request, const ProgressFn& progress) {
  GenerateResult result;
  result.error = checkRequest(request);
  if (!result.ok()) return result;
  std::vector<int> kinds = request.kinds;
  // A repeated kind would run the same stream again and store the same deals twice; sorting also
  // makes the idx numbering independent of the order asked.
  std::sort(kinds.begin(), kinds.end());
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());

  const auto start = std::chrono::steady_clock::now();
  auto last = start;
  auto report = [&](bool force) {
    const auto now = std::chrono::steady_clock::now();
    // Without force, at most one report a second gets through, however fast the deals finish.
    if (!progress || (!force && now - last < std::chrono::seconds(1))) return;
    last = now;
    progress(result.stats, std::chrono::duration<double>(now - start).count());
  };

  std::int64_t idx = 1;
  for (int kind : kinds) {
    // The entry is added before the workers start, because they hold a reference into this vector
    // and growing it could move the entry.
    result.stats.push_back(KindStats{kind, false});
    auto solved = solveStream(kind, request.seed, request.count, request.budget, request.threads,
                              result.stats.back(), [&] { report(false); });
    // A shortage sets the error but does not stop the run: the deals found are still stored and
    // the next kinds still follow.
    if (int(solved.size()) < request.count) {
      result.error = "kind " + std::to_string(kind) + ": only " + std::to_string(solved.size()) + " of " +
                     std::to_string(request.count) + " deals solved within the tries allowed";
    }
    for (SolvedDeal& s : solved) {
      while (reservedIdx(idx)) ++idx;
      result.deals.push_back(StoredDeal{idx, kind, kListedType, idx, formatDealString(s.deal),
                                        formatMoveList(s.moves), s.serial});
      ++idx;
    }
  }

  if (request.stages) {
    // One seed serves all stage kinds; solveStream() mixes the kind in again for each deal.
    const std::uint64_t stageSeed = dealSeed(request.seed, 0, kStageSalt);
    const std::uint64_t stageBudget = request.stageBudget > 0 ? request.stageBudget : request.budget;
    const auto rows = stageRows();
    std::map<int, std::vector<StageRow>> byKind;
    // Rows keep stage order within their kind, so the n-th solved deal goes to that kind's n-th
    // stage: for kind 1, the first goes to stage 25.
    for (const StageRow& row : rows) byKind[row.kind].push_back(row);
    for (auto& [kind, list] : byKind) {
      result.stats.push_back(KindStats{kind, true});
      auto solved = solveStream(kind, stageSeed, int(list.size()), stageBudget, request.threads,
                                result.stats.back(), [&] { report(false); });
      if (solved.size() < list.size()) {
        result.error = "stage deals of kind " + std::to_string(kind) + ": too few solved";
        // Leaves this kind without stage rows and skips the later ones; deals already added stay
        // in the result beside the error.
        break;
      }
      for (std::size_t i = 0; i < list.size(); ++i) {
        result.deals.push_back(StoredDeal{list[i].idx, kind, kStageType, list[i].idx,
                                          formatDealString(solved[i].deal), formatMoveList(solved[i].moves),
                                          solved[i].serial});
      }
    }
  }
  report(true);
  for (const KindStats& s : result.stats) {
    // Only the first kind with rejections is named, and an earlier shortage error is kept.
    if (s.rejected > 0 && result.ok()) {
      result.error = "kind " + std::to_string(s.kind) + ": " + std::to_string(s.rejected) +
                     " solutions failed the move checker";
    }
  }
  // Stage rows were appended last, though their idx values can fall among the listed ones.
  std::sort(result.deals.begin(), result.deals.end(),
            [](const StoredDeal& a, const StoredDeal& b) { return a.idx < b.idx; });
  return result;
}

}  // namespace dealdb
