// The game kinds the deal database knows, with the rule family and shape of each.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace dealdb {

/// Rule family: one solver and one move checker each.
enum class Family { Klondike, Freecell, Pyramid };

/// What the generator and the solvers need to know about a game kind.
struct KindInfo {
  int kind = 0;  ///< the game's kind number, stored as winning_data.game_id
  Family family = Family::Klondike;
  int decks = 1;          ///< full 52-card decks in a deal
  const char* name = "";  ///< short English name for progress lines and reports
};

/// Every kind the database can hold, in kind-number order (kinds above 900 live in a second
/// database that is never set up, so they are not here).
std::span<const KindInfo> allKinds();

/// The row of one kind, or nothing for a kind the database does not hold.
std::optional<KindInfo> kindInfo(int kind);

/// Why a kind cannot be generated, or "" when it can.
std::string kindRefusal(int kind);

}  // namespace dealdb
