// Card codes and the column rule shared by the Klondike and Freecell solvers.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dealdb/common/Move.h"

namespace dealdb {

namespace detail {
// Rank and suit of every card code, looked up: the solvers ask for them millions of times.
struct CardParts {
  std::uint8_t rank[256];
  std::uint8_t suit[256];
  constexpr CardParts() : rank{}, suit{} {
    for (int c = 0; c < 256; ++c) {  // every byte, so that no code reads past the table
      rank[c] = std::uint8_t(c % 13 + 1);
      suit[c] = std::uint8_t(c / 13);
    }
  }
};
inline constexpr CardParts kCardParts{};
}  // namespace detail

/// Card code: suit * 13 + rank - 1 (0..51); the copies of a card in a multi-deck deal share it.
inline int rankOf(std::uint8_t code) {
  return detail::kCardParts.rank[code];
}
inline int suitOf(std::uint8_t code) {
  return detail::kCardParts.suit[code];
}
inline bool redOf(std::uint8_t code) {
  return (suitOf(code) & 1) != 0;
}
/// May `card` lie on `below` in a column: other colour, one rank lower.
inline bool fitsOn(std::uint8_t card, std::uint8_t below) {
  return rankOf(card) + 1 == rankOf(below) && redOf(card) != redOf(below);
}

/// Where a solver's recorded moves go; null while searching.
using Recorder = std::vector<Move>*;

}  // namespace dealdb
