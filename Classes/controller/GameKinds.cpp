// The table of game kinds, on the stored kind numbers of Games.
#include "GameKinds.h"

#include <array>

#include "Classes/cardgame/Games.h"
#include "Classes/rules/Freecell.h"
#include "Classes/rules/Klondike.h"
#include "Classes/rules/Pyramid.h"

namespace Solitaire {

namespace {

// Has the signature of GameKind::make so that a table row can point to it. The kind is passed on
// because one class serves several rows, and the caller owns the new object.
CardGame* makePyramid(int kind) {
  return new Pyramid(kind);
}
CardGame* makeKlondike(int kind) {
  return new Klondike(kind);
}
CardGame* makeFreecell(int kind) {
  return new Freecell(kind);
}

using G = Games;
using R = PyramidRules;
using K = KlondikeRules;
constexpr GameFamily kKlondike = GameFamily::Klondike;
constexpr GameFamily kFreecell = GameFamily::Freecell;
constexpr GameFamily kPyramid = GameFamily::Pyramid;

// Each row gives kind, family, decks, maker, Pyramid rules and Klondike rules. A row fills only
// the rules pointer of its own family, and Freecell leaves both null. Rows may share rules:
// GAME_TYPE_KLONDIKE1_PACK2 plays by kDrawOne just as GAME_TYPE_KLONDIKE1 does. Keep the array
// size equal to the row count, since a larger size would add default rows with kind 0 and no
// maker.
constexpr std::array<GameKind, 16> kKinds{{
    {G::GAME_TYPE_KLONDIKE1, kKlondike, 1, makeKlondike, nullptr, &K::kDrawOne},
    {G::GAME_TYPE_KLONDIKE3, kKlondike, 1, makeKlondike, nullptr, &K::kDrawThree},
    {G::GAME_TYPE_DOUBLE_KLONDIKE1, kKlondike, 2, makeKlondike, nullptr, &K::kDoubleDrawOne},
    {G::GAME_TYPE_DOUBLE_KLONDIKE3, kKlondike, 2, makeKlondike, nullptr, &K::kDoubleDrawThree},
    {G::GAME_TYPE_FREECELL, kFreecell, 1, makeFreecell, nullptr, nullptr},
    {G::GAME_TYPE_PYRAMID, kPyramid, 1, makePyramid, &R::kThirteen, nullptr},
    {G::GAME_TYPE_PYRAMID2, kPyramid, 1, makePyramid, &R::kThirteenOpen, nullptr},
    {G::GAME_TYPE_PYRAMID_14, kPyramid, 1, makePyramid, &R::kFourteen, nullptr},
    {G::GAME_TYPE_PYRAMID2_14, kPyramid, 1, makePyramid, &R::kFourteenOpen, nullptr},
    {G::GAME_TYPE_KLONDIKE1_HARD, kKlondike, 1, makeKlondike, nullptr, &K::kDrawOneTwoRedeals},
    {G::GAME_TYPE_DOUBLE_KLONDIKE1_HARD, kKlondike, 2, makeKlondike, nullptr, &K::kDoubleDrawOneOneRedeal},
    {G::GAME_TYPE_PYRAMID_VERY_EASY, kPyramid, 1, makePyramid, &R::kVeryOpen, nullptr},
    {G::GAME_TYPE_TRIPLE_KLONDIKE1, kKlondike, 3, makeKlondike, nullptr, &K::kTripleDrawOne},
    {G::GAME_TYPE_TRIPLE_KLONDIKE3, kKlondike, 3, makeKlondike, nullptr, &K::kTripleDrawThree},
    {G::GAME_TYPE_KLONDIKE1_PACK2, kKlondike, 1, makeKlondike, nullptr, &K::kDrawOne},
    {G::GAME_TYPE_KLONDIKE3_PACK2, kKlondike, 1, makeKlondike, nullptr, &K::kDrawThree},
}};

}  // namespace

// The span views the static table without copying it, so it stays valid for the whole run.
std::span<const GameKind> GameKinds::all() {
  return kKinds;
}

// Compares stored numbers instead of indexing, because kind numbers have gaps and are not row
// positions. The result points into the table and must not be deleted.
const GameKind* GameKinds::find(int kind) {
  for (const GameKind& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// The row is tested before its maker, so an unknown kind gives null without a dereference.
CardGame* GameKinds::makeCardGame(int kind) {
  const GameKind* row = find(kind);
  return row != nullptr && row->make != nullptr ? row->make(kind) : nullptr;
}

}  // namespace Solitaire
