// Pyramid rule questions on a full table: the dead-end test and the hint search, as isGameOver
// runs them after every move and for every hint, both as pure functions and through the real
// game on a freshly dealt table (goal: each under 20 microseconds).
#include "Classes/rules/Pyramid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Classes/cardgame/TCard.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/PyramidRules.h"
#include "cardgame/TestTableGame.h"
#include "support/DealtPyramid.h"
#include "support/PlayTable.h"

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

// ---- The real game on a freshly dealt table (args: kind, deal 0 stuck or 1 ordered) ----

namespace {

// A deal with no removal on the table: every base-row card is an ace or a two, the covered rows
// hold the high cards, so the dead-end test must look at every uncovered card and the waste.
std::string stuckDeal() {
  const char* order[] = {"0D", "1D", "2D", "3D", "0C", "1C", "2C", "3C", "0B", "1B", "2B", "3B", "0A", "1A",
                         "2A", "3A", "09", "19", "29", "39", "32", "01", "11", "21", "31", "02", "12", "22"};
  std::string deal = "N";
  for (const char* c : order) deal += c;
  const char ranks[] = "345678";
  for (int s = 0; s < 4; ++s) {
    for (const char r : std::string(ranks)) deal += std::string(1, char('0' + s)) + r;
  }
  return deal;
}

// The deck in suit order: the base row and the waste offer several removals.
std::string orderedDeal() {
  std::string deal = "N";
  for (int s = 0; s < 4; ++s) {
    for (const char r : std::string("123456789ABCD")) deal += std::string(1, char('0' + s)) + r;
  }
  return deal;
}

// A fixed deal on its controller, laid out with no play screen.
struct DealtTable {
  play_test::PlayTable table{1.7e9};
  Pyramid* game = nullptr;
  std::vector<engine::Ref<TCard>> kept;
  DealtTable(int kind, std::string deal) {
    cardtest::registerCardFrames();
    game = new play_test::DealtPyramid(kind, std::move(deal));
    table.makeController(kind, -1, -1, game);
    table.logic->setup();
    table.logic->start();
    game->startGame();
    kept.assign(game->allCards.begin(), game->allCards.end());
  }
};

void BM_PyramidIsGameOver_DealtTable(benchmark::State& state) {
  DealtTable t(int(state.range(0)), state.range(1) == 0 ? stuckDeal() : orderedDeal());
  if (t.game->pyramidCards.size() != 28) {
    state.SkipWithError("the deal did not lay out");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(t.game->isGameOver());
}
BENCHMARK(BM_PyramidIsGameOver_DealtTable)->ArgsProduct({{5, 6, 116}, {0, 1}});

void BM_PyramidHintSearch_DealtTable(benchmark::State& state) {
  DealtTable t(int(state.range(0)), state.range(1) == 0 ? stuckDeal() : orderedDeal());
  if (t.game->pyramidCards.size() != 28) {
    state.SkipWithError("the deal did not lay out");
    return;
  }
  SolitaireOptions::getInstance()->enableHint = true;
  for (auto _ : state) {
    t.game->hintCards.clear();
    benchmark::DoNotOptimize(t.game->isExistHint());
  }
  // The cards the last search marked, to show the search reported moves.
  state.counters["hint_cards"] = double(t.game->hintCards.size());
}
BENCHMARK(BM_PyramidHintSearch_DealtTable)->ArgsProduct({{5, 6, 116}, {0, 1}});

}  // namespace
