// One replayable move and the auto-play move-list text the game's replay reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dealdb {

/// Pile kinds as the game numbers them in a move list (its list types).
namespace pile {
inline constexpr int Column = 0;      ///< tableau column (Klondike, Freecell)
inline constexpr int Pyramid = 0;     ///< the pyramid (Pyramid)
inline constexpr int Foundation = 1;  ///< foundation (Klondike, Freecell)
inline constexpr int Discard = 1;     ///< discard pile (Pyramid)
inline constexpr int Stock = 2;       ///< stock; index 0 of its list is the stock base card
inline constexpr int Waste = 3;       ///< waste, first drawn card at index 0
inline constexpr int FreeCell = 4;    ///< free cell; index 0 of its list is the cell base card
inline constexpr int None = 255;      ///< "no second card" in the with-fields
inline constexpr int AnyPile = 99;    ///< target pile number meaning "pile n for card n"
}  // namespace pile

/// One move of a move list, field for field as the game's replay takes it.
/// Indexes are positions in the game's pile lists at the moment of the move (base cards count).
/// The replay takes `count` cards from the source: from a column, fromCard upward; from the
/// stock, fromCard upward but placed last-first; from the waste, fromCard downward.
struct Move {
  int fromType = 0, fromIndex = 0, fromCard = 0;
  int toType = 0, toIndex = 0, toCard = 0;
  int withType = pile::None, withIndex = pile::None, withCard = pile::None;
  int count = 1;

  bool hasWith() const { return withType != pile::None || withIndex != pile::None || withCard != pile::None; }
  friend bool operator==(const Move&, const Move&) = default;

  /// A move of `count` cards (6 numbers when count is 1, else 7).
  static Move transfer(int fromType, int fromIndex, int fromCard, int toType, int toIndex, int toCard,
                       int count = 1);
  /// A pair moved together (9 numbers); count is 1 as the game reads it.
  static Move pair(int fromType, int fromIndex, int fromCard, int withType, int withIndex, int withCard,
                   int toType, int toIndex, int toCard);
};

/// One move as text: "a-b-c-d-e-f", "…-count" or the 9-number pair form.
std::string formatMove(const Move& move);

/// The whole list, moves joined by ",".
std::string formatMoveList(const std::vector<Move>& moves);

/// Reads a list the way the game's replay does (fewer than 6 numbers in a move refuses the whole
/// list; 8 or 10+ numbers read as the 6-number form), but refuses any number the game would
/// silently wrap (outside 0..255 in a byte field, count below 1) and non-digit text.
std::optional<std::vector<Move>> parseMoveList(std::string_view text);

}  // namespace dealdb
