// Rule questions of Freecell; they read only the table copy they are given.
#include "Classes/rules/FreecellRules.h"

#include <algorithm>

namespace {

using Kind = TableauPileKind;

// Answers the Freecell rule questions from a table copy, without changing it. searchMoves runs
// three steps in a fixed order: free-cell cards, column tops, then empty columns and runs. As a
// dead-end test it stops early once a move is known, while as a hint search it goes on and
// collects. The lift and split questions share one limit, the free places plus one, so a change to
// countFree reaches them all.
bool isEmpty(const TableauPile& pile) {
  return pile.empty();
}

// Step 1: free-cell cards to a foundation or a column. Answers whether a move was noted.
bool searchFreeCells(const TableauTable& t, bool hints, TableauRules::SearchResult& r) {
  bool noted = false;
  for (int i = 0; i < int(t.freeCells.size()); ++i) {
    const TableauPile& cell = t.freeCells[std::size_t(i)];
    if (cell.empty()) continue;
    const TableauRef ref{Kind::FreeCell, i, 0};
    if (TableauRules::foundationFor(t, cell.front()) >= 0) {
      if (!hints) {
        r.foundationMoves.push_back(ref);
        noted = true;
        // One move is enough for the dead-end test, so the columns are not tried for this card.
        continue;
      }
      r.hints.push_back({ref, std::nullopt});
    }
    for (int c = 0; c < int(t.columns.size()); ++c) {
      const TableauPile& column = t.columns[std::size_t(c)];
      // Empty columns are passed over here; searchRuns deals with them.
      if (column.empty() || !FreecellRules::fitsOn(cell.front(), column.back(), t.freePlay)) continue;
      if (!hints) {
        noted = true;
        break;
      }
      // A card is listed once for its foundation and once more for each column that takes it, so
      // the same ref can appear several times.
      r.hints.push_back({ref, std::nullopt});
    }
  }
  return noted;
}

// Step 2: column tops to a foundation. Answers whether a move was noted.
bool searchColumnTops(const TableauTable& t, bool hints, TableauRules::SearchResult& r) {
  bool noted = false;
  for (int c = 0; c < int(t.columns.size()); ++c) {
    const TableauPile& column = t.columns[std::size_t(c)];
    if (column.empty() || TableauRules::foundationFor(t, column.back()) < 0) continue;
    const TableauRef ref{Kind::Column, c, int(column.size()) - 1};
    if (hints) {
      r.hints.push_back({ref, std::nullopt});
    } else {
      r.foundationMoves.push_back(ref);
      noted = true;
    }
  }
  return noted;
}

// Step 3: empty columns, and runs onto another column's top card. False when the dead-end test
// found a move.
bool searchRuns(const TableauTable& t, bool hints, TableauRules::SearchResult& r) {
  for (int c = 0; c < int(t.columns.size()); ++c) {
    const TableauPile& column = t.columns[std::size_t(c)];
    if (column.empty()) {
      if (!hints) return false;
      r.hints.push_back({{Kind::Column, c, -1}, std::nullopt});
      continue;
    }
    // Walks from the top card downward, n being the length of the run that starts at i. Once a
    // card is closed, breaks the run or exceeds the limit, every longer run fails too, so the
    // column is finished.
    for (int i = int(column.size()) - 1, n = 1; i >= 0; --i, ++n) {
      const TableauCard& card = column[std::size_t(i)];
      if (!card.open || !FreecellRules::isRun(column, i, t.freePlay) ||
          !FreecellRules::canMoveCardCount(t, n))
        break;
      for (int target = 0; target < int(t.columns.size()); ++target) {
        const TableauPile& other = t.columns[std::size_t(target)];
        if (target == c || other.empty() || !FreecellRules::fitsOn(card, other.back(), t.freePlay)) continue;
        if (!hints) return false;
        r.hints.push_back({{Kind::Column, c, i}, std::nullopt});
      }
    }
  }
  // A hint search always gets here; for the dead-end test it means that no run fits and no column
  // is empty.
  return true;
}

}  // namespace

bool FreecellRules::fitsOn(const TableauCard& card, const TableauCard& below, bool freePlay) {
  return freePlay || TableauRules::isAlternateStep(card, below);
}

int FreecellRules::countFree(const TableauTable& t) {
  return int(std::count_if(t.freeCells.begin(), t.freeCells.end(), isEmpty)) + TableauRules::emptyColumns(t);
}

