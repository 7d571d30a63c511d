// Solve time per deal for each rule family's solver, over a fixed stream of seeded deals
// (solved, unsolvable and over-budget deals alike, as the generator meets them), and the wall
// time of whole generator runs on all cores.
//
// Goals: Pyramid median under 1 ms per deal and the packaged database build under 5 s on one
// thread; Freecell median under 5 ms, and on the numbered deals 1 to 1000 a total time within
// twice that of Debian's fc-solve (its fast "-l lg" preset, run here in the same benchmark) with
// a median solution no longer than 1.2 times its median; 1000 solved Klondike deals of kind 0
// under 5 minutes on all cores; the packaged database and demonstration table builds together
// well under a minute.
//
// Per-deal benchmarks run one iteration that times every deal itself and reports, as counters,
// the median, 90th percentile and mean in milliseconds and the shares solved, unsolvable and
// over budget. A deal's time is the solving thread's CPU time, so that other work on a shared
// machine does not inflate it; the whole-run benchmarks report wall time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "tools/dealdb/common/DemoTable.h"
#include "tools/dealdb/common/Families.h"
#include "tools/dealdb/common/Generator.h"
#include "tools/dealdb/common/Kinds.h"
#include "tools/dealdb/common/Shuffle.h"
#include "tools/dealdb/freecell/Freecell.h"

