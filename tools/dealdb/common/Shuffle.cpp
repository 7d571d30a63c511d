// Seeded deals: SplitMix64 per-deal seeds, mt19937_64 and Fisher–Yates.
#include "tools/dealdb/common/Shuffle.h"

#include <random>
#include <utility>

namespace dealdb {

namespace {

std::uint64_t splitMix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Uniform in [0, bound) by rejection: no modulo bias, and fully determined by the engine's output.
std::uint64_t below(std::mt19937_64& rng, std::uint64_t bound) {
  const std::uint64_t limit = ~std::uint64_t(0) - (~std::uint64_t(0) % bound);
  for (;;) {
    const std::uint64_t v = rng();
    if (v < limit) return v % bound;
  }
}

}  // namespace

Deal orderedDeck(int decks) {
  Deal deal;
  deal.decks = decks;
  deal.cards.reserve(std::size_t(52 * decks));
  for (int d = 0; d < decks; ++d) {
    for (int i = 0; i < 52; ++i) deal.cards.push_back(Card::fromIndex(i));
  }
  return deal;
}

std::uint64_t dealSeed(std::uint64_t runSeed, int kind, std::uint64_t serial) {
  return splitMix64(splitMix64(splitMix64(runSeed) ^ std::uint64_t(kind)) ^ serial);
}

Deal shuffledDeal(int decks, std::uint64_t seed) {
  Deal deal = orderedDeck(decks);
  std::mt19937_64 rng(seed);
  for (std::size_t i = deal.cards.size(); i > 1; --i) {
    const std::size_t j = std::size_t(below(rng, i));
    std::swap(deal.cards[i - 1], deal.cards[j]);
  }
  return deal;
}

}  // namespace dealdb
