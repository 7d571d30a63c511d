// Exhaustive Klondike search: every legal move, exact position keys, taken-back cards held down.
#include "tools/dealdb/klondike/KlondikeExact.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "tools/dealdb/common/PositionSet.h"
#include "tools/dealdb/klondike/KlondikeSteps.h"

namespace dealdb::klondike::detail {

namespace {

/// A position with the columns whose top card came down from a foundation and is kept out of
/// the automatic moves (bit c for column c).
struct Held {
  Table t;
  // The bit belongs to the column's top card, so it has to be cleared or moved whenever that top
  // changes.
  std::uint16_t held = 0;
};

/// One player move of the exhaustive search.
struct Play {
  enum class Kind : std::uint8_t { Tap, WasteToColumn, Run, TakeBack, TopToFoundation };
  Kind kind = Kind::Tap;
  std::uint8_t from = 0;   // column (Run, TopToFoundation; kFromWaste for the waste) or foundation
  std::uint8_t start = 0;  // first card of the run
  std::uint8_t to = 0;     // column
};

// The SplitMix64 step. Its operations can be undone, so two different inputs never give the same
// output.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

/// Two independent 64-bit hashes of a byte string.
void hashBytes(const std::uint8_t* bytes, int n, std::uint64_t& a, std::uint64_t& b) {
  for (int i = 0; i < n; ++i) {
    // The first hash is FNV-1a, which depends on order by chaining.
    a = (a ^ bytes[i]) * 0x100000001B3ull;
    // The index sits above the byte's 8 bits, so equal bytes at different places feed in different
    // values.
    b = mix(b ^ (std::uint64_t(bytes[i]) + 0x100 * std::uint64_t(i)));
  }
}

// Column hashes are added, so the order of columns does not count. The held bit goes into its own
// column's hash, because the same cards with a held top settle differently.
dealdb::detail::WideKey keyOf(const Held& p, const Rules& r) {
  const Table& t = p.t;
  std::uint64_t lo = 0, hi = 0;
  for (int c = 0; c < r.columns; ++c) {
    std::uint64_t a = 0xCBF29CE484222325ull ^ t.down[c] ^ (std::uint64_t((p.held >> c) & 1) << 8);
    std::uint64_t b = 0x243F6A8885A308D3ull + a;
    hashBytes(t.cards[c], t.len[c], a, b);
    lo += mix(a);
    hi += mix(b ^ 0x5555);
  }
  // Waste and stock share the talon array, so wasteLen is needed to tell where one ends and the
  // other begins.
  std::uint64_t a = 0x84222325CBF29CE4ull ^ (std::uint64_t(t.wasteLen) << 8) ^ std::uint8_t(t.redealsLeft);
  std::uint64_t b = mix(a);
  hashBytes(t.talon, t.talonLen, a, b);
  // Foundations as heights per suit, sorted: which foundation holds a suit changes nothing.
  for (int s = 0; s < 4; ++s) {
    std::uint8_t heights[kMaxFoundations];
    int n = 0;
    for (int f = 0; f < r.foundations; ++f) {
      if (t.suit[f] == s) heights[n++] = t.height[f];
    }
    // Heights 5 and 3 of one suit become 3, 5 whichever foundation holds which.
    for (int i = 1; i < n; ++i) {  // at most three copies of a suit
      for (int j = i; j > 0 && heights[j - 1] > heights[j]; --j) std::swap(heights[j - 1], heights[j]);
    }
    // The mark separates the suits. Without it, a lone height 3 would hash the same for one suit
    // as for another.
    const std::uint8_t mark = std::uint8_t(0xF0 + s);
    hashBytes(&mark, 1, a, b);
    hashBytes(heights, n, a, b);
  }
  return {lo ^ mix(a), hi ^ mix(b + 1)};
}

// The column must not be empty.
std::uint8_t topOf(const Table& t, int c) {
  return t.cards[c][t.len[c] - 1];
}

bool takes(const Table& t, int to, std::uint8_t card) {
  return t.len[to] == 0 ? rankOf(card) == 13 : fitsOn(card, topOf(t, to));
}

// Plays one move from plays() without checking it again, keeps the held bits in step, then lets
// the automatic moves run. The positions compared by the search are therefore settled ones.
void apply(Held& p, const Rules& r, const Play& m, Recorder rec) {
  Table& t = p.t;
  const std::uint16_t toBit = std::uint16_t(1u << m.to);
  switch (m.kind) {
    case Play::Kind::Tap:
      if (!stockEmpty(t)) {
        draw(t, r, rec);
      } else {
        redeal(t, rec);
      }
      break;
    case Play::Kind::WasteToColumn:
      wasteToColumn(t, m.to, rec);
      p.held &= std::uint16_t(~toBit);
      break;
    case Play::Kind::Run: {
      // Read before the move, since both columns' bits are cleared below. A held top moving from
      // column 2 to column 5 changes the mask from bit 2 to bit 5.
      const bool wasHeld = ((p.held >> m.from) & 1) != 0;
      columnToColumn(t, m.from, m.start, m.to, rec);
      p.held &= std::uint16_t(~(toBit | (1u << m.from)));
      if (wasHeld) p.held |= toBit;  // the held card moves on as the run's top
      break;
    }
    case Play::Kind::TakeBack:
      foundationToColumn(t, m.from, m.to, rec);
      p.held |= toBit;
      break;
    case Play::Kind::TopToFoundation:
      if (m.from == kFromWaste) {
        wasteToFoundation(t, foundationFor(t, r, t.talon[t.wasteLen - 1]), rec);
      } else {
        columnToFoundation(t, m.from, foundationFor(t, r, topOf(t, m.from)), rec);
      }
      // A card the player sends up releases every held column, as clearNoAutoMove() does in the
      // checker.
      p.held = 0;
      break;
  }
  settle(t, r, p.held, rec);
}

/// Every legal player move; a king goes only to the first empty column (the others are the same
/// position with the columns in another order).
void plays(const Held& p, const Rules& r, std::vector<Play>& out) {
  const Table& t = p.t;
  out.clear();
  const int empty = firstEmptyColumn(t, r);
  auto target = [&](int d, std::uint8_t card) {
    return t.len[d] == 0 ? d == empty && rankOf(card) == 13 : takes(t, d, card);
  };
  if (!stockEmpty(t) || canRedeal(t)) out.push_back(Play{Play::Kind::Tap, 0, 0, 0});
  if (t.wasteLen > 0) {
    const std::uint8_t card = t.talon[t.wasteLen - 1];
    if (foundationFor(t, r, card) >= 0) out.push_back(Play{Play::Kind::TopToFoundation, kFromWaste, 0, 0});
    for (int d = 0; d < r.columns; ++d) {
      if (target(d, card)) out.push_back(Play{Play::Kind::WasteToColumn, 0, 0, std::uint8_t(d)});
    }
  }
  for (int s = 0; s < r.columns; ++s) {
    if (t.len[s] == 0) continue;
    if (foundationFor(t, r, topOf(t, s)) >= 0)
      out.push_back(Play{Play::Kind::TopToFoundation, std::uint8_t(s), 0, 0});
    // Any face-up card can start a run, so part of a sequence may move as well as the whole.
    for (int i = t.down[s]; i < t.len[s]; ++i) {
      for (int d = 0; d < r.columns; ++d) {
        // Moving a whole column to an empty one only swaps two columns, which gives the same key.
        if (d == s || !target(d, t.cards[s][i]) || (t.len[d] == 0 && i == 0)) continue;
        out.push_back(Play{Play::Kind::Run, std::uint8_t(s), std::uint8_t(i), std::uint8_t(d)});
      }
    }
  }
  for (int f = 0; f < r.foundations; ++f) {
    if (t.height[f] == 0) continue;
    // Rebuilds the foundation's top card from suit and height: suit 2 at height 5 gives 2 * 13 + 5
    // - 1 = 30.
    const std::uint8_t card = std::uint8_t(t.suit[f] * 13 + t.height[f] - 1);
    for (int d = 0; d < r.columns; ++d) {
      if (target(d, card)) out.push_back(Play{Play::Kind::TakeBack, std::uint8_t(f), 0, std::uint8_t(d)});
    }
  }
}

// One level of the search. `next` is already past the play being explored, so order[next - 1] is
// the one that led to the level above.
struct Frame {
  Held at;
  std::vector<Play> plays;
  std::vector<int> scores;
  std::vector<int> order;
  std::size_t next = 0;
};

// Tries each play on a copy and sorts by the resulting score, highest first. Scores 4, 9, 4 give
// the order 1, 0, 2, since the stable sort leaves ties as generated.
void fill(Frame& f, const Rules& r) {
  plays(f.at, r, f.plays);
  f.scores.resize(f.plays.size());
  for (std::size_t i = 0; i < f.plays.size(); ++i) {
    Held child = f.at;
    apply(child, r, f.plays[i], nullptr);
    f.scores[i] = scoreOf(child.t);
  }
  f.order.resize(f.plays.size());
  for (std::size_t i = 0; i < f.order.size(); ++i) f.order[i] = int(i);
  std::stable_sort(f.order.begin(), f.order.end(),
                   [&](int a, int b) { return f.scores[std::size_t(a)] > f.scores[std::size_t(b)]; });
  f.next = 0;
}

}  // namespace

// Depth-first search on an explicit stack, so long lines do not use up the call stack. A position
// is expanded the first time it is met, whatever the depth.
SolveResult solveExactly(const Table& dealt, const Rules& rules, std::uint64_t nodeBudget) {
  SolveResult result;
  dealdb::detail::WidePositionSet seen;
  std::vector<Frame> stack(1);
  stack[0].at.t = dealt;
  // The start goes in too, so a line that leads back to it is dropped.
  seen.insert(keyOf(stack[0].at, rules));
  fill(stack[0], rules);
  std::size_t depth = 0;
  for (;;) {
    Frame& frame = stack[depth];
    if (frame.next == frame.order.size()) {
      if (depth == 0) return result;  // every reachable position tried
      --depth;
      continue;
    }
    Held child = frame.at;
    apply(child, rules, frame.plays[std::size_t(frame.order[frame.next++])], nullptr);
    if (child.t.home == rules.cards) {
      // The search records nothing as it goes. The winning line is played again from the start
      // with a recorder, which also writes out its automatic moves.
      Held replay = stack[0].at;
      for (std::size_t d = 0; d <= depth; ++d) {
        const Frame& f = stack[d];
        apply(replay, rules, f.plays[std::size_t(f.order[f.next - 1])], &result.moves);
      }
      result.status = SolveResult::Status::Solved;
      return result;
    }
    if (!seen.insert(keyOf(child, rules))) continue;
    // Only new positions count, without the start. The budget is exceeded by the first one past
    // it, and a win found above is returned before this test.
    if (++result.nodes > nodeBudget) {
      result.status = SolveResult::Status::OverBudget;
      return result;
    }
    // Growing the stack can move its frames, so `frame` must not be used after this; `child` is a
    // separate copy. Frames left by backtracking stay in place and their vectors are reused.
    if (++depth == stack.size()) stack.emplace_back();
    stack[depth].at = child;
    fill(stack[depth], rules);
  }
}

}  // namespace dealdb::klondike::detail
