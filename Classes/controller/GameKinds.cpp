// The table of game kinds, on the stored kind numbers of Games.
#include "GameKinds.h"

#include <array>

#include "Classes/cardgame/Games.h"
#include "Classes/rules/Pyramid.h"

namespace Solitaire {

namespace {

CardGame* makePyramid(int kind) {
  return new Pyramid(kind);
}

using G = Games;
using R = PyramidRules;
constexpr GameFamily kKlondike = GameFamily::Klondike;
constexpr GameFamily kFreecell = GameFamily::Freecell;
constexpr GameFamily kPyramid = GameFamily::Pyramid;

// NOTE: the Klondike and Freecell kinds are stored and offered by other apps, but have no class in
// this build: the controller makes no card game for them.
constexpr std::array<GameKind, 16> kKinds{{
    {G::GAME_TYPE_KLONDIKE1, kKlondike, 1, nullptr, nullptr},
    {G::GAME_TYPE_KLONDIKE3, kKlondike, 1, nullptr, nullptr},
    {G::GAME_TYPE_DOUBLE_KLONDIKE1, kKlondike, 2, nullptr, nullptr},
    {G::GAME_TYPE_DOUBLE_KLONDIKE3, kKlondike, 2, nullptr, nullptr},
    {G::GAME_TYPE_FREECELL, kFreecell, 1, nullptr, nullptr},
    {G::GAME_TYPE_PYRAMID, kPyramid, 1, makePyramid, &R::kThirteen},
    {G::GAME_TYPE_PYRAMID2, kPyramid, 1, makePyramid, &R::kThirteenOpen},
    {G::GAME_TYPE_PYRAMID_14, kPyramid, 1, makePyramid, &R::kFourteen},
    {G::GAME_TYPE_PYRAMID2_14, kPyramid, 1, makePyramid, &R::kFourteenOpen},
    {G::GAME_TYPE_KLONDIKE1_HARD, kKlondike, 1, nullptr, nullptr},
    {G::GAME_TYPE_DOUBLE_KLONDIKE1_HARD, kKlondike, 2, nullptr, nullptr},
    {G::GAME_TYPE_PYRAMID_VERY_EASY, kPyramid, 1, makePyramid, &R::kVeryOpen},
    {G::GAME_TYPE_TRIPLE_KLONDIKE1, kKlondike, 3, nullptr, nullptr},
    {G::GAME_TYPE_TRIPLE_KLONDIKE3, kKlondike, 3, nullptr, nullptr},
    {G::GAME_TYPE_KLONDIKE1_PACK2, kKlondike, 1, nullptr, nullptr},
    {G::GAME_TYPE_KLONDIKE3_PACK2, kKlondike, 1, nullptr, nullptr},
}};

}  // namespace

std::span<const GameKind> GameKinds::all() {
  return kKinds;
}

const GameKind* GameKinds::find(int kind) {
  for (const GameKind& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

CardGame* GameKinds::makeCardGame(int kind) {
  const GameKind* row = find(kind);
  return row != nullptr && row->make != nullptr ? row->make(kind) : nullptr;
}

}  // namespace Solitaire
