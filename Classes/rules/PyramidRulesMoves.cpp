// Table copies after a move, so sequences of moves can be reasoned about without a game.
#include <algorithm>

#include "Classes/rules/PyramidRules.h"

namespace {

// Uncovered pyramid cards turn face up and become touchable after every removal.
void openUncovered(std::vector<PyramidCard>& pyramid) {
  const std::vector<bool> uncovered = PyramidRules::uncoveredFlags(pyramid);
  for (std::size_t i = 0; i < pyramid.size(); ++i) {
    if (!uncovered[i]) continue;
    pyramid[i].open = true;
    pyramid[i].touchable = true;
  }
}

void drawOne(PyramidTable& t, PyramidRules::StockTap tap) {
  if (tap == PyramidRules::StockTap::DrawTwoSlots && !t.waste.empty()) t.waste.back().slot = 1;
  PyramidCard card = t.stock.back();
  t.stock.pop_back();
  card.open = true;
  card.touchable = true;
  card.slot = 0;
  t.waste.push_back(card);
}

void redeal(PyramidTable& t) {
  if (t.restLeftover > 0) --t.restLeftover;
  // The old top waste card ends lowest on the stock, so the first card drawn comes up first again.
  for (auto it = t.waste.rbegin(); it != t.waste.rend(); ++it) {
    PyramidCard card = *it;
    card.open = false;
    card.touchable = true;
    t.stock.push_back(card);
  }
  t.waste.clear();
}

}  // namespace

PyramidTable PyramidRules::afterStockTap(const PyramidTable& table) {
  PyramidTable t = table;
  const StockTap tap = stockTap(table);
  switch (tap) {
    case StockTap::Draw:
    case StockTap::DrawTwoSlots:
      drawOne(t, tap);
      break;
    case StockTap::Redeal:
      redeal(t);
      break;
    case StockTap::NoRedealLeft:
      break;
  }
  return t;
}

PyramidTable PyramidRules::afterRemoval(const PyramidTable& table, PyramidCardRef card,
                                        std::optional<PyramidCardRef> partner) {
  PyramidTable t = table;
  std::vector<PyramidCardRef> gone{card};
  if (partner) gone.push_back(*partner);
  // Later positions first, so the earlier index still points at its card.
  std::sort(gone.begin(), gone.end(), [](PyramidCardRef a, PyramidCardRef b) { return a.index > b.index; });
  for (PyramidCardRef ref : gone) {
    if (ref.pile == PyramidPile::Pyramid) t.pyramid.erase(t.pyramid.begin() + ref.index);
    if (ref.pile == PyramidPile::Waste) t.waste.erase(t.waste.begin() + ref.index);
  }
  openUncovered(t.pyramid);
  return t;
}
