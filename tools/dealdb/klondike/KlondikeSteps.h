// The Klondike solver's moves: one player decision followed by the game's automatic moves.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dealdb/klondike/KlondikeTable.h"

namespace dealdb::klondike::detail {

inline constexpr std::uint8_t kNoColumn = 0xFF;
inline constexpr std::uint8_t kFromWaste = 0xFE;
inline constexpr std::uint8_t kBackUp = 0xFD;

/// One search step. Every step ends with `settle` (the game's automatic moves).
struct Step {
  enum class Kind : std::uint8_t {
    Run,       ///< column `from`, cards from `start` up, onto column `to`
    Talon,     ///< `turns` stock taps (a tap on an empty stock redeals), then the waste top onto
               ///< column `to` (or nothing, kNoColumn, when the taps themselves sent cards up)
    TakeBack,  ///< foundation `from`'s top onto column `to`, then a card onto it: column
               ///< `follow`'s cards from `start` up, or (`follow` kFromWaste) the waste top after
               ///< `turns` stock taps, while the game keeps the taken-back card down; or
               ///< (`follow` kBackUp) `turns` taps and the card back up: the taps pass a card
               ///< that the game would otherwise have sent up by itself
  };
  Kind kind = Kind::Run;
  std::uint8_t from = 0;
  std::uint8_t start = 0;
  std::uint8_t to = 0;
  std::uint8_t follow = 0;
  std::uint16_t turns = 0;
};

/// A position one step away, with the step and its ordering score.
struct Child {
  Table table;
  Step step;
  int score = 0;
};

/// Plays a step that `expand` produced (all its rule checks were made there).
void applyStep(Table& t, const Rules& r, const Step& step, Recorder rec);

/// Every step worth trying from a settled position, into `out` (cleared first).
void expand(const Table& t, const Rules& r, std::vector<Child>& out);

/// Higher is closer to a clear: turned-up cards weigh most, then foundation cards.
int scoreOf(const Table& t);

}  // namespace dealdb::klondike::detail
