// Rule questions of the Pyramid family; they read only the table copy they are given.
#include "Classes/rules/PyramidRules.h"

#include <algorithm>
#include <array>

namespace {

// Which pyramid places hold a card, so each covered test is two look-ups.
class Occupancy {
 public:
  explicit Occupancy(const std::vector<PyramidCard>& pyramid) {
    for (const PyramidCard& c : pyramid) {
      // A card outside the triangle is noted and skipped, which keeps the cell index below within
      // the array.
      if (!inRange(c.row, c.column)) {
        mStray = true;
        continue;
      }
      bool& cell = mCells[c.row * PyramidRules::kRows + c.column];
      // The cell is read before it is set, so the second card at one place raises the clash.
      mClash = mClash || cell;
      cell = true;
    }
  }
  // A place outside the triangle counts as empty, so covered() needs no special case for the last
  // row.
  bool has(int row, int column) const {
    return inRange(row, column) && mCells[row * PyramidRules::kRows + column];
  }
  // The card at row 2, column 1 is covered by row 3, columns 1 and 2; either one is enough.
  bool covered(int row, int column) const { return has(row + 1, column) || has(row + 1, column + 1); }
  /// Every card stands at a place of the pyramid, and no two at the same one.
  bool placesAreDistinct() const { return !mStray && !mClash; }

 private:
  static bool inRange(int row, int column) {
    return row >= 0 && row < PyramidRules::kRows && column >= 0 && column <= row;
  }
  std::array<bool, PyramidRules::kRows * PyramidRules::kRows> mCells{};
  bool mStray = false;
  bool mClash = false;
};

// Returns a pointer into the table, valid only while the table is unchanged, or null for an index
// out of range. A stock reference has no card to look at.
const PyramidCard* cardAt(const PyramidTable& table, PyramidCardRef ref) {
  switch (ref.pile) {
    case PyramidPile::Pyramid:
      return ref.index >= 0 && ref.index < int(table.pyramid.size()) ? &table.pyramid[ref.index] : nullptr;
    case PyramidPile::Waste:
      return ref.index >= 0 && ref.index < int(table.waste.size()) ? &table.waste[ref.index] : nullptr;
    case PyramidPile::Stock:
      return nullptr;
  }
  return nullptr;
}

// The removal search's candidates: touchable uncovered pyramid cards in list order, then the
// playable waste cards from the top.
std::vector<PyramidCardRef> searchCandidates(const PyramidTable& table, const Occupancy& grid) {
  // The two extra places are for the waste, which offers at most two playable cards.
  std::vector<PyramidCardRef> out;
  out.reserve(table.pyramid.size() + 2);
  for (int i = 0; i < int(table.pyramid.size()); ++i) {
    const PyramidCard& c = table.pyramid[i];
    if (c.touchable && !grid.covered(c.row, c.column)) out.push_back({PyramidPile::Pyramid, i});
  }
  const int n = PyramidRules::countTouchableWaste(table);
  for (int k = 0; k < n; ++k) out.push_back({PyramidPile::Waste, int(table.waste.size()) - 1 - k});
  return out;
}

}  // namespace

bool PyramidRules::makesTarget(int targetSum, int number, int partnerNumber) {
  return number + partnerNumber == targetSum;
}

bool PyramidRules::isCovered(const std::vector<PyramidCard>& pyramid, int row, int column) {
  return Occupancy(pyramid).covered(row, column);
}

bool PyramidRules::isReachablePyramid(const std::vector<PyramidCard>& pyramid) {
  const Occupancy grid(pyramid);
  // Checked first because the grid hides such cards: a stray is not entered and two cards at one
  // place look like one.
  if (!grid.placesAreDistinct()) return false;
  // A card leaves only once both cards below it are gone, so a gap can never hold up a card.
  for (int r = 0; r + 1 < kRows; ++r) {
    for (int c = 0; c <= r; ++c) {
      // An empty place at row 5, column 2 with a card still at row 6, column 3 is refused.
      if (!grid.has(r, c) && grid.covered(r, c)) return false;
    }
  }
  return true;
}