bool FreecellRules::canMoveCardCount(const TableauTable& t, int n) {
  // Two empty cells and one empty column let a run of 4 move.
  return n <= 1 || countFree(t) + 1 >= n;
}

bool FreecellRules::isRun(const TableauPile& column, int position, bool freePlay) {
  if (position < 0) return false;
  // With no card above the position there is nothing to compare, so a top card counts as a run,
  // and so does an empty column asked at position 0.
  for (std::size_t i = std::size_t(position) + 1; i < column.size(); ++i) {
    if (!fitsOn(column[i], column[i - 1], freePlay)) return false;
  }
  return true;
}

bool FreecellRules::canLift(const TableauTable& t, int column, int position) {
  if (column < 0 || column >= int(t.columns.size())) return false;
  const TableauPile& cards = t.columns[std::size_t(column)];
  const int top = int(cards.size()) - 1;
  if (position < 0 || position > top) return false;
  const int limit = countFree(t) + 1;
  int lowest = top;
  // Steps down while the cards fit and the limit allows. In a column of 5 with 2 free places the
  // limit is 3, so lowest goes from 4 to 2 at best and a touch on position 1 is refused.
  for (int count = 1; count < limit && lowest > 0; ++count) {
    if (!fitsOn(cards[std::size_t(lowest)], cards[std::size_t(lowest - 1)], t.freePlay)) break;
    --lowest;
  }
  return position >= lowest;
}

std::optional<int> FreecellRules::movingFrom(const TableauTable& t, const TableauPile& run, int column,
                                             bool allowPart) {
  if (run.empty() || column < 0 || column >= int(t.columns.size())) return std::nullopt;
  const TableauPile& target = t.columns[std::size_t(column)];
  // countFree includes the target itself. With one empty cell and this column the count is 2, so a
  // run of 3 leaves its bottom card and moves 2, while a run of 2 moves whole. This split does not
  // depend on allowPart.
  if (target.empty()) return int(run.size()) == countFree(t) + 1 ? 1 : 0;
  if (fitsOn(run.front(), target.back(), t.freePlay)) return 0;
  if (!allowPart || run.size() < 2) return std::nullopt;
  // The lowest fitting card wins, so as many cards as possible move: black 9, red 8, black 7 going
  // onto another black 9 gives 1, and the 8 and 7 move.
  for (int n = 1; n < int(run.size()); ++n) {
    if (fitsOn(run[std::size_t(n)], target.back(), t.freePlay)) return n;
  }
  return std::nullopt;
}

TableauRules::SearchResult FreecellRules::searchMoves(const TableauTable& t, TableauRules::Search search) {
  const bool hints = search == TableauRules::Search::Hints;
  TableauRules::SearchResult r;
  const bool cellMove = searchFreeCells(t, hints, r);
  const bool topMove = searchColumnTops(t, hints, r);
  // Both flags stay false in a hint search, which therefore goes on to the runs.
  if (cellMove || topMove) return r;
  const bool emptyCell = std::any_of(t.freeCells.begin(), t.freeCells.end(), isEmpty);
  // Any card could go into an empty cell, so the table is not dead and the runs need no search.
  if (!hints && emptyCell) return r;
  if (!searchRuns(t, hints, r)) return r;
  if (!hints || !r.hints.empty()) {
    r.noMoveLeft = true;
    return r;
  }
  // Nothing else to show: point at a free place.
  for (int i = 0; i < int(t.freeCells.size()); ++i) {
    // An empty column would already have left a hint, so only the free cells remain to be looked
    // at.
    if (!t.freeCells[std::size_t(i)].empty()) continue;
    r.hints.push_back({{Kind::FreeCell, i, -1}, std::nullopt});
    return r;
  }
  r.noMoveLeft = true;
  return r;
}

TableauRules::End FreecellRules::endState(const TableauTable& t) {
  if (std::any_of(t.freeCells.begin(), t.freeCells.end(), [](const TableauPile& c) { return !c.empty(); })) {
    return TableauRules::End::Playing;
  }
  bool anyCard = false;
  for (const TableauPile& column : t.columns) {
    // In free play every column counts as ordered, so empty free cells alone are enough to get
    // past this loop.
    if (!isRun(column, 0, t.freePlay) && !column.empty()) return TableauRules::End::Playing;
    anyCard = anyCard || !column.empty();
  }
  return anyCard ? TableauRules::End::Finish : TableauRules::End::Cleared;
}
