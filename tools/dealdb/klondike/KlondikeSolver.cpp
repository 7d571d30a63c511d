// Klondike solver: depth-first search over settled positions, best-scored step first.
#include "tools/dealdb/klondike/Klondike.h"

#include <algorithm>
#include <numeric>

#include "tools/dealdb/common/PositionSet.h"
#include "tools/dealdb/klondike/KlondikeExact.h"
#include "tools/dealdb/klondike/KlondikeSteps.h"

namespace dealdb::klondike {

namespace {

using detail::Child;
using detail::Rules;
using detail::Step;
using detail::Table;

struct Frame {
  std::vector<Child> kids;
  std::vector<int> order;  // kids by score, best first
  std::size_t next = 0;
};

void fill(Frame& frame, const Table& t, const Rules& r) {
  detail::expand(t, r, frame.kids);
  frame.order.resize(frame.kids.size());
  std::iota(frame.order.begin(), frame.order.end(), 0);
  std::stable_sort(frame.order.begin(), frame.order.end(),
                   [&](int a, int b) { return frame.kids[a].score > frame.kids[b].score; });
  frame.next = 0;
}

/// Plays the chosen steps again from the deal, this time writing every move.
std::vector<Move> replayPath(const Table& dealt, const Rules& r, const std::vector<Step>& path) {
  std::vector<Move> moves;
  Table t = dealt;
  for (const Step& step : path) detail::applyStep(t, r, step, &moves);
  return moves;
}

/// The pruned search: steps that a winning line rarely needs are left out, so running out of
/// positions proves nothing.
SolveResult searchPruned(const Table& dealt, const Rules& rules, std::uint64_t nodeBudget) {
  SolveResult result;
  dealdb::detail::PositionSet seen;
  seen.insert(detail::hashOf(dealt, rules));
  std::vector<Frame> stack(1);
  std::size_t depth = 0;
  // A winning line never needs more steps than this; deeper lines wander (columns shuffled to
  // and fro), and every frame holds its children's tables, so an uncapped search can eat
  // gigabytes. A cut line makes an exhausted search count as over budget, not unsolvable.
  const std::size_t maxDepth = std::size_t(4 * rules.cards + 100);
  bool cut = false;
  fill(stack[0], dealt, rules);

  for (;;) {
    Frame& frame = stack[depth];
    if (frame.next == frame.order.size()) {
      if (depth == 0) {
        if (cut) result.status = SolveResult::Status::OverBudget;
        return result;  // every position the pruned steps reach tried
      }
      --depth;
      continue;
    }
    const Child& kid = frame.kids[std::size_t(frame.order[frame.next++])];
    if (kid.table.home == rules.cards) {
      std::vector<Step> path;
      for (std::size_t d = 0; d <= depth; ++d) {
        const Frame& f = stack[d];
        path.push_back(f.kids[std::size_t(f.order[f.next - 1])].step);
      }
      result.status = SolveResult::Status::Solved;
      result.moves = replayPath(dealt, rules, path);
      return result;
    }
    if (depth + 1 >= maxDepth) {
      cut = true;
      continue;
    }
    if (!seen.insert(detail::hashOf(kid.table, rules))) continue;
    if (++result.nodes > nodeBudget) {
      result.status = SolveResult::Status::OverBudget;
      return result;
    }
    if (++depth == stack.size()) stack.emplace_back();
    fill(stack[depth], kid.table, rules);
  }
}

}  // namespace

SolveResult solve(const Deal& deal, int kind, std::uint64_t nodeBudget) {
  std::optional<Shape> shape = shapeOf(kind);
  if (!shape || int(deal.cards.size()) != shape->cards()) return SolveResult{};
  const Rules rules = detail::rulesOf(*shape);
  const Table dealt = detail::dealTable(deal, *shape);
  SolveResult pruned = searchPruned(dealt, rules, nodeBudget);
  if (pruned.status == SolveResult::Status::Solved || pruned.nodes >= nodeBudget) return pruned;
  // "Unsolvable" only once every position the rules allow was tried, within what is left.
  SolveResult exact = detail::solveExactly(dealt, rules, nodeBudget - pruned.nodes);
  exact.nodes += pruned.nodes;
  return exact;
}

}  // namespace dealdb::klondike