// The flags follow the order of the given list, so callers can match them to their cards by index.
std::vector<bool> PyramidRules::uncoveredFlags(const std::vector<PyramidCard>& pyramid) {
  const Occupancy grid(pyramid);
  std::vector<bool> out;
  out.reserve(pyramid.size());
  for (const PyramidCard& c : pyramid) out.push_back(!grid.covered(c.row, c.column));
  return out;
}

int PyramidRules::countTouchableWaste(const PyramidTable& table) {
  const int size = int(table.waste.size());
  int n = 1;
  // A top card in slot 0 leaves the card beneath it playable too; with the top card in slot 1 only
  // the top one plays.
  if (table.wasteMode == PyramidWasteMode::TwoSlots && size > 0 && table.waste.back().slot == 0) n = 2;
  // Keeps the count at 0 for an empty waste and at 1 for a single card.
  return std::min(n, size);
}

bool PyramidRules::isPlayableWaste(const PyramidTable& table, int wasteIndex) {
  const int size = int(table.waste.size());
  // With 5 waste cards and 2 playable, indexes 3 and 4 pass.
  return wasteIndex >= 0 && wasteIndex < size && wasteIndex >= size - countTouchableWaste(table);
}

bool PyramidRules::isRemovable(const PyramidTable& table, PyramidCardRef card,
                               std::optional<PyramidCardRef> partner) {
  // Without this a card could be added to itself, so a 5 would make a target of 10 alone.
  if (partner && *partner == card) return false;
  const Occupancy grid(table.pyramid);
  // Gives the card only if it is face up and either uncovered in the pyramid or playable on the
  // waste. Both cards are tested against the same unchanged grid, so a card covered by its own
  // partner does not qualify.
  auto inPlay = [&](PyramidCardRef ref) -> const PyramidCard* {
    const PyramidCard* c = cardAt(table, ref);
    if (c == nullptr || !c->open) return nullptr;
    if (ref.pile == PyramidPile::Pyramid) return grid.covered(c->row, c->column) ? nullptr : c;
    return isPlayableWaste(table, ref.index) ? c : nullptr;
  };
  const PyramidCard* a = inPlay(card);
  if (a == nullptr) return false;
  if (!partner) return makesTarget(table.targetSum, a->number);
  const PyramidCard* b = inPlay(*partner);
  return b != nullptr && makesTarget(table.targetSum, a->number, b->number);
}

int PyramidRules::leftRightCount(const std::vector<PyramidCard>& pyramid, int index) {
  const PyramidCard& card = pyramid[index];
  // The single card of row 0 is both ends of its row but counts once. A base card in column 0 with
  // its neighbour present gives 2; a middle card with no neighbours gives 0. The index must be
  // valid, as it is not checked here.
  int n = (card.column == 0 || card.column >= card.row) ? 1 : 0;
  for (const PyramidCard& other : pyramid) {
    if (other.row == card.row && (other.column == card.column - 1 || other.column == card.column + 1)) ++n;
  }
  return n;
}

// Looks through the pyramid first, preferring the row nearest the base, and turns to the waste
// only when the pyramid has no match.
std::optional<PyramidCardRef> PyramidRules::findPartner(const PyramidTable& table, PyramidCardRef tapped) {
  const PyramidCard* card = cardAt(table, tapped);
  if (card == nullptr) return std::nullopt;
  const Occupancy grid(table.pyramid);
  const bool fromPyramid = tapped.pile == PyramidPile::Pyramid;
  if (fromPyramid && grid.covered(card->row, card->column)) return std::nullopt;
  int best = -1, bestRow = -1, count = 0;
  for (int i = 0; i < int(table.pyramid.size()); ++i) {
    const PyramidCard& c = table.pyramid[i];
    if (!c.open || grid.covered(c.row, c.column) || (fromPyramid && i == tapped.index)) continue;
    if (!makesTarget(table.targetSum, card->number, c.number)) continue;
    if (c.row > bestRow) {
      best = i;
      bestRow = c.row;
      count = leftRightCount(table.pyramid, fromPyramid ? tapped.index : i);
    } else if (c.row == bestRow) {
      const int own = leftRightCount(table.pyramid, i);
      // Within the same row a later match takes over only when its count is strictly lower than
      // the one held; on a tie the earlier card stays.
      if (own < count) {
        best = i;
        count = own;
      }
    }
  }
  if (best >= 0) return PyramidCardRef{PyramidPile::Pyramid, best};
  const int n = countTouchableWaste(table);
  for (int k = 0; k < n; ++k) {
    const int w = int(table.waste.size()) - 1 - k;
    // A tapped waste card may still pair with the other playable waste card, but not with itself.
    if (tapped.pile == PyramidPile::Waste && w == tapped.index) continue;
    if (makesTarget(table.targetSum, card->number, table.waste[w].number))
      return PyramidCardRef{PyramidPile::Waste, w};
  }
  return std::nullopt;
}

