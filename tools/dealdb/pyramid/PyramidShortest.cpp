// Pyramid best-first search for short solutions (with weight 1: shortest ones).
#include <algorithm>
#include <queue>

#include "tools/dealdb/common/PositionSet.h"
#include "tools/dealdb/pyramid/PyramidBoard.h"

namespace dealdb::pyramid::detail {

namespace {

// Searches positions whose forced kings are already gone, cheapest estimate first. Nodes sit in a
// store that only grows, the queue names them by index, and parent links lead back to the deal.
// Nodes keep only the chosen step, so a found path is replayed to put the kings back in.
constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;

struct Node {
  State state;
  std::uint32_t parent;
  Step step;
  int moves;
};

struct Open {
  int priority;
  int moves;
  std::uint32_t node;
  // Least priority first; among equals the one with more moves made (nearer a clear).
  bool operator<(const Open& o) const {
    // priority_queue pops the greatest element, so a larger priority must compare as less.
    return priority != o.priority ? priority > o.priority : moves < o.moves;
  }
};

/// The steps from the deal to node `goal`, forced kings included.
std::vector<Step> pathTo(const Board& board, const std::vector<Node>& nodes, std::uint32_t goal) {
  std::vector<Step> chosen;
  for (std::uint32_t n = goal; nodes[n].parent != kNoParent; n = nodes[n].parent)
    chosen.push_back(nodes[n].step);
  std::reverse(chosen.begin(), chosen.end());
  std::vector<Step> path;
  State s;
  board.forcedKings(s, &path);
  for (const Step& step : chosen) {
    path.push_back(step);
    s = board.after(s, step);
    board.forcedKings(s, &path);
  }
  return path;
}

}  // namespace

std::vector<Step> shortSolution(const Board& board, int weight, std::uint64_t budget, std::uint64_t& nodes) {
  std::vector<Node> store;
  std::priority_queue<Open> open;
  dealdb::detail::PositionSet closed;
  std::vector<Step> steps;
  State root;
  std::vector<Step> kings;
  board.forcedKings(root, &kings);
  store.push_back(Node{root, kNoParent, Step{}, int(kings.size())});
  open.push(Open{int(kings.size()) + weight * board.movesLeftAtLeast(root), int(kings.size()), 0});
  while (!open.empty()) {
    const Open top = open.top();
    open.pop();
    // Copied because the push_back below may reallocate the store.
    const State s = store[top.node].state;
    // A position may be queued more than once; its bound is the same each time, so the first pop
    // has the fewest moves of those queued.
    if (!closed.insert(s.key())) continue;
    // Tested on popping, not on pushing, since a cheaper clear may still be queued.
    if (s.pyramid == 0) return pathTo(board, store, top.node);
    if (board.deadEnd(s)) continue;
    // Stops with `nodes` one past the budget, which solveShortest reads as over budget.
    if (++nodes > budget) return {};
    board.steps(s, steps);
    for (const Step& step : steps) {
      State next = board.after(s, step);
      kings.clear();
      board.forcedKings(next, &kings);
      // Forced kings count as moves: a draw that frees two kings costs 3.
      const int moves = top.moves + 1 + int(kings.size());
      store.push_back(Node{next, top.node, step, moves});
      open.push(Open{moves + weight * board.movesLeftAtLeast(next), moves, std::uint32_t(store.size() - 1)});
    }
  }
  return {};
}

}  // namespace dealdb::pyramid::detail
