// Solve time per deal for each rule family's solver, over a fixed stream of seeded deals
// (solved, unsolvable and over-budget deals alike, as the generator meets them).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "tools/dealdb/common/Families.h"
#include "tools/dealdb/common/Kinds.h"
#include "tools/dealdb/common/Shuffle.h"

namespace {

constexpr std::uint64_t kBudget = 200000;
constexpr int kDeals = 200;

void solveKind(benchmark::State& state, int kind) {
  const auto info = dealdb::kindInfo(kind);
  const dealdb::FamilyOps ops = dealdb::familyOps(info->family);
  if (!ops.available()) {
    state.SkipWithError("family not built");
    return;
  }
  std::vector<dealdb::Deal> deals;
  for (int i = 0; i < kDeals; ++i) deals.push_back(dealdb::shuffledDeal(info->decks, dealdb::dealSeed(1, kind, i)));
  std::size_t next = 0;
  std::int64_t solved = 0, tried = 0;
  for (auto _ : state) {
    const auto r = ops.solve(deals[next], kind, kBudget);
    benchmark::DoNotOptimize(r.nodes);
    solved += r.status == dealdb::SolveResult::Status::Solved ? 1 : 0;
    ++tried;
    next = (next + 1) % deals.size();
  }
  state.counters["solved_share"] = tried ? double(solved) / double(tried) : 0.0;
}

void BM_PyramidKind5(benchmark::State& s) { solveKind(s, 5); }
void BM_PyramidKind6(benchmark::State& s) { solveKind(s, 6); }
void BM_FreecellKind4(benchmark::State& s) { solveKind(s, 4); }
void BM_KlondikeKind0(benchmark::State& s) { solveKind(s, 0); }

}  // namespace

BENCHMARK(BM_PyramidKind5)->Unit(benchmark::kMillisecond)->Iterations(kDeals);
BENCHMARK(BM_PyramidKind6)->Unit(benchmark::kMillisecond)->Iterations(kDeals);
BENCHMARK(BM_FreecellKind4)->Unit(benchmark::kMillisecond)->Iterations(kDeals);
BENCHMARK(BM_KlondikeKind0)->Unit(benchmark::kMillisecond)->Iterations(kDeals);
