// Freecell solver table: the deal, single moves with their replay text, automatic moves, hash.
#include "tools/dealdb/freecell/FreecellTable.h"

namespace dealdb::freecell::detail {

namespace {

void record(Recorder rec, const Move& m) {
  if (rec) rec->push_back(m);
}

std::uint8_t topOf(const Table& t, int c) {
  return t.cards[c][t.len[c] - 1];
}

void toFoundation(Table& t, std::uint8_t card) {
  const int f = foundationFor(t, card);
  t.suit[f] = std::uint8_t(suitOf(card));
  ++t.height[f];
  ++t.homeOf[suitOf(card)];
  ++t.home;
}

// Powers of an odd constant: a column's key grows and shrinks by one term per card.
struct Powers {
  std::uint64_t p[kMaxColumnCards + 1];
  Powers() {
    p[0] = 1;
    for (int i = 1; i <= kMaxColumnCards; ++i) p[i] = p[i - 1] * 0x9E3779B97F4A7C15ull;
  }
};
const Powers kPowers;

void push(Table& t, int c, std::uint8_t card) {
  t.columnKey[c] += (std::uint64_t(card) + 1) * kPowers.p[t.len[c]];
  t.cards[c][t.len[c]++] = card;
}

void pop(Table& t, int c) {
  --t.len[c];
  t.columnKey[c] -= (std::uint64_t(t.cards[c][t.len[c]]) + 1) * kPowers.p[t.len[c]];
}

std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

Table dealTable(const Deal& deal) {
  Table t{};
  for (int i = 0; i < kCells; ++i) t.cell[i] = kEmpty;
  for (int f = 0; f < kFoundations; ++f) t.suit[f] = kEmpty;
  for (std::size_t k = 0; k < deal.cards.size() && k < 52; ++k) {
    const int c = int(k % kColumns);
    push(t, c, std::uint8_t(deal.cards[k].index()));
  }
  return t;
}

int foundationFor(const Table& t, std::uint8_t card) {
  for (int f = 0; f < kFoundations; ++f) {
    if (t.suit[f] == kEmpty ? rankOf(card) == 1
                            : t.suit[f] == suitOf(card) && t.height[f] + 1 == rankOf(card)) {
      return f;
    }
  }
  return -1;
}

int emptyCells(const Table& t) {
  int n = 0;
  for (int i = 0; i < kCells; ++i) n += t.cell[i] == kEmpty ? 1 : 0;
  return n;
}

int emptyColumns(const Table& t) {
  int n = 0;
  for (int c = 0; c < kColumns; ++c) n += t.len[c] == 0 ? 1 : 0;
  return n;
}

int firstEmptyCell(const Table& t) {
  for (int i = 0; i < kCells; ++i) {
    if (t.cell[i] == kEmpty) return i;
  }
  return -1;
}

int firstEmptyColumn(const Table& t) {
  for (int c = 0; c < kColumns; ++c) {
    if (t.len[c] == 0) return c;
  }
  return -1;
}

int topRun(const Table& t, int c) {
  int n = t.len[c] == 0 ? 0 : 1;
  while (n < t.len[c] && fitsOn(t.cards[c][t.len[c] - n], t.cards[c][t.len[c] - n - 1])) ++n;
  return n;
}

void columnToColumn(Table& t, int from, int count, int to, Recorder rec) {
  const int start = t.len[from] - count;
  record(rec, Move::transfer(pile::Column, from, start + 1, pile::Column, to, t.len[to], count));
  for (int i = 0; i < count; ++i) push(t, to, t.cards[from][start + i]);
  while (t.len[from] > start) pop(t, from);
}

void columnToCell(Table& t, int from, int cell, Recorder rec) {
  record(rec, Move::transfer(pile::Column, from, t.len[from], pile::FreeCell, cell, 1));
  t.cell[cell] = topOf(t, from);
  pop(t, from);
}

void columnToFoundation(Table& t, int from, Recorder rec) {
  const std::uint8_t card = topOf(t, from);
  const int f = foundationFor(t, card);
  record(rec, Move::transfer(pile::Column, from, t.len[from], pile::Foundation, f, t.height[f] + 1));
  toFoundation(t, card);
  pop(t, from);
}

void cellToColumn(Table& t, int cell, int to, Recorder rec) {
  record(rec, Move::transfer(pile::FreeCell, cell, 1, pile::Column, to, t.len[to]));
  push(t, to, t.cell[cell]);
  t.cell[cell] = kEmpty;
}

void cellToFoundation(Table& t, int cell, Recorder rec) {
  const int f = foundationFor(t, t.cell[cell]);
  record(rec, Move::transfer(pile::FreeCell, cell, 1, pile::Foundation, f, t.height[f] + 1));
  toFoundation(t, t.cell[cell]);
  t.cell[cell] = kEmpty;
}

void settle(Table& t, Recorder rec) {
  for (;;) {
    bool moved = false;
    for (int i = 0; i < kCells && !moved; ++i) {
      if (t.cell[i] != kEmpty && goesUp(t, t.cell[i])) {
        cellToFoundation(t, i, rec);
        moved = true;
      }
    }
    for (int c = 0; c < kColumns && !moved; ++c) {
      if (t.len[c] > 0 && goesUp(t, topOf(t, c))) {
        columnToFoundation(t, c, rec);
        moved = true;
      }
    }
    if (!moved) return;
  }
}

std::uint64_t hashOf(const Table& t) {
  // Sums of mixed parts do not depend on the order of columns or of cells.
  std::uint64_t h = 0;
  for (int c = 0; c < kColumns; ++c) h += mix(t.columnKey[c] + t.len[c]);
  for (int i = 0; i < kCells; ++i) {
    if (t.cell[i] != kEmpty) h += mix(0xCE11000ull + t.cell[i]);
  }
  // Foundation heights by suit (which foundation holds a suit changes no move).
  std::uint64_t homes = 0;
  for (int s = 0; s < 4; ++s) homes |= std::uint64_t(t.homeOf[s]) << (8 * s);
  return h ^ mix(homes);
}

}  // namespace dealdb::freecell::detail
