// The seeded shuffle: golden deal orders pin the generator, so a database rebuilds identically.
#include "tools/dealdb/common/Shuffle.h"

#include <gtest/gtest.h>

#include <set>

namespace dealdb {
namespace {

// Pins the card order that a seed yields. Ordered decks, one deal seed and the opening of shuffled
// deal strings are compared with fixed values, so a change in the generator's output fails here.
// The last test parses formatted deals of one to three decks back and compares neighbouring seeds.
TEST(Shuffle, OrderedDeckIsSuitMajorPerDeck) {
  const Deal two = orderedDeck(2);
  ASSERT_EQ(two.cards.size(), 104u);
  EXPECT_EQ(two.decks, 2);
  EXPECT_EQ(two.cards[0], (Card{1, 0}));
  EXPECT_EQ(two.cards[13], (Card{1, 1}));
  EXPECT_EQ(two.cards[51], (Card{13, 3}));
  // Four suits of 13 fill indices 0 to 51, so index 52 starts the second deck at the same card as
  // index 0.
  EXPECT_EQ(two.cards[52], (Card{1, 0}));
}

TEST(Shuffle, DealSeedsArePinnedAndDistinctPerKindAndSerial) {
  EXPECT_EQ(dealSeed(1, 5, 0), 3474659753338079219ull);
  std::set<std::uint64_t> seen;
  for (int kind : {0, 5, 6, 116}) {
    for (std::uint64_t serial = 0; serial < 100; ++serial) seen.insert(dealSeed(1, kind, serial));
  }
  // Four kinds times 100 serials make 400 insertions, so 400 entries mean that no two seeds
  // collided.
  EXPECT_EQ(seen.size(), 400u);
  EXPECT_NE(dealSeed(1, 5, 0), dealSeed(2, 5, 0));
}

struct Golden {
  int decks;
  std::uint64_t seed;
  const char* start;  // the first cards of the deal string
};

TEST(Shuffle, GoldenDealOrders) {
  const Golden cases[] = {
      {1, 0ull, "N2A35090B2D2C011139122B1B32343A263629310C"},
      {1, 1ull, "N06023635193B181A34053A31260807331D1B2232"},
      {1, 42ull, "N162A283C1B1532140D252B040A0B223B24172131"},
      {1, 3474659753338079219ull, "N3A2B0A26243C1322020627391C032A0723381D37"},  // kind 5, serial 0
      {2, 7ull, "N12093222272607131615352A1D2C3B1B1925341B"},
      {3, 2024ull, "N290A133931120B023705241329273D033B3B3322"},
  };
  for (const Golden& g : cases) {
    const std::string s = formatDealString(shuffledDeal(g.decks, g.seed));
    // Only the opening is compared: the deal string is cut to the golden's length, here N and 20
    // two-character cards.
    EXPECT_EQ(s.substr(0, std::string(g.start).size()), g.start) << "decks " << g.decks << " seed " << g.seed;
  }
}

TEST(Shuffle, EveryCardOncePerDeckAndSameSeedSameDeal) {
  for (int decks = 1; decks <= 3; ++decks) {
    const Deal d = shuffledDeal(decks, 99);
    const auto back = parseDealString(formatDealString(d), decks);
    EXPECT_TRUE(back.deal) << describe(back.error);
    EXPECT_EQ(shuffledDeal(decks, 99), d);
    EXPECT_NE(shuffledDeal(decks, 100), d);
  }
}

}  // namespace
}  // namespace dealdb