PyramidRules::SearchResult PyramidRules::searchMoves(const PyramidTable& table, Search search) {
  SearchResult result;
  const Occupancy grid(table.pyramid);
  for (int i = 0; i < int(table.pyramid.size()); ++i) {
    const PyramidCard& c = table.pyramid[i];
    // A face-down card that nothing covers comes before all other hints: it is returned alone and
    // no pairs are searched.
    if (!c.open && !grid.covered(c.row, c.column)) {
      result.hints.push_back({{PyramidPile::Pyramid, i}, std::nullopt});
      return result;
    }
  }
  const std::vector<PyramidCardRef> candidates = searchCandidates(table, grid);
  auto numberOf = [&](PyramidCardRef r) { return cardAt(table, r)->number; };
  for (PyramidCardRef a : candidates) {
    // Goes through all ordered pairs, a card with itself included, so hints repeat: a pair is
    // listed in both orders, and with 3 candidates a card that goes alone is listed 6 times.
    for (PyramidCardRef b : candidates) {
      const bool hits[] = {makesTarget(table.targetSum, numberOf(a)),
                           makesTarget(table.targetSum, numberOf(b)),
                           !(a == b) && makesTarget(table.targetSum, numberOf(a), numberOf(b))};
      const Hint found[] = {{a, std::nullopt}, {b, std::nullopt}, {a, b}};
      for (int h = 0; h < 3; ++h) {
        if (!hits[h]) continue;
        // One possible removal already settles the dead-end question, so the search stops without
        // listing it.
        if (search == Search::DeadEnd) return result;
        result.hints.push_back(found[h]);
      }
    }
  }
  // A DeadEnd search gets here only when no removal was found, so the stock alone decides. The
  // other search may already hold hints at this point.
  if (!canTapStock(table)) {
    result.noMoveLeft = true;
    return result;
  }
  // The stock is suggested only when nothing can be removed. Index -1 names no card; the pile
  // alone carries the meaning.
  if (result.hints.empty()) result.hints.push_back({{PyramidPile::Stock, -1}, std::nullopt});
  return result;
}

bool PyramidRules::canTapStock(const PyramidTable& table) {
  // The stock list counts its base card: more than one entry means a real card; otherwise a
  // redeal needs a redeal left and a card on the waste.
  if (!table.stock.empty()) return true;
  return table.restLeftover != 0 && !table.waste.empty();
}

// Unlike canTapStock this does not look at the waste: with the stock empty, the redeals left alone
// decide the answer.
PyramidRules::StockTap PyramidRules::stockTap(const PyramidTable& table) {
  if (!table.stock.empty()) {
    return table.wasteMode == PyramidWasteMode::TwoSlots ? StockTap::DrawTwoSlots : StockTap::Draw;
  }
  return table.restLeftover == 0 ? StockTap::NoRedealLeft : StockTap::Redeal;
}

bool PyramidRules::isBelowWaste(const PyramidTable& table) {
  // The limit equals the most waste cards that can play at once, so one waste card is too few in
  // the two-slot kind but enough in the others.
  const std::size_t low = table.wasteMode == PyramidWasteMode::TwoSlots ? 2 : 1;
  return table.waste.size() < low;
}

int PyramidRules::wasteInsertIndex(const std::vector<PyramidCard>& waste, int slot, PyramidWasteMode mode) {
  const int size = int(waste.size());
  // A card for slot 1 goes beneath a top card that is not in slot 1, so the slot-0 card stays last
  // and countTouchableWaste lets both play. With 5 waste cards the index is 4, and the old top
  // moves up to 5.
  if (mode == PyramidWasteMode::TwoSlots && slot != 0 && size > 0 && waste.back().slot != 1) return size - 1;
  return size;
}
