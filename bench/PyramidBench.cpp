// Pyramid rule questions on a full table: the dead-end test and the hint search, as isGameOver
// runs them after every move and for every hint (goal: each under 20 microseconds).
#include <benchmark/benchmark.h>

#include "Classes/rules/PyramidRules.h"

namespace {

// A freshly dealt kind-6 table: 28 face-up cards, 24 on the stock, two redeals; the base row
// holds a few pairs so the hint search has moves to report.
PyramidTable fullTable(bool withPairs) {
  PyramidTable t;
  int n = 0;
  for (int r = 0; r < PyramidRules::kRows; ++r) {
    for (int c = 0; c <= r; ++c) {
      const int number = withPairs ? (n % 13) + 1 : 1 + (n % 2);
      t.pyramid.push_back({number, r, c, true, r == PyramidRules::kRows - 1, 0});
      ++n;
    }
  }
  for (int i = 0; i < 24; ++i) t.stock.push_back({(i % 13) + 1, 0, 0, false, true, 0});
  t.waste.push_back({6, 0, 0, true, true, 0});
  return t;
}

void BM_DeadEndTest_NoMoveOnTheTable(benchmark::State& state) {
  const PyramidTable t = fullTable(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(PyramidRules::searchMoves(t, PyramidRules::Search::DeadEnd));
  }
}
BENCHMARK(BM_DeadEndTest_NoMoveOnTheTable);

void BM_HintSearch_FullTable(benchmark::State& state) {
  const PyramidTable t = fullTable(true);
  for (auto _ : state) {
    benchmark::DoNotOptimize(PyramidRules::searchMoves(t, PyramidRules::Search::Hints));
  }
}
BENCHMARK(BM_HintSearch_FullTable);

// The game copies its piles into a table before each search; include that copy.
void BM_DeadEndTest_WithTableCopy(benchmark::State& state) {
  const PyramidTable t = fullTable(false);
  for (auto _ : state) {
    PyramidTable copy = t;
    benchmark::DoNotOptimize(PyramidRules::searchMoves(copy, PyramidRules::Search::DeadEnd));
  }
}
BENCHMARK(BM_DeadEndTest_WithTableCopy);

}  // namespace
