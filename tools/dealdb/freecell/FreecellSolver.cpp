// Freecell solver: best-first search over settled positions.
#include "tools/dealdb/freecell/Freecell.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "tools/dealdb/common/PositionSet.h"
#include "tools/dealdb/freecell/FreecellTable.h"

namespace dealdb::freecell {

namespace {

using detail::Table;

/// One player decision; every one is followed by the game's automatic moves.
struct Step {
  enum class Kind : std::uint8_t {
    ColumnToColumn,
    ColumnToCell,
    ColumnToFoundation,
    CellToColumn,
    CellToFoundation
  };
  Kind kind = Kind::ColumnToColumn;
  std::uint8_t from = 0;
  std::uint8_t to = 0;
  std::uint8_t count = 1;
};

bool sendsUp(const Step& s) {
  return s.kind == Step::Kind::ColumnToFoundation || s.kind == Step::Kind::CellToFoundation;
}

void playStep(Table& t, const Step& s, detail::Recorder rec) {
  switch (s.kind) {
    case Step::Kind::ColumnToColumn:
      detail::columnToColumn(t, s.from, s.count, s.to, rec);
      break;
    case Step::Kind::ColumnToCell:
      detail::columnToCell(t, s.from, s.to, rec);
      break;
    case Step::Kind::ColumnToFoundation:
      detail::columnToFoundation(t, s.from, rec);
      break;
    case Step::Kind::CellToColumn:
      detail::cellToColumn(t, s.from, s.to, rec);
      break;
    case Step::Kind::CellToFoundation:
      detail::cellToFoundation(t, s.from, rec);
      break;
  }
}

void applyStep(Table& t, const Step& s, detail::Recorder rec, detail::Settled* made = nullptr) {
  playStep(t, s, rec);
  detail::settle(t, rec, made);
}

/// Takes back a step between columns and free cells and the automatic moves after it.
void undoStep(Table& t, const Step& s, const detail::Settled& made) {
  detail::unsettle(t, made);
  switch (s.kind) {
    case Step::Kind::ColumnToColumn:
      detail::columnToColumn(t, s.to, s.count, s.from, nullptr);
      break;
    case Step::Kind::ColumnToCell:
      detail::cellToColumn(t, s.to, s.from, nullptr);
      break;
    case Step::Kind::CellToColumn:
      detail::columnToCell(t, s.to, s.from, nullptr);
      break;
    case Step::Kind::ColumnToFoundation:
    case Step::Kind::CellToFoundation:
      break;  // never taken back: see forEachChild
  }
}

/// Every legal step from a position. Foundation steps only matter before the first move: after
/// it the game has already sent up every card a foundation takes.
void stepsOf(const Table& t, std::vector<Step>& out) {
  const bool first = t.home == 0;
  out.clear();
  const int cells = detail::emptyCells(t);
  const int columns = detail::emptyColumns(t);
  const int emptyColumn = detail::firstEmptyColumn(t);
  const int emptyCell = detail::firstEmptyCell(t);
  // The columns each column's top run can go onto: a target takes the two cards of the other
  // colour a rank below its top, so only those two places are looked at.
  std::uint8_t onto[detail::kColumns] = {};
  for (int d = 0; d < detail::kColumns; ++d) {
    if (t.len[d] == 0) continue;
    const std::uint8_t target = t.cards[d][t.len[d] - 1];
    if (rankOf(target) == 1) continue;
    for (int suit = redOf(target) ? 0 : 1; suit < 4; suit += 2) {
      const std::uint8_t at = t.where[suit * 13 + rankOf(target) - 2];
      if (at == detail::kEmpty) continue;
      const int s = at >> detail::kPlaceShift;
      const int k = t.len[s] - (at & detail::kPlaceMask);
      if (s != d && k <= detail::topRun(t, s) && k <= cells + columns + 1)
        onto[s] = std::uint8_t(onto[s] | 1 << d);
    }
  }
  for (int s = 0; s < detail::kColumns; ++s) {
    const int len = t.len[s];
    if (len == 0) continue;
    if (first && detail::goesUp(t, t.cards[s][len - 1]))
      out.push_back(Step{Step::Kind::ColumnToFoundation, std::uint8_t(s), 0, 1});
    const int run = detail::topRun(t, s);
    for (unsigned targets = onto[s]; targets != 0; targets &= targets - 1) {
      const int d = std::countr_zero(targets);
      // Only one run length can fit: the one whose bottom card is a rank below the target.
      const int k = rankOf(t.cards[d][t.len[d] - 1]) - rankOf(t.cards[s][len - 1]);
      out.push_back(Step{Step::Kind::ColumnToColumn, std::uint8_t(s), std::uint8_t(d), std::uint8_t(k)});
    }
    if (emptyColumn >= 0) {
      // The empty target column is no stopping place for its own run.
      for (int k = std::min(run, cells + columns); k >= 1; --k) {
        if (k == len) continue;  // a whole column into an empty one changes nothing
        out.push_back(
            Step{Step::Kind::ColumnToColumn, std::uint8_t(s), std::uint8_t(emptyColumn), std::uint8_t(k)});
      }
    }
    if (emptyCell >= 0)
      out.push_back(Step{Step::Kind::ColumnToCell, std::uint8_t(s), std::uint8_t(emptyCell), 1});
  }
  for (int i = 0; i < detail::kCells; ++i) {
    const std::uint8_t card = t.cell[i];
    if (card == detail::kEmpty) continue;
    if (first && detail::goesUp(t, card))
      out.push_back(Step{Step::Kind::CellToFoundation, std::uint8_t(i), 0, 1});
    // The columns whose top is one of the two cards of the other colour a rank above.
    unsigned targets = 0;
    for (int suit = redOf(card) ? 0 : 1; suit < 4 && rankOf(card) < 13; suit += 2) {
      const std::uint8_t at = t.where[suit * 13 + rankOf(card)];
      if (at == detail::kEmpty) continue;
      const int d = at >> detail::kPlaceShift;
      if ((at & detail::kPlaceMask) == t.len[d] - 1) targets |= 1u << d;
    }
    for (; targets != 0; targets &= targets - 1)
      out.push_back(
          Step{Step::Kind::CellToColumn, std::uint8_t(i), std::uint8_t(std::countr_zero(targets)), 1});
    if (emptyColumn >= 0)
      out.push_back(Step{Step::Kind::CellToColumn, std::uint8_t(i), std::uint8_t(emptyColumn), 1});
  }
}

/// Plays each step on `work`, shows the child to `visit` and takes the step back: the children
/// are made on the table itself rather than on copies. Stops at the first child `visit`
/// answers true for (`work` is then that child) and answers whether it did.
template <typename Visit>
bool forEachChild(Table& work, const std::vector<Step>& steps, Visit visit) {
  const std::uint8_t stale = work.stale;
  for (const Step& step : steps) {
    if (sendsUp(step)) {
      // Foundation steps come only before the first move, a few per deal: made on a copy.
      Table child = work;
      applyStep(child, step, nullptr);
      if (visit(step, child)) {
        work = child;
        return true;
      }
      continue;
    }
    detail::Settled made;
    applyStep(work, step, nullptr, &made);
    if (visit(step, work)) return true;
    undoStep(work, step, made);
    work.stale = stale;  // the columns are back as they were, and so are their keys
  }
  return false;
}

/// Weights of the estimated distance to a clear (lower is better) and of the steps taken.
struct Weights {
  int inRun;     ///< a column card above a lower card, lying in order on the card below it
  int loose;     ///< the same, out of order (it cannot move along with a run)
  int cell;      ///< a full free cell
  int column;    ///< an empty column (a gain)
  int home;      ///< a card not yet on a foundation
  int buried;    ///< a card lying on a card that a foundation takes next
  int estimate;  ///< the estimate's share against the steps taken
};

// Searches with different weights get stuck on different deals, so they take turns; all weigh
// free cells and empty columns heavily, as room to move decides most deals.
constexpr Weights kPortfolio[] = {{1, 4, 6, 8, 1, 1, 1}, {1, 2, 6, 10, 1, 1, 1}, {1, 4, 5, 8, 1, 0, 1}};
constexpr std::uint64_t kSlice = 512;

int costOf(const Table& t, const Weights& w) {
  int cost = w.inRun * t.inOrder + w.loose * t.outOfOrder + w.buried * detail::buriedAboveNext(t);
  cost += w.cell * (detail::kCells - detail::emptyCells(t)) - w.column * detail::emptyColumns(t);
  return cost + w.home * (52 - t.home);
}

/// Weighted best-first search: the open position with the least weighted estimate plus steps
/// taken goes first, so solutions are found fast and stay short. Runs in slices.
class Search {
 public:
  Search(const Table& dealt, const Weights& weights) : mWeights(weights) {
    mNodes.add() = Node{dealt, kNoParent, Step{}, 0};
    mSeen.insert(detail::hashOf(dealt));
  }

