// Freecell solver: depth-first search over settled positions, best-scored step first.
#include <algorithm>
#include <numeric>

#include "tools/dealdb/common/PositionSet.h"
#include "tools/dealdb/freecell/Freecell.h"
#include "tools/dealdb/freecell/FreecellTable.h"

namespace dealdb::freecell {

namespace {

using detail::Table;

/// One player decision; every one is followed by the game's automatic moves.
struct Step {
  enum class Kind : std::uint8_t { ColumnToColumn, ColumnToCell, ColumnToFoundation, CellToColumn, CellToFoundation };
  Kind kind = Kind::ColumnToColumn;
  std::uint8_t from = 0;
  std::uint8_t to = 0;
  std::uint8_t count = 1;
};

struct Child {
  Table table;
  Step step;
  int score = 0;
};

void applyStep(Table& t, const Step& s, detail::Recorder rec) {
  switch (s.kind) {
    case Step::Kind::ColumnToColumn: detail::columnToColumn(t, s.from, s.count, s.to, rec); break;
    case Step::Kind::ColumnToCell: detail::columnToCell(t, s.from, s.to, rec); break;
    case Step::Kind::ColumnToFoundation: detail::columnToFoundation(t, s.from, rec); break;
    case Step::Kind::CellToColumn: detail::cellToColumn(t, s.from, s.to, rec); break;
    case Step::Kind::CellToFoundation: detail::cellToFoundation(t, s.from, rec); break;
  }
  detail::settle(t, rec);
}

// Higher is closer to a clear: foundation cards most, then free places, less for every card
// that lies on a card a foundation needs next.
int scoreOf(const Table& t) {
  int score = 60 * t.home + 10 * detail::emptyCells(t) + 20 * detail::emptyColumns(t);
  int needed[4] = {1, 1, 1, 1};
  for (int f = 0; f < detail::kFoundations; ++f) {
    if (t.suit[f] != detail::kEmpty) needed[t.suit[f]] = t.height[f] + 1;
  }
  for (int c = 0; c < detail::kColumns; ++c) {
    for (int i = 0; i < t.len[c]; ++i) {
      const std::uint8_t card = t.cards[c][i];
      if (detail::rankOf(card) <= needed[detail::suitOf(card)] + 1) score -= 4 * (t.len[c] - 1 - i);
    }
    score += 2 * detail::topRun(t, c);
  }
  return score;
}

class Expander {
 public:
  Expander(const Table& t, std::vector<Child>& out) : t_(t), out_(out) {
    out_.clear();
    cells_ = detail::emptyCells(t);
    columns_ = detail::emptyColumns(t);
    emptyColumn_ = detail::firstEmptyColumn(t);
  }

  void run() {
    for (int c = 0; c < detail::kColumns; ++c) fromColumn(c);
    for (int i = 0; i < detail::kCells; ++i) fromCell(i);
  }

 private:
  void add(const Step& step) {
    Child& c = out_.emplace_back();
    c.table = t_;
    c.step = step;
    applyStep(c.table, step, nullptr);
    c.score = scoreOf(c.table);
  }

  void fromColumn(int s) {
    const int len = t_.len[s];
    if (len == 0) return;
    const std::uint8_t top = t_.cards[s][len - 1];
    if (detail::foundationFor(t_, top) >= 0) add(Step{Step::Kind::ColumnToFoundation, std::uint8_t(s), 0, 1});
    const int run = detail::topRun(t_, s);
    for (int d = 0; d < detail::kColumns; ++d) {
      if (d == s || t_.len[d] == 0) continue;
      const std::uint8_t target = t_.cards[d][t_.len[d] - 1];
      const int limit = std::min(run, cells_ + columns_ + 1);
      for (int k = 1; k <= limit; ++k) {
        if (detail::fitsOn(t_.cards[s][len - k], target)) add(Step{Step::Kind::ColumnToColumn, std::uint8_t(s), std::uint8_t(d), std::uint8_t(k)});
      }
    }
    if (emptyColumn_ >= 0) {
      // The empty target column is no stopping place for its own run.
      const int limit = std::min(run, cells_ + columns_);
      for (int k = limit; k >= 1; --k) {
        if (k == len) continue;  // a whole column into an empty one changes nothing
        add(Step{Step::Kind::ColumnToColumn, std::uint8_t(s), std::uint8_t(emptyColumn_), std::uint8_t(k)});
      }
    }
    if (cells_ > 0) add(Step{Step::Kind::ColumnToCell, std::uint8_t(s), std::uint8_t(detail::firstEmptyCell(t_)), 1});
  }

