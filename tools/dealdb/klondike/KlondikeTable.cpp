// Klondike solver table: dealing, atomic moves with their replay text, automatic moves, hash.
#include "tools/dealdb/klondike/KlondikeTable.h"

#include <algorithm>
#include <cstring>

namespace dealdb::klondike::detail {

namespace {

// The SplitMix64 step. Values are scrambled this way before hashOf adds them up, so that sums of
// similar inputs rarely coincide.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// FNV-1a over n bytes, sensitive to their order. The caller supplies the start value, so one hash
// can be chained into the next; with n = 0 it comes back unchanged.
std::uint64_t fnv(std::uint64_t h, const std::uint8_t* bytes, int n) {
  for (int i = 0; i < n; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
  return h;
}

void record(Recorder rec, const Move& m) {
  if (rec) rec->push_back(m);
}

int stockListSize(const Table& t) {
  return 1 + t.talonLen - t.wasteLen;
}  // base card included

/// Cuts a column to `newLen` cards and turns a face-down new top up, as the game does.
void shrinkColumn(Table& t, int c, int newLen) {
  t.len[c] = std::uint8_t(newLen);
  // The new length equals `down` only when the new top is face down: a column of 5 with 4 down,
  // cut to 4, ends with 3 down. This keeps at least one card face up in every non-empty column and
  // faceDown in step with the columns.
  if (newLen > 0 && newLen == t.down[c]) {
    --t.down[c];
    --t.faceDown;
  }
}

std::uint8_t popColumn(Table& t, int c) {
  std::uint8_t card = t.cards[c][t.len[c] - 1];
  shrinkColumn(t, c, t.len[c] - 1);
  return card;
}

std::uint8_t popWaste(Table& t) {
  int top = t.wasteLen - 1;
  std::uint8_t card = t.talon[top];
  // Closes the gap so that the stock still starts right at talon[wasteLen] once both lengths drop
  // by one.
  std::memmove(&t.talon[top], &t.talon[top + 1], std::size_t(t.talonLen - top - 1));
  --t.talonLen;
  --t.wasteLen;
  return card;
}

void pushFoundation(Table& t, int f, std::uint8_t card) {
  t.suit[f] = std::uint8_t(suitOf(card));
  ++t.height[f];
  ++t.home;
}

}  // namespace

// Redeals are left out because they run down during play; the table carries them in redealsLeft.
Rules rulesOf(const Shape& shape) {
  Rules r;
  r.columns = shape.columns;
  r.foundations = shape.foundations;
  r.draw = shape.draw;
  r.cards = shape.cards();
  return r;
}

Table dealTable(const Deal& deal, const Shape& shape) {
  Table t;
  std::memset(&t, 0, sizeof t);
  // Zero is a real suit, so empty foundations need their own mark.
  std::memset(t.suit, kNoSuit, sizeof t.suit);
  t.redealsLeft = std::int8_t(shape.redeals);
  std::size_t next = 0;
  for (int c = 0; c < shape.columns; ++c) {
    for (int row = 0; row <= c && next < deal.cards.size(); ++row) {
      t.cards[c][t.len[c]++] = std::uint8_t(deal.cards[next++].index());
    }
    t.down[c] = t.len[c] > 0 ? std::uint8_t(t.len[c] - 1) : 0;
    t.faceDown += t.down[c];
  }
  while (next < deal.cards.size() && t.talonLen < kMaxTalon) {
    t.talon[t.talonLen++] = std::uint8_t(deal.cards[next++].index());
  }
  return t;
}

int foundationFor(const Table& t, const Rules& r, std::uint8_t card) {
  int rank = rankOf(card);
  int suit = suitOf(card);
  for (int f = 0; f < r.foundations; ++f) {
    // An ace takes the first empty foundation. Any other card needs its own suit at exactly one
    // rank less, so a 7 needs height 6; when several copies of the suit match, the lowest index
    // wins.
    if (rank == 1 ? t.height[f] == 0 : (t.suit[f] == suit && t.height[f] == rank - 1)) return f;
  }
  return -1;
}

int firstEmptyColumn(const Table& t, const Rules& r) {
  for (int c = 0; c < r.columns; ++c) {
    if (t.len[c] == 0) return c;
  }
  return -1;
}

bool stockEmpty(const Table& t) {
  return t.wasteLen == t.talonLen;
}

// Unlimited redeals are stored as -1, so they pass the test against 0 as well.
bool canRedeal(const Table& t) {
  return stockEmpty(t) && t.wasteLen > 0 && t.redealsLeft != 0;
}

void draw(Table& t, const Rules& r, Recorder rec) {
  // The last draw may be short: with 2 cards left and 3 per draw, n is 2. The move is recorded
  // before wasteLen changes because its positions describe the table before the draw.
  int n = std::min(r.draw, t.talonLen - t.wasteLen);
  record(rec, Move::transfer(pile::Stock, 0, stockListSize(t) - n, pile::Waste, 0, t.wasteLen, n));
  t.wasteLen = std::uint8_t(t.wasteLen + n);
}

// No card moves in the array: the talon is already in draw order, so setting wasteLen to 0 turns
// the whole waste back into stock.
void redeal(Table& t, Recorder rec) {
  record(rec, Move::transfer(pile::Waste, 0, t.wasteLen - 1, pile::Stock, 0, 1, t.wasteLen));
  t.wasteLen = 0;
  if (t.redealsLeft > 0) --t.redealsLeft;
}

void columnToColumn(Table& t, int from, int start, int to, Recorder rec) {
  int count = t.len[from] - start;
  record(rec, Move::transfer(pile::Column, from, start + 1, pile::Column, to, t.len[to], count));
  // The cards must be copied before the source column is cut, and the two columns must differ.
  std::memcpy(&t.cards[to][t.len[to]], &t.cards[from][start], std::size_t(count));
  t.len[to] = std::uint8_t(t.len[to] + count);
  shrinkColumn(t, from, start);
}

void columnToFoundation(Table& t, int from, int f, Recorder rec) {
  record(rec, Move::transfer(pile::Column, from, t.len[from], pile::Foundation, f, t.height[f] + 1));
  pushFoundation(t, f, popColumn(t, from));
}

void wasteToColumn(Table& t, int to, Recorder rec) {
  record(rec, Move::transfer(pile::Waste, 0, t.wasteLen - 1, pile::Column, to, t.len[to]));
  t.cards[to][t.len[to]++] = popWaste(t);
}

void wasteToFoundation(Table& t, int f, Recorder rec) {
  record(rec, Move::transfer(pile::Waste, 0, t.wasteLen - 1, pile::Foundation, f, t.height[f] + 1));
  pushFoundation(t, f, popWaste(t));
}

void foundationToColumn(Table& t, int f, int to, Recorder rec) {
  record(rec, Move::transfer(pile::Foundation, f, t.height[f], pile::Column, to, t.len[to]));
  // A foundation stores only suit and height, so its top card is rebuilt from them: suit 2 at
  // height 5 gives 2 * 13 + 5 - 1 = 30. The height must be at least 1.
  std::uint8_t card = std::uint8_t(t.suit[f] * 13 + t.height[f] - 1);
  t.cards[to][t.len[to]++] = card;
  --t.height[f];
  --t.home;
  // Without this, hashOf would count the emptied foundation as a height of 0 and tell it apart
  // from one never used.
  if (t.height[f] == 0) t.suit[f] = kNoSuit;
}

// Sends up one card per pass and then starts over, since each card may free another. Columns go
// first, from the lowest index, and the waste top only when no column top can go. The order
// decides the recorded replay as well as the position.
bool settle(Table& t, const Rules& r, std::uint16_t& held, Recorder rec) {
  bool up = false;
  for (;;) {
    if (t.wasteLen == 0 && !stockEmpty(t)) {
      draw(t, r, rec);
      continue;
    }
    bool moved = false;
    for (int c = 0; c < r.columns && !moved; ++c) {
      if (t.len[c] == 0 || ((held >> c) & 1) != 0) continue;
      const int f = foundationFor(t, r, t.cards[c][t.len[c] - 1]);
      if (f < 0) continue;
      columnToFoundation(t, c, f, rec);
      moved = true;
    }
    if (!moved && t.wasteLen > 0) {
      const int f = foundationFor(t, r, t.talon[t.wasteLen - 1]);
      if (f >= 0) {
        wasteToFoundation(t, f, rec);
        moved = true;
      }
    }
    // Draws alone do not count as progress here, so the result is true only if a card reached a
    // foundation.
    if (!moved) return up;
    up = true;
    held = 0;  // a card reached a foundation: held cards play again
  }
}

void settle(Table& t, const Rules& r, Recorder rec) {
  std::uint16_t none = 0;
  settle(t, r, none, rec);
}

// unpack must read the fields in this same order. home and faceDown are not written, because
// unpack adds them up again from the heights and the down counts.
void pack(const Table& t, const Rules& r, std::vector<std::uint8_t>& out) {
  for (int c = 0; c < r.columns; ++c) {
    out.push_back(t.len[c]);
    out.push_back(t.down[c]);
    out.insert(out.end(), t.cards[c], t.cards[c] + t.len[c]);
  }
  out.insert(out.end(), t.height, t.height + r.foundations);
  out.insert(out.end(), t.suit, t.suit + r.foundations);
  out.push_back(t.talonLen);
  out.push_back(t.wasteLen);
  out.push_back(std::uint8_t(t.redealsLeft));
  out.insert(out.end(), t.talon, t.talon + t.talonLen);
}

Table unpack(const std::uint8_t* in, const Rules& r) {
  Table t;
  std::memset(&t, 0, sizeof t);
  std::memset(t.suit, kNoSuit, sizeof t.suit);
  for (int c = 0; c < r.columns; ++c) {
    t.len[c] = *in++;
    t.down[c] = *in++;
    std::memcpy(t.cards[c], in, t.len[c]);
    in += t.len[c];
    t.faceDown = std::uint16_t(t.faceDown + t.down[c]);
  }
  std::memcpy(t.height, in, std::size_t(r.foundations));
  in += r.foundations;
  std::memcpy(t.suit, in, std::size_t(r.foundations));
  in += r.foundations;
  for (int f = 0; f < r.foundations; ++f) t.home = std::uint16_t(t.home + t.height[f]);
  t.talonLen = *in++;
  t.wasteLen = *in++;
  // The cast restores the sign: unlimited redeals are packed as 255 and come back as -1.
  t.redealsLeft = std::int8_t(*in++);
  std::memcpy(t.talon, in, t.talonLen);
  return t;
}

std::uint64_t hashOf(const Table& t, const Rules& r) {
  std::uint64_t columns = 0;
  for (int c = 0; c < r.columns; ++c) {
    // The down count goes into the start value, so equal cards with a different number face up
    // hash differently.
    std::uint64_t h = fnv(0xCBF29CE484222325ull ^ t.down[c], t.cards[c], t.len[c]);
    // Addition ignores order, which makes tables with swapped columns hash alike.
    columns += mix(h);
  }
  std::uint64_t talon = 0;
  if (r.draw == 1 && t.redealsLeft == kUnlimitedRedeals) {
    // Drawing one card with endless redeals reaches every talon card from anywhere: the talon
    // is a set, and where the waste stands does not change what can be won.
    for (int i = 0; i < t.talonLen; ++i) talon += mix(0x5151ull + t.talon[i]);
  } else {
    talon = fnv(0x84222325CBF29CE4ull, t.talon, t.talonLen);
    // The shift keeps the waste length clear of the redeal byte: 3 waste cards and 2 redeals give
    // 3 * 256 + 2 = 770.
    talon = mix(talon ^ (std::uint64_t(t.wasteLen) << 8) ^ std::uint64_t(std::uint8_t(t.redealsLeft)));
  }
  // Foundations as a multiset per suit: which index holds a suit does not change the play.
  std::uint8_t heights[kMaxFoundations];
  std::uint64_t found = 0;
  for (int s = 0; s < 4; ++s) {
    int n = 0;
    for (int f = 0; f < r.foundations; ++f) {
      if (t.suit[f] == s) heights[n++] = t.height[f];
    }
    // Sorting makes heights 9 and 4 hash the same as 4 and 9.
    for (int i = 1; i < n; ++i) {  // at most three copies of a suit
      for (int j = i; j > 0 && heights[j - 1] > heights[j]; --j) std::swap(heights[j - 1], heights[j]);
    }
    // Chaining through `found` with the suit number ties each group of heights to its suit.
    found = fnv(found ^ std::uint64_t(s + 1), heights, n);
  }
  return mix(columns ^ mix(talon + found));
}

}  // namespace dealdb::klondike::detail