  enum class State { Running, Solved, Exhausted };

  /// Expands up to `count` positions; `expanded` counts them.
  State run(std::uint64_t count, std::uint64_t& expanded) {
    for (std::uint64_t n = 0; n < count; ++n) {
      ++expanded;
      if (expand(mCurrent)) return State::Solved;
      if (mOpen.empty()) return State::Exhausted;
      const Open next = mOpen.pop();
      mCurrent = mNodes.size();
      Node& child = mNodes.add();
      child = mNodes[next.parent];
      child.parent = next.parent;
      child.step = next.step;
      ++child.depth;
      applyStep(child.table, next.step, nullptr);
      detail::refreshHash(child.table);
    }
    return State::Running;
  }

  /// The steps from the deal to the clear. No step of it skips ahead: a position is kept under
  /// the first position that reaches it, and every earlier position on the line was expanded
  /// before any later one was reached, so a line found is never cut shorter by one step.
  std::vector<Step> path() const {
    std::vector<Step> out;
    for (std::uint32_t n = mGoal; mNodes[n].parent != kNoParent; n = mNodes[n].parent)
      out.push_back(mNodes[n].step);
    std::reverse(out.begin(), out.end());
    return out;
  }

 private:
  static constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;

  struct Node {
    Table table;
    std::uint32_t parent;
    Step step;
    int depth;
  };
  /// The expanded positions, in blocks that stay where they are: a growing array would copy
  /// every table each time it grows. Each thread keeps a few blocks from one solve to the next,
  /// as fresh memory costs page faults that take about as long as an easy deal's whole search.
  class NodeStore {
   public:
    NodeStore() = default;
    NodeStore(NodeStore&&) = default;
    NodeStore& operator=(NodeStore&&) = default;
    ~NodeStore() {
      auto& spare = spareBlocks();
      for (auto& block : mBlocks) {
        if (spare.size() < kSpareBlocks) spare.push_back(std::move(block));
      }
    }
    Node& operator[](std::uint32_t i) { return mBlocks[i >> kShift][i & kMask]; }
    const Node& operator[](std::uint32_t i) const { return mBlocks[i >> kShift][i & kMask]; }
    std::uint32_t size() const { return mSize; }
    Node& add() {
      if ((mSize & kMask) == 0) mBlocks.push_back(takeBlock());
      return (*this)[mSize++];
    }