  void fromCell(int i) {
    const std::uint8_t card = t_.cell[i];
    if (card == detail::kEmpty) return;
    if (detail::foundationFor(t_, card) >= 0) add(Step{Step::Kind::CellToFoundation, std::uint8_t(i), 0, 1});
    for (int d = 0; d < detail::kColumns; ++d) {
      if (t_.len[d] > 0 && detail::fitsOn(card, t_.cards[d][t_.len[d] - 1])) {
        add(Step{Step::Kind::CellToColumn, std::uint8_t(i), std::uint8_t(d), 1});
      }
    }
    if (emptyColumn_ >= 0) add(Step{Step::Kind::CellToColumn, std::uint8_t(i), std::uint8_t(emptyColumn_), 1});
  }

  const Table& t_;
  std::vector<Child>& out_;
  int cells_ = 0;
  int columns_ = 0;
  int emptyColumn_ = -1;
};

struct Frame {
  std::vector<Child> kids;
  std::vector<int> order;  // kids by score, best first
  std::size_t next = 0;
};

void fill(Frame& frame, const Table& t) {
  Expander(t, frame.kids).run();
  frame.order.resize(frame.kids.size());
  std::iota(frame.order.begin(), frame.order.end(), 0);
  std::stable_sort(frame.order.begin(), frame.order.end(),
                   [&](int a, int b) { return frame.kids[a].score > frame.kids[b].score; });
  frame.next = 0;
}

std::vector<Move> replayPath(const Table& dealt, const std::vector<Step>& path) {
  std::vector<Move> moves;
  Table t = dealt;
  for (const Step& step : path) applyStep(t, step, &moves);
  return moves;
}

std::vector<Step> pathOf(const std::vector<Frame>& stack, std::size_t depth) {
  std::vector<Step> path;
  for (std::size_t d = 0; d <= depth; ++d) path.push_back(stack[d].kids[std::size_t(stack[d].order[stack[d].next - 1])].step);
  return path;
}

}  // namespace

SolveResult solve(const Deal& deal, int kind, std::uint64_t nodeBudget) {
  SolveResult result;
  if (kind != kKind || deal.decks != 1 || deal.cards.size() != 52) return result;
  const Table dealt = detail::dealTable(deal);
  dealdb::detail::PositionSet seen;
  seen.insert(detail::hashOf(dealt));
  // Deeper lines only shuffle cards to and fro; a cut line makes an exhausted search count as
  // over budget, not unsolvable.
  constexpr std::size_t kMaxDepth = 400;
  bool cut = false;
  std::vector<Frame> stack(1);
  std::size_t depth = 0;
  fill(stack[0], dealt);
  for (;;) {
    Frame& frame = stack[depth];
    if (frame.next == frame.order.size()) {
      if (depth == 0) {
        if (cut) result.status = SolveResult::Status::OverBudget;
        return result;
      }
      --depth;
      continue;
    }
    const Child& kid = frame.kids[std::size_t(frame.order[frame.next++])];
    if (kid.table.home == 52) {
      result.status = SolveResult::Status::Solved;
      result.moves = replayPath(dealt, pathOf(stack, depth));
      return result;
    }
    if (depth + 1 >= kMaxDepth) {
      cut = true;
      continue;
    }
    if (!seen.insert(detail::hashOf(kid.table))) continue;
    if (++result.nodes > nodeBudget) {
      result.status = SolveResult::Status::OverBudget;
      return result;
    }
    if (++depth == stack.size()) stack.emplace_back();
    fill(stack[depth], kid.table);
  }
}

}  // namespace dealdb::freecell
