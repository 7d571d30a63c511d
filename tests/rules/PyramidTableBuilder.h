// Small tables for the Pyramid rule tests: a full pyramid of aces (no ace pairs with an ace for
// 13 or 14), with chosen numbers placed, cards taken away, and a waste and stock laid on.
#pragma once

#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "Classes/rules/PyramidRules.h"
#include "Classes/rules/PyramidTable.h"

namespace pyramid_test {

/// (row, column, number)
using Placed = std::tuple<int, int, int>;
/// (row, column)
using Position = std::pair<int, int>;
/// (number, display slot), bottom first
using WasteCard = std::pair<int, int>;

inline PyramidTable table(const PyramidRules::Kind& k, std::initializer_list<Placed> placed = {},
                          std::initializer_list<Position> removed = {},
                          std::initializer_list<WasteCard> waste = {}, std::initializer_list<int> stock = {},
                          int restLeftover = 2) {
  PyramidTable t;
  t.targetSum = k.targetSum;
  t.wasteMode = k.wasteMode;
  t.restLeftover = restLeftover;
  for (int r = 0; r < PyramidRules::kRows; ++r) {
    for (int c = 0; c <= r; ++c) {
      const bool base = r == PyramidRules::kRows - 1;
      t.pyramid.push_back({1, r, c, k.allOpen || base, base, 0});
    }
  }
  for (const auto& [r, c, n] : placed) t.pyramid[r * (r + 1) / 2 + c].number = n;
  std::erase_if(t.pyramid, [&](const PyramidCard& p) {
    for (const auto& [r, c] : removed) {
      if (p.row == r && p.column == c) return true;
    }
    return false;
  });
  // What the game does after each removal: uncovered cards turn up and become touchable.
  const std::vector<bool> uncovered = PyramidRules::uncoveredFlags(t.pyramid);
  for (std::size_t i = 0; i < t.pyramid.size(); ++i) {
    if (uncovered[i]) t.pyramid[i].open = t.pyramid[i].touchable = true;
  }
  for (const auto& [n, slot] : waste) t.waste.push_back({n, 0, 0, true, true, slot});
  for (int n : stock) t.stock.push_back({n, 0, 0, false, true, 0});
  return t;
}

/// The pyramid card at (row, column), by its list position.
inline PyramidCardRef at(const PyramidTable& t, int row, int column) {
  for (int i = 0; i < int(t.pyramid.size()); ++i) {
    if (t.pyramid[i].row == row && t.pyramid[i].column == column) return {PyramidPile::Pyramid, i};
  }
  return {PyramidPile::Pyramid, -1};
}

/// The waste card `fromTop` places below the top (0 = top card).
inline PyramidCardRef waste(const PyramidTable& t, int fromTop = 0) {
  return {PyramidPile::Waste, int(t.waste.size()) - 1 - fromTop};
}

inline PyramidCardRef stockTop() {
  return {PyramidPile::Stock, -1};
}

}  // namespace pyramid_test
