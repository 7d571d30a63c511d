// The Klondike solver's compact table: fixed arrays, atomic moves that can write the replay
// text, and the automatic moves the game makes after every move.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dealdb/common/ColumnCards.h"
#include "tools/dealdb/common/Deal.h"
#include "tools/dealdb/common/Move.h"
#include "tools/dealdb/klondike/KlondikeKinds.h"

namespace dealdb::klondike::detail {

inline constexpr int kMaxColumns = 13;
inline constexpr int kMaxColumnCards = 26;  // 12 face-down cards under a king-to-ace run
inline constexpr int kMaxFoundations = 12;
inline constexpr int kMaxTalon = 65;
inline constexpr std::uint8_t kNoSuit = 0xFF;

using dealdb::fitsOn;
using dealdb::rankOf;
using dealdb::Recorder;
using dealdb::redOf;
using dealdb::suitOf;

/// The whole position. Columns list cards bottom first, the first `down` face down. The talon
/// holds the stock and waste in draw order: talon[0..wasteLen) is the waste (top last), the rest
/// is the stock (next card to draw first). Redeals keep this order, as the game does.
struct Table {
  std::uint8_t cards[kMaxColumns][kMaxColumnCards];
  std::uint8_t len[kMaxColumns];
  std::uint8_t down[kMaxColumns];
  std::uint8_t height[kMaxFoundations];
  std::uint8_t suit[kMaxFoundations];  // kNoSuit while the foundation is empty
  std::uint8_t talon[kMaxTalon];
  std::uint8_t talonLen;
  std::uint8_t wasteLen;
  std::int8_t redealsLeft;  // kUnlimitedRedeals or the turns left
  std::uint16_t home;       // cards on the foundations
  std::uint16_t faceDown;   // face-down cards in all columns
};

/// The fixed numbers of one kind, read by every operation.
struct Rules {
  int columns = 7;
  int foundations = 4;
  int draw = 1;
  int cards = 52;
};

Rules rulesOf(const Shape& shape);

/// The dealt table: column c gets the next c + 1 cards, the last one face up; the rest is stock.
Table dealTable(const Deal& deal, const Shape& shape);

/// The foundation the game's "any foundation" choice gives the card, or -1.
int foundationFor(const Table& t, const Rules& r, std::uint8_t card);
int firstEmptyColumn(const Table& t, const Rules& r);
bool stockEmpty(const Table& t);
bool canRedeal(const Table& t);

// Atomic moves; each assumes its rule check was made and records its replay move.
void draw(Table& t, const Rules& r, Recorder rec);
void redeal(Table& t, Recorder rec);
void columnToColumn(Table& t, int from, int start, int to, Recorder rec);
void columnToFoundation(Table& t, int from, int f, Recorder rec);
void wasteToColumn(Table& t, int to, Recorder rec);
void wasteToFoundation(Table& t, int f, Recorder rec);
void foundationToColumn(Table& t, int f, int to, Recorder rec);

/// The game's automatic moves after a move: a draw while the waste is empty and the stock is
/// not, and every column top or waste top that a foundation takes, until none is left.
void settle(Table& t, const Rules& r, Recorder rec);
/// The same, keeping the column tops in `held` (bit c for column c: cards taken back from a
/// foundation) out of them until any card goes up, which clears `held`. True when a card went up.
bool settle(Table& t, const Rules& r, std::uint16_t& held, Recorder rec);

/// Appends a compact copy of the position (a few bytes per card) to `out`.
void pack(const Table& t, const Rules& r, std::vector<std::uint8_t>& out);
/// Reads a position `pack` wrote at `in`.
Table unpack(const std::uint8_t* in, const Rules& r);

/// Position hash for the transposition table; the order of the columns does not count.
std::uint64_t hashOf(const Table& t, const Rules& r);

}  // namespace dealdb::klondike::detail
