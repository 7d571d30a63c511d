// The numbered Freecell deals every Freecell program shares, for comparisons with other solvers.
#include "tools/dealdb/freecell/Freecell.h"

#include <cstdint>

namespace dealdb::freecell {

Deal numberedDeal(int number) {
  // The classic linear congruential generator, seeded with the deal number, draws from a deck
  // ordered by rank (aces first) and within a rank clubs, diamonds, hearts, spades; each drawn
  // card is replaced by the last one left. The deal goes out row by row, as ours does.
  constexpr std::uint8_t kSuit[4] = {std::uint8_t(Suit::Clubs), std::uint8_t(Suit::Diamonds),
                                     std::uint8_t(Suit::Hearts), std::uint8_t(Suit::Spades)};
  int left[52];
  for (int i = 0; i < 52; ++i) left[i] = i;
  std::uint32_t seed = std::uint32_t(number);
  Deal deal;
  for (int n = 52; n > 0; --n) {
    seed = seed * 214013u + 2531011u;
    const int at = int((seed >> 16) & 0x7FFF) % n;
    const int c = left[at];
    left[at] = left[n - 1];
    deal.cards.push_back(Card{std::uint8_t(c / 4 + 1), kSuit[c % 4]});
  }
  return deal;
}

}  // namespace dealdb::freecell
