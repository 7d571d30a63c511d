// Freecell solver table: the deal, single moves with their replay text, automatic moves, hash.
#include "tools/dealdb/freecell/FreecellTable.h"

#include <algorithm>
#include <bit>

namespace dealdb::freecell::detail {

namespace {

std::uint8_t topOf(const Table& t, int c) {
  return t.cards[c][t.len[c] - 1];
}

std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint64_t bitOf(std::uint8_t card) {
  return std::uint64_t(1) << card;
}

void toFoundation(Table& t, std::uint8_t card) {
  const int f = foundationFor(t, card);
  t.suit[f] = std::uint8_t(suitOf(card));
  ++t.height[f];
  ++t.homeOf[suitOf(card)];
  ++t.home;
  t.where[card] = kEmpty;
  t.wanted &= ~bitOf(card);
  if (rankOf(card) < 13) t.wanted |= bitOf(std::uint8_t(card + 1));
}

std::uint64_t cellMix(std::uint8_t card) {
  return mix(0xCE11000ull + card);
}

// The card leaves its foundation (the last one laid there).
void fromFoundation(Table& t, std::uint8_t card) {
  int f = 0;
  while (t.suit[f] != suitOf(card)) ++f;
  if (--t.height[f] == 0) t.suit[f] = kEmpty;
  --t.homeOf[suitOf(card)];
  --t.home;
  if (rankOf(card) < 13) t.wanted &= ~bitOf(std::uint8_t(card + 1));
  t.wanted |= bitOf(card);
}

void putInCell(Table& t, int cell, std::uint8_t card) {
  t.mixSum += cellMix(card);
  t.cell[cell] = card;
  t.where[card] = kEmpty;
  t.reachable |= bitOf(card);
  --t.freeCells;
}

std::uint8_t takeFromCell(Table& t, int cell) {
  const std::uint8_t card = t.cell[cell];
  t.cell[cell] = kEmpty;
  t.mixSum -= cellMix(card);
  t.reachable &= ~bitOf(card);
  ++t.freeCells;
  return card;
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

std::uint64_t columnMixOf(const Table& t, int c) {
  return mix(t.columnKey[c] + t.len[c]);
}

// A column card above a lower card counts as in order (lying in order on the card below it) or
// out of order, for the search's estimate: counted when it comes, uncounted when it goes.
void push(Table& t, int c, std::uint8_t card) {
  const int i = t.len[c]++;
  t.cards[c][i] = card;
  t.where[card] = std::uint8_t(c << kPlaceShift | i);
  t.columnKey[c] += (std::uint64_t(card) + 1) * kPowers.p[i];
  t.stale = std::uint8_t(t.stale | 1 << c);
  const std::uint8_t rank = std::uint8_t(rankOf(card));
  if (i == 0) {
    t.lowest[c][i] = rank;
    t.run[c][i] = 1;
    --t.freeColumns;
    t.reachable |= bitOf(card);
    return;
  }
  const std::uint8_t below = t.cards[c][i - 1];
  const std::uint8_t lowest = t.lowest[c][i - 1];
  const bool fits = fitsOn(card, below);
  t.run[c][i] = fits ? std::uint8_t(t.run[c][i - 1] + 1) : 1;
  t.reachable = (t.reachable & ~bitOf(below)) | bitOf(card);
  if (rank <= lowest) {
    t.lowest[c][i] = rank;
    return;
  }
  t.lowest[c][i] = lowest;
  if (fits) {
    ++t.inOrder;
  } else {
    ++t.outOfOrder;
  }
}

std::uint8_t pop(Table& t, int c) {
  const int i = --t.len[c];
  const std::uint8_t card = t.cards[c][i];
  t.columnKey[c] -= (std::uint64_t(card) + 1) * kPowers.p[i];
  t.stale = std::uint8_t(t.stale | 1 << c);
  t.reachable &= ~bitOf(card);
  if (i == 0) {
    ++t.freeColumns;
    return card;
  }
  t.reachable |= bitOf(t.cards[c][i - 1]);
  // A card lay above a lower one when the least rank up to it is below its own.
  if (t.lowest[c][i] < rankOf(card)) {
    if (t.run[c][i] > 1) {
      --t.inOrder;
    } else {
      --t.outOfOrder;
    }
  }
  return card;
}

}  // namespace

Table dealTable(const Deal& deal) {
  Table t{};
  for (int i = 0; i < kCells; ++i) t.cell[i] = kEmpty;
  for (int f = 0; f < kFoundations; ++f) t.suit[f] = kEmpty;
  for (std::uint8_t& w : t.where) w = kEmpty;
  t.freeCells = kCells;
  t.freeColumns = kColumns;
  for (int s = 0; s < 4; ++s) t.wanted |= bitOf(std::uint8_t(s * 13));
  for (int c = 0; c < kColumns; ++c) {
    t.columnMix[c] = mix(0);
    t.mixSum += t.columnMix[c];
  }
  t.stale = 0;
  for (std::size_t k = 0; k < deal.cards.size() && k < 52; ++k) {
    const int c = int(k % kColumns);
    push(t, c, std::uint8_t(deal.cards[k].index()));
  }
  refreshHash(t);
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

int buriedAboveNext(const Table& t) {
  int n = 0;
  for (int s = 0; s < 4; ++s) {
    if (t.homeOf[s] == 13) continue;
    const std::uint8_t at = t.where[s * 13 + t.homeOf[s]];
    if (at != kEmpty) n += t.len[at >> kPlaceShift] - 1 - (at & kPlaceMask);
  }
  return n;
}

void columnToColumn(Table& t, int from, int count, int to, Recorder rec) {
  const int start = t.len[from] - count;
  if (rec) rec->push_back(Move::transfer(pile::Column, from, start + 1, pile::Column, to, t.len[to], count));
  // The run moves as a whole: within it every card lies in order on the one below, its top
  // stays a top, and only the cards at its two ends meet other cards.
  for (int j = t.len[from] - 1; j > start; --j) {
    const std::uint8_t card = t.cards[from][j];
    t.columnKey[from] -= (std::uint64_t(card) + 1) * kPowers.p[j];
    if (t.lowest[from][j] < rankOf(card)) --t.inOrder;
  }
  t.len[from] = std::uint8_t(start + 1);
  const std::uint8_t bottom = pop(t, from);
  push(t, to, bottom);
  for (int j = 1; j < count; ++j) {
    const std::uint8_t card = t.cards[from][start + j];
    const int i = t.len[to]++;
    t.cards[to][i] = card;
    t.where[card] = std::uint8_t(to << kPlaceShift | i);
    t.columnKey[to] += (std::uint64_t(card) + 1) * kPowers.p[i];
    t.run[to][i] = std::uint8_t(t.run[to][i - 1] + 1);
    const std::uint8_t lowest = t.lowest[to][i - 1];
    if (rankOf(card) > lowest) {
      t.lowest[to][i] = lowest;
      ++t.inOrder;
    } else {
      t.lowest[to][i] = std::uint8_t(rankOf(card));
    }
  }
  if (count > 1) {
    t.reachable = (t.reachable & ~bitOf(bottom)) | bitOf(t.cards[to][t.len[to] - 1]);
  }
}

void columnToCell(Table& t, int from, int cell, Recorder rec) {
  if (rec) rec->push_back(Move::transfer(pile::Column, from, t.len[from], pile::FreeCell, cell, 1));
  putInCell(t, cell, pop(t, from));
}

void columnToFoundation(Table& t, int from, Recorder rec) {
  const std::uint8_t card = topOf(t, from);
  const int f = foundationFor(t, card);
  if (rec)
    rec->push_back(Move::transfer(pile::Column, from, t.len[from], pile::Foundation, f, t.height[f] + 1));
  pop(t, from);
  toFoundation(t, card);
}

void cellToColumn(Table& t, int cell, int to, Recorder rec) {
  if (rec) rec->push_back(Move::transfer(pile::FreeCell, cell, 1, pile::Column, to, t.len[to]));
  push(t, to, takeFromCell(t, cell));
}

void cellToFoundation(Table& t, int cell, Recorder rec) {
  const int f = foundationFor(t, t.cell[cell]);
  if (rec) rec->push_back(Move::transfer(pile::FreeCell, cell, 1, pile::Foundation, f, t.height[f] + 1));
  toFoundation(t, takeFromCell(t, cell));
}

void settle(Table& t, Recorder rec, Settled* made) {
  // Most moves free no card a foundation wants: one test of the masks answers those.
  while ((t.reachable & t.wanted) != 0) {
    int from = kColumns;
    for (int i = 0; i < kCells && from == kColumns; ++i) {
      if (t.cell[i] != kEmpty && goesUp(t, t.cell[i])) from = -1 - i;
    }
    for (int c = 0; c < kColumns && from == kColumns; ++c) {
      if (t.len[c] > 0 && goesUp(t, topOf(t, c))) from = c;
    }
    if (from == kColumns) return;
    if (made) {
      made->card[made->count] = from < 0 ? t.cell[-1 - from] : topOf(t, from);
      made->from[made->count++] = std::int8_t(from);
    }
    if (from < 0) {
      cellToFoundation(t, -1 - from, rec);
    } else {
      columnToFoundation(t, from, rec);
    }
  }
}

void unsettle(Table& t, const Settled& made) {
  for (int k = made.count - 1; k >= 0; --k) {
    fromFoundation(t, made.card[k]);
    if (made.from[k] < 0) {
      putInCell(t, -1 - made.from[k], made.card[k]);
    } else {
      push(t, made.from[k], made.card[k]);
    }
  }
}

std::uint64_t hashOf(const Table& t) {
  // Sums of mixed parts do not depend on the order of columns or of cells; foundation heights
  // go by suit (which foundation holds a suit changes no move).
  std::uint64_t homes = 0;
  for (int s = 0; s < 4; ++s) homes |= std::uint64_t(t.homeOf[s]) << (8 * s);
  std::uint64_t h = t.mixSum;
  for (unsigned stale = t.stale; stale != 0; stale &= stale - 1) {
    const int c = std::countr_zero(stale);
    h += columnMixOf(t, c) - t.columnMix[c];
  }
  return h ^ mix(homes);
}

void refreshHash(Table& t) {
  for (int c = 0; c < kColumns; ++c) {
    if ((t.stale >> c & 1) == 0) continue;
    t.mixSum -= t.columnMix[c];
    t.columnMix[c] = columnMixOf(t, c);
    t.mixSum += t.columnMix[c];
  }
  t.stale = 0;
}

}  // namespace dealdb::freecell::detail