   private:
    static constexpr int kShift = 6;
    static constexpr std::uint32_t kMask = (1u << kShift) - 1;
    static constexpr std::size_t kSpareBlocks = 48;  // about 2 MB: every search of most deals

    static std::vector<std::unique_ptr<Node[]>>& spareBlocks() {
      thread_local std::vector<std::unique_ptr<Node[]>> spare;
      return spare;
    }
    static std::unique_ptr<Node[]> takeBlock() {
      auto& spare = spareBlocks();
      if (spare.empty()) return std::unique_ptr<Node[]>(new Node[kMask + 1]);
      auto block = std::move(spare.back());
      spare.pop_back();
      return block;
    }

    std::vector<std::unique_ptr<Node[]>> mBlocks;
    std::uint32_t mSize = 0;
  };
  struct Open {
    std::uint32_t parent;
    Step step;
  };
  /// The open positions by priority, least first and among equals the newest (the deeper
  /// line). Priorities are small integers, so each has its own stack: a push and a pop take a
  /// step or two, where a heap takes a walk over its levels.
  class OpenQueue {
   public:
    bool empty() const { return mCount == 0; }
    void push(int priority, const Open& open) {
      const std::size_t at = std::size_t(std::max(priority + kLeast, 0));
      if (at >= mHeads.size()) mHeads.resize(at + 64, kNone);
      mEntries.push_back(Entry{open, mHeads[at]});
      mHeads[at] = std::uint32_t(mEntries.size() - 1);
      mLowest = std::min(mLowest, at);
      ++mCount;
    }
    Open pop() {
      while (mHeads[mLowest] == kNone) ++mLowest;
      const Entry& top = mEntries[mHeads[mLowest]];
      mHeads[mLowest] = top.next;
      --mCount;
      return top.open;
    }

