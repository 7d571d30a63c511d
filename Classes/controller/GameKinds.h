// The game kinds of this build and what each one is: its rule family, its deck count, the card game
// class that plays it and, for the Pyramid and Klondike families, the rules it plays by. The one
// table of kinds: the controller makes its card game from it, and Pyramid and Klondike read their
// rules from it.
#pragma once

#include <span>

#include "Classes/rules/KlondikeRules.h"
#include "Classes/rules/PyramidRules.h"

class CardGame;

namespace Solitaire {

/// The rule family of a kind: the deal tool has one solver for each.
enum class GameFamily { Klondike, Freecell, Pyramid };

/// One kind's row.
struct GameKind {
  int kind = 0;  ///< the stored kind number (Games::GAME_TYPE_*)
  GameFamily family = GameFamily::Klondike;
  int decks = 1;  ///< full 52-card decks in a deal
  /// Makes the card game of the kind.
  CardGame* (*make)(int kind) = nullptr;
  /// The rules of a Pyramid kind; null for the other families.
  const PyramidRules::Kind* pyramid = nullptr;
  /// The rules of a Klondike kind; null for the other families.
  const KlondikeRules::Kind* klondike = nullptr;
};

class GameKinds {
 public:
  /// Every kind, in kind-number order.
  static std::span<const GameKind> all();
  /// The kind's row, or null for a kind the build does not know.
  static const GameKind* find(int kind);
  /// A new card game for the kind (the caller owns it); null for an unknown kind.
  static CardGame* makeCardGame(int kind);
};

}  // namespace Solitaire
