// The Freecell solver's table keeps counts, places and hash parts up to date card by card: they
// must always match a fresh count of the cards, and taking a move back must give the table it
// came from.
#include "tools/dealdb/freecell/FreecellTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tools/dealdb/freecell/Freecell.h"

namespace dealdb::freecell::detail {
namespace {

// What the table says, counted afresh from its cards; "" when every kept figure agrees.
std::string staleFigure(const Table& t) {
  int inOrder = 0, outOfOrder = 0, freeColumns = 0, freeCells = 0;
  std::uint64_t reachable = 0, wanted = 0;
  for (int c = 0; c < kColumns; ++c) {
    freeColumns += t.len[c] == 0 ? 1 : 0;
    int lowest = 14;
    for (int i = 0; i < t.len[c]; ++i) {
      const std::uint8_t card = t.cards[c][i];
      const bool fits = i > 0 && fitsOn(card, t.cards[c][i - 1]);
      if (rankOf(card) > lowest) ++(fits ? inOrder : outOfOrder);
      lowest = std::min(lowest, rankOf(card));
      if (t.where[card] != (c << kPlaceShift | i)) return "place of a column card";
    }
    if (t.len[c] > 0) reachable |= std::uint64_t(1) << t.cards[c][t.len[c] - 1];
    int run = t.len[c] == 0 ? 0 : 1;
    while (run < t.len[c] && fitsOn(t.cards[c][t.len[c] - run], t.cards[c][t.len[c] - run - 1])) ++run;
    if (topRun(t, c) != run) return "top run of column " + std::to_string(c);
  }
  for (int i = 0; i < kCells; ++i) {
    if (t.cell[i] == kEmpty) {
      ++freeCells;
    } else {
      reachable |= std::uint64_t(1) << t.cell[i];
    }
  }
  int home = 0;
  for (int s = 0; s < 4; ++s) {
    home += t.homeOf[s];
    if (t.homeOf[s] < 13) wanted |= std::uint64_t(1) << (s * 13 + t.homeOf[s]);
  }
  if (t.inOrder != inOrder || t.outOfOrder != outOfOrder) return "order counts";
  if (t.freeColumns != freeColumns || t.freeCells != freeCells) return "free places";
  if (t.reachable != reachable) return "reachable cards";
  if (t.wanted != wanted) return "wanted cards";
  if (t.home != home) return "cards home";
  Table fresh = t;
  refreshHash(fresh);
  if (hashOf(fresh) != hashOf(t)) return "hash of moved columns";
  return "";
}

// The figures a move must give back when taken back (stale marks aside, which only say what to
// mix again).
bool sameTable(const Table& a, const Table& b) {
  if (std::memcmp(a.len, b.len, sizeof a.len) != 0 || std::memcmp(a.cell, b.cell, sizeof a.cell) != 0)
    return false;
  for (int c = 0; c < kColumns; ++c) {
    if (std::memcmp(a.cards[c], b.cards[c], a.len[c]) != 0) return false;
  }
  return std::memcmp(a.homeOf, b.homeOf, sizeof a.homeOf) == 0 &&
         std::memcmp(a.suit, b.suit, sizeof a.suit) == 0 &&
         std::memcmp(a.height, b.height, sizeof a.height) == 0 && a.inOrder == b.inOrder &&
         a.outOfOrder == b.outOfOrder && a.reachable == b.reachable && a.wanted == b.wanted &&
         hashOf(a) == hashOf(b);
}

struct Played {
  enum class Kind { ColumnToColumn, ColumnToCell, CellToColumn } kind;
  int from, to, count;
};

// Every legal move between columns and free cells, as the game allows them.
std::vector<Played> legalMoves(const Table& t) {
  std::vector<Played> out;
  const int room = emptyCells(t) + emptyColumns(t);
  for (int s = 0; s < kColumns; ++s) {
    if (t.len[s] == 0) continue;
    if (firstEmptyCell(t) >= 0) out.push_back({Played::Kind::ColumnToCell, s, firstEmptyCell(t), 1});
    for (int d = 0; d < kColumns; ++d) {
      if (d == s) continue;
      for (int k = 1; k <= topRun(t, s); ++k) {
        const std::uint8_t bottom = t.cards[s][t.len[s] - k];
        const bool fits =
            t.len[d] == 0 ? k <= room : k <= room + 1 && fitsOn(bottom, t.cards[d][t.len[d] - 1]);
        if (fits) out.push_back({Played::Kind::ColumnToColumn, s, d, k});
      }
    }
  }
  for (int i = 0; i < kCells; ++i) {
    if (t.cell[i] == kEmpty) continue;
    for (int d = 0; d < kColumns; ++d) {
      if (t.len[d] == 0 || fitsOn(t.cell[i], t.cards[d][t.len[d] - 1]))
        out.push_back({Played::Kind::CellToColumn, i, d, 1});
    }
  }
  return out;
}

void play(Table& t, const Played& m) {
  switch (m.kind) {
    case Played::Kind::ColumnToColumn:
      columnToColumn(t, m.from, m.count, m.to, nullptr);
      break;
    case Played::Kind::ColumnToCell:
      columnToCell(t, m.from, m.to, nullptr);
      break;
    case Played::Kind::CellToColumn:
      cellToColumn(t, m.from, m.to, nullptr);
      break;
  }
}

void takeBack(Table& t, const Played& m) {
  switch (m.kind) {
    case Played::Kind::ColumnToColumn:
      columnToColumn(t, m.to, m.count, m.from, nullptr);
      break;
    case Played::Kind::ColumnToCell:
      cellToColumn(t, m.to, m.from, nullptr);
      break;
    case Played::Kind::CellToColumn:
      columnToCell(t, m.to, m.from, nullptr);
      break;
  }
}

// Plays one move of a solution (replay form) on the table, automatic moves included.
void playListed(Table& t, const Move& m) {
  if (m.toType == pile::Foundation) {
    if (m.fromType == pile::FreeCell) {
      cellToFoundation(t, m.fromIndex, nullptr);
    } else {
      columnToFoundation(t, m.fromIndex, nullptr);
    }
  } else if (m.toType == pile::FreeCell) {
    columnToCell(t, m.fromIndex, m.toIndex, nullptr);
  } else if (m.fromType == pile::FreeCell) {
    cellToColumn(t, m.fromIndex, m.toIndex, nullptr);
  } else {
    columnToColumn(t, m.fromIndex, m.count, m.toIndex, nullptr);
  }
}

TEST(FreecellTable, KeptFiguresMatchAFreshCountAlongSolvedLines) {
  // Along each deal's solution, every legal move is played with its automatic moves, checked,
  // and taken back, as the search does with the children of a position.
  int runsMoved = 0;
  for (int number : {1, 2, 617, 5442}) {
    const Deal deal = numberedDeal(number);
    const SolveResult solved = solve(deal, kKind, 200000);
    ASSERT_EQ(solved.status, SolveResult::Status::Solved) << number;
    Table t = dealTable(deal);
    ASSERT_EQ(staleFigure(t), "") << "deal " << number << " as dealt";
    for (std::size_t step = 0; step < solved.moves.size(); ++step) {
      for (const Played& m : legalMoves(t)) {
        const Table before = t;
        Settled made;
        play(t, m);
        settle(t, nullptr, &made);
        ASSERT_EQ(staleFigure(t), "") << "deal " << number << ", move " << step;
        unsettle(t, made);
        takeBack(t, m);
        ASSERT_EQ(staleFigure(t), "") << "deal " << number << ", move " << step << " taken back";
        ASSERT_TRUE(sameTable(t, before)) << "deal " << number << ", move " << step;
        runsMoved += m.count > 1 ? 1 : 0;
      }
      playListed(t, solved.moves[step]);
      ASSERT_EQ(staleFigure(t), "") << "deal " << number << " after move " << step;
      refreshHash(t);
    }
    EXPECT_EQ(t.home, 52) << number;
  }
  EXPECT_GT(runsMoved, 100) << "the lines should move runs of several cards";
}

}  // namespace
}  // namespace dealdb::freecell::detail