namespace {

// The packaged database's budget and seed.
constexpr std::uint64_t kBudget = 200000;
constexpr std::uint64_t kSeed = 1;
constexpr int kDeals = 200;

double threadCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double quantile(std::vector<double> sorted, double q) {
  if (sorted.empty()) return 0.0;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t at = std::min(sorted.size() - 1, std::size_t(q * double(sorted.size() - 1) + 0.5));
  return sorted[at];
}

void solveKind(benchmark::State& state, int kind) {
  const auto info = dealdb::kindInfo(kind);
  const dealdb::FamilyOps ops = dealdb::familyOps(info->family);
  std::vector<dealdb::Deal> deals;
  for (int i = 0; i < kDeals; ++i)
    deals.push_back(dealdb::shuffledDeal(info->decks, dealdb::dealSeed(kSeed, kind, i)));
  std::vector<double> ms;
  std::int64_t solved = 0, unsolvable = 0, over = 0;
  for (auto _ : state) {
    for (const dealdb::Deal& deal : deals) {
      const double start = threadCpuMs();
      const auto r = ops.solve(deal, kind, kBudget);
      ms.push_back(threadCpuMs() - start);
      benchmark::DoNotOptimize(r.nodes);
      switch (r.status) {
        case dealdb::SolveResult::Status::Solved:
          ++solved;
          break;
        case dealdb::SolveResult::Status::Unsolvable:
          ++unsolvable;
          break;
        case dealdb::SolveResult::Status::OverBudget:
          ++over;
          break;
      }
    }
  }
  const double n = double(ms.size());
  double total = 0;
  for (double v : ms) total += v;
  state.counters["median_ms"] = quantile(ms, 0.5);
  state.counters["p90_ms"] = quantile(ms, 0.9);
  state.counters["mean_ms"] = n > 0 ? total / n : 0.0;
  state.counters["solved_share"] = n > 0 ? double(solved) / n : 0.0;
  state.counters["unsolvable_share"] = n > 0 ? double(unsolvable) / n : 0.0;
  state.counters["over_budget_share"] = n > 0 ? double(over) / n : 0.0;
}

void BM_PyramidKind5(benchmark::State& s) {
  solveKind(s, 5);
}
void BM_PyramidKind6(benchmark::State& s) {
  solveKind(s, 6);
}
void BM_PyramidKind116(benchmark::State& s) {
  solveKind(s, 116);
}
void BM_FreecellKind4(benchmark::State& s) {
  solveKind(s, 4);
}
void BM_KlondikeKind0(benchmark::State& s) {
  solveKind(s, 0);
}

// The text a command prints, or "" when it cannot be run.
std::string commandOutput(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string text;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  ::pclose(pipe);
  return text;
}

double childrenCpuMs() {
  rusage u{};
  ::getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Our Freecell solver against Debian's fc-solve on the numbered deals 1 to 1000, in one run:
// total CPU time (fc-solve's range solver, one process for all deals), nodes against fc-solve's
// checked states, and median solution length (fc-solve's lines "Move …", foundation moves
// included as in ours).
void BM_FreecellNumberedAgainstFcSolve(benchmark::State& state) {
  constexpr int kLast = 1000;
  std::vector<double> ourMoves, theirMoves;
  double ourMs = 0, theirMs = 0, ourNodes = 0, theirIters = 0;
  std::int64_t unsolved = 0;
  for (auto _ : state) {
    for (int n = 1; n <= kLast; ++n) {
      const dealdb::Deal deal = dealdb::freecell::numberedDeal(n);
      const double start = threadCpuMs();
      const auto r = dealdb::freecell::solve(deal, dealdb::freecell::kKind, kBudget);
      ourMs += threadCpuMs() - start;
      ourNodes += double(r.nodes);
      if (r.status == dealdb::SolveResult::Status::Solved) {
        ourMoves.push_back(double(r.moves.size()));
      } else {
        ++unsolved;
      }
    }
    const double before = childrenCpuMs();
    const std::string range =
        commandOutput("freecell-solver-range-parallel-solve 1 " + std::to_string(kLast) + " 1 -l lg 2>&1");
    theirMs += childrenCpuMs() - before;
    const auto at = range.rfind("total_num_iters=");
    if (at == std::string::npos) {
      state.SkipWithError("fc-solve's range solver could not be run");
      return;
    }
    theirIters = std::stod(range.substr(at + 16));
  }
  for (int n = 1; n <= kLast; ++n) {
    const std::string text = commandOutput("make-microsoft-freecell-board -t " + std::to_string(n) +
                                           " | fc-solve -l lg -m - 2>/dev/null");
    int moves = 0;
    for (std::size_t p = text.find("\nMove "); p != std::string::npos; p = text.find("\nMove ", p + 1))
      ++moves;
    if (moves > 0) theirMoves.push_back(double(moves));
  }
  state.counters["ours_total_ms"] = ourMs;
  state.counters["fcsolve_total_ms"] = theirMs;
  state.counters["time_ratio"] = theirMs > 0 ? ourMs / theirMs : 0.0;
  state.counters["ours_mean_nodes"] = ourNodes / kLast;
  state.counters["fcsolve_mean_checked"] = theirIters / kLast;
  state.counters["ours_median_moves"] = quantile(ourMoves, 0.5);
  state.counters["fcsolve_median_moves"] = quantile(theirMoves, 0.5);
  state.counters["length_ratio"] =
      quantile(theirMoves, 0.5) > 0 ? quantile(ourMoves, 0.5) / quantile(theirMoves, 0.5) : 0.0;
  state.counters["ours_max_moves"] =
      ourMoves.empty() ? 0.0 : *std::max_element(ourMoves.begin(), ourMoves.end());
  state.counters["ours_unsolved"] = double(unsolved);
}

// The packaged database as the build makes it: kinds 5 and 6, 1000 deals each, and the fixed
// stages' rows (the stage budget of the build rule).
constexpr std::uint64_t kStageBudget = 10000;
constexpr std::uint64_t kDemoBudget = 10000;

void BM_PackagedDatabaseBuild(benchmark::State& state) {
  dealdb::GenerateRequest request;
  request.threads = int(state.range(0));
  request.kinds = {5, 6};
  request.count = 1000;
  request.seed = kSeed;
  request.budget = kBudget;
  request.stages = true;
  request.stageBudget = kStageBudget;
  dealdb::GenerateResult result;
  for (auto _ : state) {
    result = dealdb::generate(request, nullptr);
    if (!result.ok()) state.SkipWithError(result.error.c_str());
  }
  // The share of tried deals solved, per kind (stage kinds as "stage_<kind>").
  for (const dealdb::KindStats& s : result.stats) {
    const std::string name = (s.stage ? "stage_" : "kind_") + std::to_string(s.kind) + "_solved";
    state.counters[name] = s.tried ? double(s.solved) / double(s.tried) : 0.0;
  }
}

// The demonstration table as the build makes it: one deal per kind.
void BM_DemoTableBuild(benchmark::State& state) {
  std::vector<int> missing;
  std::size_t made = 0;
  for (auto _ : state) {
    missing.clear();
    made = dealdb::makeDemoEntries({}, kSeed, kDemoBudget, 0, &missing).size();
  }
  if (!missing.empty()) state.SkipWithError("a kind found no demonstration deal");
  state.counters["kinds"] = double(made);
}

// 1000 solved deals of Klondike kind 0 on all cores.
void BM_KlondikeKind0Thousand(benchmark::State& state) {
  dealdb::KindStats stats;
  std::size_t got = 0;
  for (auto _ : state) {
    stats = dealdb::KindStats{0, false};
    got = dealdb::solveStream(0, kSeed, 1000, kBudget, 0, stats, nullptr).size();
  }
  state.counters["solved"] = double(got);
  state.counters["solved_share"] = stats.tried ? double(stats.solved) / double(stats.tried) : 0.0;
}

}  // namespace

BENCHMARK(BM_PyramidKind5)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_PyramidKind6)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_PyramidKind116)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_FreecellKind4)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_KlondikeKind0)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_FreecellNumberedAgainstFcSolve)->Unit(benchmark::kSecond)->Iterations(1);
// On one thread (the goal) and on all.
BENCHMARK(BM_PackagedDatabaseBuild)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_DemoTableBuild)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_KlondikeKind0Thousand)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
