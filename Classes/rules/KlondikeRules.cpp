// Rule questions of the Klondike family; they read only the table copy they are given.
#include "Classes/rules/KlondikeRules.h"

#include <algorithm>

namespace {

using Hint = TableauRules::Hint;
using Pile = TableauPileKind;

const TableauCard* topOf(const TableauPile& pile) {
  return pile.empty() ? nullptr : &pile.back();
}

// The column's top entry as a reference: its top card, or its base card when it is empty.
TableauRef columnTop(const TableauTable& t, int column) {
  return {Pile::Column, column, int(t.columns[std::size_t(column)].size()) - 1};
}

// Step 1 and 2 of the search: face-down column tops and the cards a foundation takes. Answers
// false when the dead-end test already knows its answer.
bool searchTops(const TableauTable& t, bool hints, TableauRules::SearchResult& r) {
  for (int c = 0; c < int(t.columns.size()); ++c) {
    const TableauPile& column = t.columns[std::size_t(c)];
    if (column.empty()) continue;
    const TableauRef top = columnTop(t, c);
    if (!column.back().open) {
      // A tap turns it up.
      if (!hints) return false;
      r.hints.push_back({top, std::nullopt});
    }
    if (TableauRules::foundationFor(t, column.back()) < 0) continue;
    if (hints) {
      r.hints.push_back({top, std::nullopt});
    } else {
      r.foundationMoves.push_back(top);
    }
  }
  if (!t.waste.empty() && TableauRules::foundationFor(t, t.waste.back()) >= 0) {
    const TableauRef top{Pile::Waste, 0, int(t.waste.size()) - 1};
    if (!hints) {
      r.foundationMoves.push_back(top);
      return false;
    }
    r.hints.push_back({top, std::nullopt});
  }
  return hints || r.foundationMoves.empty();
}

// Step 3: a face-up card with those above it onto another column. False when the dead-end test
// found a move.
bool searchColumnMoves(const TableauTable& t, bool hints, TableauRules::SearchResult& r) {
  const int columns = int(t.columns.size());
  for (int c = 0; c < columns; ++c) {
    const TableauPile& column = t.columns[std::size_t(c)];
    for (int i = int(column.size()) - 1;
         i >= 0 && column[std::size_t(i)].open && column[std::size_t(i)].number > 0; --i) {
      const TableauCard& card = column[std::size_t(i)];
      for (int target = 0; target < columns; ++target) {
        if (target == c) continue;
        const TableauCard* top = topOf(t.columns[std::size_t(target)]);
        if (!KlondikeRules::fitsColumn(card, top, t.freePlay)) continue;
        // Moving a whole column onto an empty one changes nothing.
        if (top == nullptr && i == 0) continue;
        if (!hints) return false;
        r.hints.push_back({{Pile::Column, c, i}, std::nullopt});
      }
    }
  }
  return true;
}

// Step 4: the waste top onto a column. False when the dead-end test found a move; sets wasteHint
// when the hint search found one.
bool searchWasteMoves(const TableauTable& t, bool hints, TableauRules::SearchResult& r, bool& wasteHint) {
  if (t.waste.empty()) return true;
  const TableauRef waste{Pile::Waste, 0, int(t.waste.size()) - 1};
  for (int target = 0; target < int(t.columns.size()); ++target) {
    if (!KlondikeRules::fitsColumn(t.waste.back(), topOf(t.columns[std::size_t(target)]), t.freePlay))
      continue;
    if (!hints) return false;
    r.hints.push_back({waste, columnTop(t, target)});
    wasteHint = true;
  }
  return true;
}

}  // namespace

bool KlondikeRules::fitsColumn(const TableauCard& card, const TableauCard* top, bool freePlay) {
  if (freePlay) return true;
  if (top == nullptr) return card.number == kEmptyColumnNumber;
  return TableauRules::isAlternateStep(card, *top);
}

TableauRules::SearchResult KlondikeRules::searchMoves(const TableauTable& t, TableauRules::Search search) {
  const bool hints = search == TableauRules::Search::Hints;
  TableauRules::SearchResult r;
  bool wasteHint = false;
  if (!searchTops(t, hints, r) || !searchColumnMoves(t, hints, r) ||
      !searchWasteMoves(t, hints, r, wasteHint)) {
    return r;
  }
  if (hints && !t.stock.empty() && !wasteHint)
    r.hints.push_back({{Pile::Stock, 0, int(t.stock.size()) - 1}, std::nullopt});
  r.noMoveLeft = t.stock.empty();
  return r;
}

TableauRules::End KlondikeRules::endState(const TableauTable& t) {
  if (!t.stock.empty() || !t.waste.empty()) return TableauRules::End::Playing;
  bool anyCard = false;
  for (const TableauPile& column : t.columns) {
    for (const TableauCard& card : column) {
      if (!card.open) return TableauRules::End::Playing;
      anyCard = true;
    }
  }
  return anyCard ? TableauRules::End::Finish : TableauRules::End::Cleared;
}
