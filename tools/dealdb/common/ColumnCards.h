// Card codes and the column rule shared by the Klondike and Freecell solvers.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dealdb/common/Move.h"

namespace dealdb {

/// Card code: suit * 13 + rank - 1 (0..51); the copies of a card in a multi-deck deal share it.
inline int rankOf(std::uint8_t code) { return code % 13 + 1; }
inline int suitOf(std::uint8_t code) { return code / 13; }
inline bool redOf(std::uint8_t code) { return (suitOf(code) & 1) != 0; }
/// May `card` lie on `below` in a column: other colour, one rank lower.
inline bool fitsOn(std::uint8_t card, std::uint8_t below) {
  return rankOf(card) + 1 == rankOf(below) && redOf(card) != redOf(below);
}

/// Where a solver's recorded moves go; null while searching.
using Recorder = std::vector<Move>*;

}  // namespace dealdb
