// The Freecell solver's compact table: fixed arrays, moves that can write the replay text, and
// the automatic foundation moves the game makes after every move.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dealdb/common/ColumnCards.h"
#include "tools/dealdb/common/Deal.h"
#include "tools/dealdb/common/Move.h"

namespace dealdb::freecell::detail {

inline constexpr int kColumns = 8;
inline constexpr int kCells = 4;
inline constexpr int kFoundations = 4;
inline constexpr int kMaxColumnCards = 20;  // 7 dealt cards under a king-to-ace run
inline constexpr std::uint8_t kEmpty = 0xFF;
// A column card's place: its column above kPlaceShift bits, its index below.
inline constexpr int kPlaceShift = 5;
inline constexpr int kPlaceMask = (1 << kPlaceShift) - 1;

using dealdb::fitsOn;
using dealdb::rankOf;
using dealdb::Recorder;
using dealdb::redOf;
using dealdb::suitOf;

/// The whole position. Columns list cards bottom first. Foundations are not tied to a suit:
/// an ace takes the first empty one, so `suit` says which suit each one holds. Besides the cards
/// it keeps what the search asks of every position, updated card by card as the moves go, so
/// that no question needs a walk over the columns.
struct Table {
  std::uint8_t cards[kColumns][kMaxColumnCards];
  std::uint8_t lowest[kColumns][kMaxColumnCards];  // least rank from the column's bottom to here
  std::uint8_t run[kColumns][kMaxColumnCards];     // cards of the ordered run that ends here
  std::uint8_t len[kColumns];
  std::uint8_t cell[kCells];          // kEmpty or a card
  std::uint8_t height[kFoundations];  // cards on each foundation
  std::uint8_t suit[kFoundations];    // kEmpty while the foundation is empty
  std::uint8_t home;                  // cards on all foundations
  std::uint8_t homeOf[4];             // cards on the foundation of each suit
  std::uint8_t freeCells;             // empty free cells
  std::uint8_t freeColumns;           // empty columns
  std::uint8_t inOrder;               // column cards above a lower card, lying in order on the card below
  std::uint8_t outOfOrder;            // the same, out of order
  std::uint8_t where[52];             // a column card's column * kMaxColumnCards + index, else kEmpty
  std::uint64_t reachable;            // bit per card: column tops and free-cell cards
  std::uint64_t wanted;               // bit per card: the next card of each suit's foundation
  std::uint64_t columnKey[kColumns];  // sum of (card + 1) * P^i over the column, kept by every move
  std::uint64_t columnMix[kColumns];  // each column's mixed key, unless its bit in `stale` is set
  std::uint64_t mixSum;               // the columnMix values and the free-cell cards' mixed keys
  std::uint8_t stale;                 // bit per column moved since its columnMix was made
};

/// The dealt table: the deck goes out row by row, left to right, over the 8 columns.
Table dealTable(const Deal& deal);

/// The foundation the game's "any foundation" choice gives the card, or -1.
int foundationFor(const Table& t, std::uint8_t card);
/// Whether a foundation takes the card (quicker than foundationFor).
inline bool goesUp(const Table& t, std::uint8_t card) {
  return t.homeOf[suitOf(card)] + 1 == rankOf(card);
}
inline int emptyCells(const Table& t) {
  return t.freeCells;
}
inline int emptyColumns(const Table& t) {
  return t.freeColumns;
}
int firstEmptyCell(const Table& t);
int firstEmptyColumn(const Table& t);
/// Cards of the ordered run at the top of column c (0 for an empty column).
inline int topRun(const Table& t, int c) {
  return t.len[c] == 0 ? 0 : t.run[c][t.len[c] - 1];
}
/// Cards above the next card of each suit's foundation, over the suits whose next card lies in
/// a column.
int buriedAboveNext(const Table& t);

// Single moves; each assumes its rule check was made and records its replay move.
void columnToColumn(Table& t, int from, int count, int to, Recorder rec);
void columnToCell(Table& t, int from, int cell, Recorder rec);
void columnToFoundation(Table& t, int from, Recorder rec);
void cellToColumn(Table& t, int cell, int to, Recorder rec);
void cellToFoundation(Table& t, int cell, Recorder rec);

/// The automatic moves one settle made, in order, so that a search can take them back.
struct Settled {
  int count = 0;
  std::uint8_t card[52];
  std::int8_t from[52];  // the column, or -1 - the free cell
};

/// The game's automatic moves after a move: the first free-cell card, else the first column
/// top, that a foundation takes goes up, until none is left. `made` (when given) lists them.
void settle(Table& t, Recorder rec, Settled* made = nullptr);
/// Takes back the moves a settle made, last first, leaving the table as it was before it.
void unsettle(Table& t, const Settled& made);

/// Position hash for the transposition table; the order of columns and of cells does not count.
/// Mixes again only the columns moved since the last `refreshHash`.
std::uint64_t hashOf(const Table& t);
/// Brings the stored mixed keys up to date, for a table whose children will be hashed.
void refreshHash(Table& t);

}  // namespace dealdb::freecell::detail
