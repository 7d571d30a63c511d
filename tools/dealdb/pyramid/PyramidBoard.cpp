// Pyramid board: geometry of the pyramid, playable cards, steps, pruning and the lower bound.
#include "tools/dealdb/pyramid/PyramidBoard.h"

#include <algorithm>
#include <bit>

namespace dealdb::pyramid::detail {

namespace {

// Geometry of the pyramid positions (i = r (r + 1) / 2 + c), computed once.
struct Geometry {
  std::array<std::uint32_t, kPyramidCards> children{};  // the two cards directly covering i
  std::array<std::uint32_t, kPyramidCards> related{};   // i, every card covering it, every card it covers
  std::array<int, kPyramidCards> row{};

  Geometry() {
    auto at = [](int r, int c) { return r * (r + 1) / 2 + c; };
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c <= r; ++c) {
        const int i = at(r, c);
        row[std::size_t(i)] = r;
        if (r + 1 < kRows) children[std::size_t(i)] = (1u << at(r + 1, c)) | (1u << at(r + 1, c + 1));
        for (int r2 = r; r2 < kRows; ++r2) {
          for (int c2 = c; c2 <= c + (r2 - r); ++c2) {
            related[std::size_t(i)] |= 1u << at(r2, c2);
            related[std::size_t(at(r2, c2))] |= 1u << i;
          }
        }
      }
    }
  }
};

const Geometry& geometry() {
  static const Geometry g;
  return g;
}

void removeCard(State& s, int card) {
  if (card < kPyramidCards) {
    s.pyramid &= ~(1u << card);
  } else {
    s.stock &= ~(1u << (card - kPyramidCards));
  }
}

}  // namespace

Board::Board(const Deal& deal, const Rules& rules) : mRules(rules) {
  for (int i = 0; i < kPyramidCards + kStockCards; ++i)
    mRank[std::size_t(i)] = deal.cards[std::size_t(i)].rank;
  for (int i = 0; i < kPyramidCards; ++i) mPyramidByRank[std::size_t(mRank[std::size_t(i)])] |= 1u << i;
  for (int k = 0; k < kStockCards; ++k)
    mStockByRank[std::size_t(mRank[std::size_t(kPyramidCards + k)])] |= 1u << k;
}

std::uint32_t Board::uncovered(const State& s) const {
  std::uint32_t out = 0;
  for (std::uint32_t m = s.pyramid; m != 0; m &= m - 1) {
    const int i = std::countr_zero(m);
    if ((geometry().children[std::size_t(i)] & s.pyramid) == 0) out |= 1u << i;
  }
  return out;
}

// The playable waste cards as draw-order indexes, top first; -1 when absent.
std::array<int, 2> Board::wasteCards(const State& s) const {
  std::array<int, 2> w{-1, -1};
  const std::uint32_t waste = s.stock & ((1u << s.drawn) - 1);
  if (waste == 0) return w;
  w[0] = 31 - std::countl_zero(waste);
  // The card under the top plays only while the top is the card drawn last (display slot 0).
  const bool fresh = w[0] == s.drawn - 1;
  const std::uint32_t below = waste & ~(1u << w[0]);
  if (mRules.twoWasteCards && fresh && below != 0) w[1] = 31 - std::countl_zero(below);
  return w;
}

void Board::forcedKings(State& s, std::vector<Step>* path) const {
  if (mRules.targetSum != 13) return;
  for (bool again = true; again;) {
    again = false;
    const std::uint32_t kings = uncovered(s) & mPyramidByRank[13];
    if (kings != 0) {
      const int i = std::countr_zero(kings);
      removeCard(s, i);
      if (path) path->push_back(Step{StepKind::Remove, i, -1});
      again = true;
      continue;
    }
    for (int w : wasteCards(s)) {
      if (w >= 0 && rankOf(kPyramidCards + w) == 13) {
        removeCard(s, kPyramidCards + w);
        if (path) path->push_back(Step{StepKind::Remove, kPyramidCards + w, -1});
        again = true;
        break;
      }
    }
  }
}

