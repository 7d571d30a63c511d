// The deal string read and the ordering of a 52-card deck by it (goal: under 20 µs together).
#include <benchmark/benchmark.h>

#include "cardgame/TestTableGame.h"
#include "engine/base/Object.h"

namespace {

std::string sampleDeal() {
  std::string deal = "N";
  for (int i = 0; i < 52; ++i) {
    // As 7 and 52 share no factor, each card from 0 to 51 comes up exactly once. For i = 0 the
    // card is 3, written "04"; for i = 1 it is 10, written "0B".
    const int card = (i * 7 + 3) % 52;
    deal += static_cast<char>('0' + card / 13);
    deal += "123456789ABCD"[card % 13];
  }
  return deal;
}

void BM_ParseDealString(benchmark::State& state) {
  const std::string deal = sampleDeal();
  for (auto _ : state) benchmark::DoNotOptimize(CardGame::parseDealString(deal, 1, false));
}
BENCHMARK(BM_ParseDealString);

void BM_DealFromString(benchmark::State& state) {
  cardtest::registerCardFrames();
  cardtest::TestTableGame game;
  game.createAllCards();
  std::vector<engine::Ref<TCard>> kept(game.allCards.begin(), game.allCards.end());
  const std::string deal = sampleDeal();
  for (auto _ : state) {
    // Copied inside the timing, so each round orders a full deck from the same starting order.
    CardList deck = game.allCards;
    CardList ordered = game.createWinningDealsCardList(deal, deck);
    benchmark::DoNotOptimize(ordered.data());
  }
  // Locals go in reverse order, so kept releases its cards before game is destroyed; the list must
  // be empty by then.
  game.allCards.clear();
}
BENCHMARK(BM_DealFromString);

}  // namespace
