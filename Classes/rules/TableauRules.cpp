// Rule questions shared by the column games; they read only the table copy they are given.
#include "Classes/rules/TableauRules.h"

#include <algorithm>

// Answers questions about cards, piles and whole tables without changing them; foundationFor tests
// each foundation it looks at with fitsFoundation, while the column step and the empty-column
// count stand alone.
bool TableauRules::isAlternateStep(const TableauCard& card, const TableauCard& below) {
  return card.red() != below.red() && card.number + 1 == below.number;
}

bool TableauRules::fitsFoundation(const TableauPile& foundation, const TableauCard& card) {
  if (foundation.empty()) return card.number == 1;
  const TableauCard& top = foundation.back();
  return top.suit == card.suit && top.number + 1 == card.number;
}

int TableauRules::foundationFor(const TableauTable& table, const TableauCard& card, int foundation) {
  const int count = int(table.foundations.size());
  if (foundation >= 0) {
    return foundation < count && fitsFoundation(table.foundations[std::size_t(foundation)], card) ? foundation
                                                                                                  : -1;
  }
  // Empty foundations first, so an ace takes the lowest-numbered empty one.
  for (int f = 0; f < count; ++f) {
    // Passing an empty pile lets only an ace through, so any other card falls to the second loop.
    if (table.foundations[std::size_t(f)].empty() && fitsFoundation({}, card)) return f;
  }
  // Example: the 5 of hearts skips empty foundations and goes to the first pile topped by the 4 of
  // hearts, else the answer is -1.
  for (int f = 0; f < count; ++f) {
    const TableauPile& pile = table.foundations[std::size_t(f)];
    if (!pile.empty() && fitsFoundation(pile, card)) return f;
  }
  return -1;
}

int TableauRules::emptyColumns(const TableauTable& table) {
  return int(std::count_if(table.columns.begin(), table.columns.end(),
                           [](const TableauPile& c) { return c.empty(); }));
}
