// Fast Pyramid solver: bit-packed states, depth-first search, transposition table, pruning.
#include "tools/dealdb/pyramid/Pyramid.h"

#include <algorithm>
#include <array>
#include <bit>

#include "tools/dealdb/pyramid/PyramidReplay.h"
#include "tools/dealdb/common/PositionSet.h"

namespace dealdb::pyramid {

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

constexpr std::uint32_t kAllPyramid = (1u << kPyramidCards) - 1;
constexpr std::uint32_t kAllStock = (1u << kStockCards) - 1;

// A position: which pyramid and stock cards are left, how far this pass has drawn (one past the
// last drawn stock card, in draw order), and the redeals left. The stock and the waste are the
// cards left before and after `drawn` in the fixed draw order, because a redeal turns the waste
// back in the order it was drawn.
struct State {
  std::uint32_t pyramid = kAllPyramid;
  std::uint32_t stock = kAllStock;
  int drawn = 0;
  int redeals = kRedeals;

  std::uint64_t key() const {
    return std::uint64_t(pyramid) | std::uint64_t(stock) << 28 | std::uint64_t(drawn) << 52 |
           std::uint64_t(redeals) << 57;
  }
};

class Search {
 public:
  Search(const Deal& deal, const Rules& rules, std::uint64_t budget) : mRules(rules), mBudget(budget) {
    for (int i = 0; i < kPyramidCards + kStockCards; ++i) mRank[std::size_t(i)] = deal.cards[std::size_t(i)].rank;
    for (int i = 0; i < kPyramidCards; ++i) mPyramidByRank[mRank[std::size_t(i)]] |= 1u << i;
    for (int k = 0; k < kStockCards; ++k) mStockByRank[mRank[std::size_t(kPyramidCards + k)]] |= 1u << k;
  }

  SolveResult::Status run() {
    State s;
    const bool won = dfs(s);
    if (won) return SolveResult::Status::Solved;
    return mOver ? SolveResult::Status::OverBudget : SolveResult::Status::Unsolvable;
  }

  const std::vector<Step>& path() const { return mPath; }
  std::uint64_t nodes() const { return mNodes; }

 private:
  int rankOf(int card) const { return mRank[std::size_t(card)]; }

  std::uint32_t uncovered(const State& s) const {
    std::uint32_t out = 0;
    for (std::uint32_t m = s.pyramid; m != 0; m &= m - 1) {
      const int i = std::countr_zero(m);
      if ((geometry().children[std::size_t(i)] & s.pyramid) == 0) out |= 1u << i;
    }
    return out;
  }

  // The playable waste cards as draw-order indexes, top first; -1 when absent.
  std::array<int, 2> wasteCards(const State& s) const {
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

  static void removeCard(State& s, int card) {
    if (card < kPyramidCards) {
      s.pyramid &= ~(1u << card);
    } else {
      s.stock &= ~(1u << (card - kPyramidCards));
    }
  }

  // Kings leave alone and help nothing else, so removing one is never worse than waiting.
  void forcedKings(State& s) {
    if (mRules.targetSum != 13) return;
    for (bool again = true; again;) {
      again = false;
      const std::uint32_t kings = uncovered(s) & mPyramidByRank[13];
      if (kings != 0) {
        const int i = std::countr_zero(kings);
        removeCard(s, i);
        mPath.push_back(Step{StepKind::Remove, i, -1});
        again = true;
        continue;
      }
      for (int w : wasteCards(s)) {
        if (w >= 0 && rankOf(kPyramidCards + w) == 13) {
          removeCard(s, kPyramidCards + w);
          mPath.push_back(Step{StepKind::Remove, kPyramidCards + w, -1});
          again = true;
          break;
        }
      }
    }
  }

  // Largest set of disjoint removable pairs between pyramid cards `a` and `b` (masks of one rank
  // each, or the same mask for a rank that pairs with itself); two cards pair only when neither
  // lies above the other.
  int maxPairs(std::uint32_t a, std::uint32_t b) const {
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

  // True when the pyramid cards of some pair of ranks cannot all find partners: each needs a card
  // of the other rank that is left and not above or below it in the pyramid, or one in the stock.
  bool deadEnd(const State& s) const {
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

  bool tryStep(const State& s, Step step) {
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
    mPath.push_back(step);
    if (dfs(next)) return true;
    mPath.pop_back();
    return false;
  }

  bool dfs(State s) {
    if (++mNodes > mBudget) {
      mOver = true;
      return false;
    }
    const std::size_t mark = mPath.size();
    forcedKings(s);
    if (s.pyramid == 0) return true;
    if (!mVisited.insert(s.key()) || deadEnd(s)) {
      mPath.resize(mark);
      return false;
    }
    if (expand(s)) return true;
    mPath.resize(mark);
    return false;
  }

  bool expand(const State& s) {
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
    // Pairs of pyramid cards, then pyramid with waste, then the two waste cards.
    for (int pass = 0; pass < 3; ++pass) {
      for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
          const int kind = (a >= pyramidCount) + (b >= pyramidCount);
          if (kind != pass || rankOf(playable[std::size_t(a)]) + rankOf(playable[std::size_t(b)]) != mRules.targetSum) {
            continue;
          }
          if (mOver) return false;
          if (tryStep(s, Step{StepKind::Remove, playable[std::size_t(a)], playable[std::size_t(b)]})) return true;
        }
      }
    }
    if (mOver) return false;
    if ((s.stock & ~((1u << s.drawn) - 1)) != 0) return tryStep(s, Step{StepKind::Draw, -1, -1});
    if (s.redeals > 0 && (s.stock & ((1u << s.drawn) - 1)) != 0) return tryStep(s, Step{StepKind::Redeal, -1, -1});
    return false;
  }

  Rules mRules;
  std::uint64_t mBudget;
  std::uint64_t mNodes = 0;
  bool mOver = false;
  std::array<int, 52> mRank{};
  std::array<std::uint32_t, 14> mPyramidByRank{};
  std::array<std::uint32_t, 14> mStockByRank{};
  detail::PositionSet mVisited;
  std::vector<Step> mPath;
};

}  // namespace

SolveResult solve(const Deal& deal, int kind, std::uint64_t nodeBudget) {
  SolveResult result;
  const auto rules = rulesFor(kind);
  if (!rules || deal.decks != 1 || deal.cards.size() != 52) return result;
  Search search(deal, *rules, nodeBudget);
  result.status = search.run();
  result.nodes = search.nodes();
  if (result.status == SolveResult::Status::Solved) result.moves = toReplay(search.path());
  return result;
}

}  // namespace dealdb::pyramid
