// The Pyramid solvers' shared board: bit-packed positions, the steps from one and the pruning.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/dealdb/common/Deal.h"
#include "tools/dealdb/pyramid/Pyramid.h"
#include "tools/dealdb/pyramid/PyramidReplay.h"

namespace dealdb::pyramid::detail {

inline constexpr std::uint32_t kAllPyramid = (1u << kPyramidCards) - 1;
inline constexpr std::uint32_t kAllStock = (1u << kStockCards) - 1;

/// A position: which pyramid and stock cards are left, how far this pass has drawn (one past the
/// last drawn stock card, in draw order), and the redeals left. The stock and the waste are the
/// cards left before and after `drawn` in the fixed draw order, because a redeal turns the waste
/// back in the order it was drawn.
struct State {
  std::uint32_t pyramid = kAllPyramid;
  std::uint32_t stock = kAllStock;
  int drawn = 0;
  int redeals = kRedeals;

  /// An exact encoding of the position.
  std::uint64_t key() const {
    return std::uint64_t(pyramid) | std::uint64_t(stock) << 28 | std::uint64_t(drawn) << 52 |
           std::uint64_t(redeals) << 57;
  }
};

/// One deal under one kind's rules: what each position allows.
class Board {
 public:
  Board(const Deal& deal, const Rules& rules);

  const Rules& rules() const { return mRules; }

  /// Removes every king that can go alone (kings help nothing else, so removing one at once is
  /// never worse than waiting), appending the removals to `path` when given.
  void forcedKings(State& s, std::vector<Step>* path) const;

  /// True when the pyramid cards of some pair of ranks can no longer all find partners.
  bool deadEnd(const State& s) const;

  /// Every step from a settled position, best first: pairs of pyramid cards (deeper rows first),
  /// pyramid with waste, the two waste cards, then a draw or else a redeal.
  void steps(const State& s, std::vector<Step>& out) const;

  /// The position after a step (before its forced kings).
  State after(const State& s, const Step& step) const;

  /// A lower bound of the moves left to clear the pyramid: each removal takes at most one card
  /// of each of its two ranks, and a king goes alone.
  int movesLeftAtLeast(const State& s) const;

 private:
  int rankOf(int card) const { return mRank[std::size_t(card)]; }
  std::uint32_t uncovered(const State& s) const;
  std::array<int, 2> wasteCards(const State& s) const;
  int maxPairs(std::uint32_t a, std::uint32_t b) const;

  Rules mRules;
  std::array<int, 52> mRank{};
  std::array<std::uint32_t, 14> mPyramidByRank{};
  std::array<std::uint32_t, 14> mStockByRank{};
};

/// Best-first search for a short solution: positions go by moves made plus `weight` times the
/// lower bound of the moves left. With weight 1 the first clear found is a shortest one (the
/// bound never overestimates and the steps the search leaves out never shorten a solution).
/// Counts expanded positions in `nodes`; empty when the budget ran out or no clear exists.
std::vector<Step> shortSolution(const Board& board, int weight, std::uint64_t budget, std::uint64_t& nodes);

}  // namespace dealdb::pyramid::detail