// Largest set of disjoint removable pairs between pyramid cards `a` and `b` (masks of one rank
// each, or the same mask for a rank that pairs with itself); two cards pair only when neither
// lies above the other.
int Board::maxPairs(std::uint32_t a, std::uint32_t b) const {
  if (a == 0) return 0;
  const int i = std::countr_zero(a);
  const std::uint32_t restA = a & ~(1u << i);
  int best = maxPairs(restA, b & ~(1u << i));  // i pairs with a stock card or stays
  for (std::uint32_t m = b & ~geometry().related[std::size_t(i)]; m != 0; m &= m - 1) {
    const int j = std::countr_zero(m);
    best = std::max(best, 1 + maxPairs(restA & ~(1u << j), b & ~(1u << j) & ~(1u << i)));
    if (best * 2 >= std::popcount(a | b)) break;
  }
  return best;
}

// Each pyramid card needs a card of the other rank that is left and not above or below it in
// the pyramid, or one in the stock.
bool Board::deadEnd(const State& s) const {
  for (int r = 1; 2 * r <= mRules.targetSum; ++r) {
    const int t = mRules.targetSum - r;
    if (t > 13) continue;
    const std::uint32_t a = s.pyramid & mPyramidByRank[std::size_t(r)];
    if (t == r) {
      const int stock = std::popcount(s.stock & mStockByRank[std::size_t(r)]);
      if (std::popcount(a) - 2 * maxPairs(a, a) > stock) return true;
      continue;
    }
    const std::uint32_t b = s.pyramid & mPyramidByRank[std::size_t(t)];
    if (a == 0 && b == 0) continue;
    const int stockA = std::popcount(s.stock & mStockByRank[std::size_t(r)]);
    const int stockB = std::popcount(s.stock & mStockByRank[std::size_t(t)]);
    const int need = std::max(std::popcount(a) - stockB, std::popcount(b) - stockA);
    if (need > 0 && maxPairs(a, b) < need) return true;
  }
  return false;
}

void Board::steps(const State& s, std::vector<Step>& out) const {
  out.clear();
  const std::uint32_t free = uncovered(s);
  std::array<int, 9> playable{};
  int n = 0;
  // Deeper rows first: clearing the base opens the most.
  for (int r = kRows - 1; r >= 0; --r) {
    for (std::uint32_t m = free; m != 0; m &= m - 1) {
      const int i = std::countr_zero(m);
      if (geometry().row[std::size_t(i)] == r) playable[std::size_t(n++)] = i;
    }
  }
  const int pyramidCount = n;
  for (int w : wasteCards(s)) {
    if (w >= 0) playable[std::size_t(n++)] = kPyramidCards + w;
  }
  for (int pass = 0; pass < 3; ++pass) {
    for (int a = 0; a < n; ++a) {
      for (int b = a + 1; b < n; ++b) {
        const int kind = (a >= pyramidCount) + (b >= pyramidCount);
        if (kind == pass &&
            rankOf(playable[std::size_t(a)]) + rankOf(playable[std::size_t(b)]) == mRules.targetSum) {
          out.push_back(Step{StepKind::Remove, playable[std::size_t(a)], playable[std::size_t(b)]});
        }
      }
    }
  }
  if ((s.stock & ~((1u << s.drawn) - 1)) != 0) {
    out.push_back(Step{StepKind::Draw, -1, -1});
  } else if (s.redeals > 0 && (s.stock & ((1u << s.drawn) - 1)) != 0) {
    out.push_back(Step{StepKind::Redeal, -1, -1});
  }
}

State Board::after(const State& s, const Step& step) const {
  State next = s;
  switch (step.kind) {
    case StepKind::Draw: {
      const std::uint32_t rest = s.stock & ~((1u << s.drawn) - 1);
      next.drawn = std::countr_zero(rest) + 1;
      break;
    }
    case StepKind::Redeal:
      next.drawn = 0;
      next.redeals = s.redeals - 1;
      break;
    case StepKind::Remove:
      removeCard(next, step.card);
      if (step.partner >= 0) removeCard(next, step.partner);
      break;
  }
  return next;
}

int Board::movesLeftAtLeast(const State& s) const {
  int moves = 0;
  for (int r = 1; 2 * r <= mRules.targetSum; ++r) {
    const int t = mRules.targetSum - r;
    if (t > 13) continue;
    const int a = std::popcount(s.pyramid & mPyramidByRank[std::size_t(r)]);
    if (t == r) {
      moves += (a + 1) / 2;
    } else {
      moves += std::max(a, std::popcount(s.pyramid & mPyramidByRank[std::size_t(t)]));
    }
  }
  if (mRules.targetSum == 13) moves += std::popcount(s.pyramid & mPyramidByRank[13]);
  return moves;
}

}  // namespace dealdb::pyramid::detail
