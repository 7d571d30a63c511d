// Pyramid solver: a short best-first search first, then a depth-first search that decides.
#include "tools/dealdb/pyramid/Pyramid.h"

#include <algorithm>

#include "tools/dealdb/common/PositionSet.h"
#include "tools/dealdb/pyramid/PyramidBoard.h"

namespace dealdb::pyramid {

namespace {

using detail::Board;
using detail::State;

// The short search's weight on the bound of the moves left, and its budget: well over the bound
// keeps it fast; most solvable deals are solved within that budget, and the depth-first search
// takes the rest.
constexpr int kShortWeight = 4;
constexpr std::uint64_t kShortBudget = 3000;

/// Depth-first search with a transposition table, dead-end pruning and forced king removals.
class Search {
 public:
  Search(const Board& board, std::uint64_t budget) : mBoard(board), mBudget(budget) {}

  SolveResult::Status run() {
    if (dfs(State{})) return SolveResult::Status::Solved;
    return mOver ? SolveResult::Status::OverBudget : SolveResult::Status::Unsolvable;
  }

  const std::vector<Step>& path() const { return mPath; }
  std::uint64_t nodes() const { return mNodes; }

 private:
  bool dfs(State s) {
    if (++mNodes > mBudget) {
      mOver = true;
      return false;
    }
    const std::size_t mark = mPath.size();
    mBoard.forcedKings(s, &mPath);
    if (s.pyramid == 0) return true;
    if (mVisited.insert(s.key()) && !mBoard.deadEnd(s)) {
      std::vector<Step> steps;
      mBoard.steps(s, steps);
      for (const Step& step : steps) {
        if (mOver) break;
        mPath.push_back(step);
        if (dfs(mBoard.after(s, step))) return true;
        mPath.pop_back();
      }
    }
    mPath.resize(mark);
    return false;
  }

  const Board& mBoard;
  std::uint64_t mBudget;
  std::uint64_t mNodes = 0;
  bool mOver = false;
  dealdb::detail::PositionSet mVisited;
  std::vector<Step> mPath;
};

}  // namespace

SolveResult solve(const Deal& deal, int kind, std::uint64_t nodeBudget) {
  SolveResult result;
  const auto rules = rulesFor(kind);
  if (!rules || deal.decks != 1 || deal.cards.size() != 52) return result;
  const Board board(deal, *rules);
  std::vector<Step> path =
      detail::shortSolution(board, kShortWeight, std::min(kShortBudget, nodeBudget), result.nodes);
  if (path.empty()) {
    // The short search gave up: the depth-first search decides, with the whole budget so that
    // its verdicts do not depend on the short search.
    Search search(board, nodeBudget);
    result.status = search.run();
    result.nodes += search.nodes();
    path = search.path();
  } else {
    result.status = SolveResult::Status::Solved;
  }
  if (result.status == SolveResult::Status::Solved) result.moves = toReplay(path);
  return result;
}

SolveResult solveShortest(const Deal& deal, int kind, std::uint64_t nodeBudget) {
  SolveResult result;
  const auto rules = rulesFor(kind);
  if (!rules || deal.decks != 1 || deal.cards.size() != 52) return result;
  const Board board(deal, *rules);
  const std::vector<Step> path = detail::shortSolution(board, 1, nodeBudget, result.nodes);
  if (!path.empty()) {
    result.status = SolveResult::Status::Solved;
    result.moves = toReplay(path);
  } else if (result.nodes > nodeBudget) {
    result.status = SolveResult::Status::OverBudget;
  }
  return result;
}

}  // namespace dealdb::pyramid