   private:
    // Estimates fall below zero only by the empty columns' gain; lower ones share the least.
    static constexpr int kLeast = 256;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    struct Entry {
      Open open;
      std::uint32_t next;  // the entry pushed before it with the same priority
    };
    std::vector<Entry> mEntries;
    std::vector<std::uint32_t> mHeads;  // per priority + kLeast: its newest entry
    std::size_t mLowest = 0;
    std::size_t mCount = 0;
  };

  // Queues the new children of a node; true when one of them is the clear.
  bool expand(std::uint32_t node) {
    const int depth = mNodes[node].depth + 1;
    stepsOf(mNodes[node].table, mSteps);
    // Each child is made on the node's own table; the clear, once found, is left there too.
    return forEachChild(mNodes[node].table, mSteps, [&](const Step& step, const Table& child) {
      if (child.home == 52) {
        mGoal = mNodes.size();
        mNodes.add() = Node{child, node, step, depth};
        return true;
      }
      if (mSeen.insert(detail::hashOf(child)))
        mOpen.push(costOf(child, mWeights) * mWeights.estimate + depth, Open{node, step});
      return false;
    });
  }

  Weights mWeights;
  NodeStore mNodes;
  std::vector<Step> mSteps;
  OpenQueue mOpen;
  std::uint32_t mCurrent = 0;
  std::uint32_t mGoal = 0;
  dealdb::detail::PositionSet mSeen{1 << 10};  // most deals need few positions
};

}  // namespace

SolveResult solve(const Deal& deal, int kind, std::uint64_t nodeBudget) {
  SolveResult result;
  if (kind != kKind || deal.decks != 1 || deal.cards.size() != 52) return result;
  const Table dealt = detail::dealTable(deal);
  std::vector<Search> searches;
  for (const Weights& w : kPortfolio) searches.emplace_back(dealt, w);
  for (;;) {
    for (Search& search : searches) {
      if (result.nodes >= nodeBudget) {
        result.status = SolveResult::Status::OverBudget;
        return result;
      }
      const auto state = search.run(std::min(kSlice, nodeBudget - result.nodes), result.nodes);
      // Every search sees every position its rules reach, so one that runs dry proves no clear.
      if (state == Search::State::Exhausted) return result;
      if (state == Search::State::Solved) {
        result.status = SolveResult::Status::Solved;
        Table t = dealt;
        for (const Step& step : search.path()) applyStep(t, step, &result.moves);
        return result;
      }
    }
  }
}

}  // namespace dealdb::freecell
