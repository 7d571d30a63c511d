// Small tables for the column-game rule tests, written as text: a card is its rank (A 2-9 T J Q
// K) and suit (s h c d), a leading '-' turns it face down; a pile is its cards bottom first,
// separated by spaces ("" is an empty pile).
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/rules/TableauTable.h"

namespace tableau_test {

inline TableauCard card(const std::string& text) {
  const bool down = !text.empty() && text[0] == '-';
  const std::string c = down ? text.substr(1) : text;
  const std::string ranks = "A23456789TJQK";
  const std::string suits = "shcd";
  return {int(ranks.find(c.at(0))) + 1, int(suits.find(c.at(1))), !down};
}

inline TableauPile pile(const std::string& text) {
  TableauPile out;
  std::istringstream in(text);
  std::string word;
  while (in >> word) out.push_back(card(word));
  return out;
}

inline std::vector<TableauPile> piles(std::initializer_list<const char*> texts) {
  std::vector<TableauPile> out;
  for (const char* t : texts) out.push_back(pile(t));
  return out;
}

/// A Klondike table of one deck: the columns given, four foundations built up to the given tops
/// ("" empty, "3h" ace to three of hearts), and a stock and waste.
inline TableauTable klondike(std::initializer_list<const char*> columns,
                             std::initializer_list<const char*> foundationTops = {"", "", "", ""},
                             const char* stock = "", const char* waste = "") {
  TableauTable t;
  t.columns = piles(columns);
  for (const char* top : foundationTops) {
    TableauPile f;
    if (*top != '\0') {
      const TableauCard last = card(top);
      for (int n = 1; n <= last.number; ++n) f.push_back({n, last.suit, true});
    }
    t.foundations.push_back(f);
  }
  t.stock = pile(stock);
  for (TableauCard& c : t.stock) c.open = false;
  t.waste = pile(waste);
  return t;
}

/// A Freecell table: eight columns, four foundations as above, four free cells.
inline TableauTable freecell(std::initializer_list<const char*> columns,
                             std::initializer_list<const char*> cells = {"", "", "", ""},
                             std::initializer_list<const char*> foundationTops = {"", "", "", ""}) {
  TableauTable t = klondike(columns, foundationTops);
  t.freeCells = piles(cells);
  return t;
}

}  // namespace tableau_test
