// TableauBase: reading the piles of a saved game aside, checking that they form a possible table,
// and giving them to the game only once everything passed.
#include "Classes/rules/TableauBase.h"

#include <algorithm>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/SolitaireOptions.h"

namespace {

using engine::Var;

// A negative type marks the base entry of a pile. The map test comes first because the record is
// read as a map right after.
bool isBaseRecord(const Var& record) {
  return record.type() == Var::Type::Map && MyHelpers::getValue(record.asMap(), "type").asInt() < 0;
}

// A listIndex of -1 accepts any index, as needed for the stock and the waste. An empty pile
// passes.
bool allInPile(const CardGame::SavedPile& pile, int listType, int listIndex) {
  return std::all_of(pile.begin(), pile.end(), [&](const CardGame::SavedCard& c) {
    return c.listType == listType && (listIndex < 0 || c.listIndex == listIndex);
  });
}

bool allFaced(const CardGame::SavedPile& pile, bool open) {
  return std::all_of(pile.begin(), pile.end(),
                     [open](const CardGame::SavedCard& c) { return c.open == open; });
}

// Built up from the ace in one suit.
bool isFoundationOrder(const CardGame::SavedPile& pile) {
  // The place decides the number: index 0 must hold a 1, index 12 a 13. An empty foundation passes
  // because the loop never runs.
  for (std::size_t i = 0; i < pile.size(); ++i) {
    const TCard* card = pile[i].card;
    if (card->number != int(i) + 1 || card->type != pile.front().card->type || !pile[i].open) return false;
  }
  return true;
}

// Face-down cards only below the face-up ones.
bool isColumnOrder(const CardGame::SavedPile& pile) {
  // Closed, closed, open, open passes; closed, open, closed fails at the last card. A column that
  // is empty or wholly face down passes too, because the range to check is then empty.
  const auto firstOpen =
      std::find_if(pile.begin(), pile.end(), [](const CardGame::SavedCard& c) { return c.open; });
  return std::all_of(firstOpen, pile.end(), [](const CardGame::SavedCard& c) { return c.open; });
}

// Keeps whatever stands before the first real card, so the column still has its base entry to drop
// on.
void trimToBase(CardList& pile) {
  pile.resize(std::size_t(TableauBase::firstRealIndex(pile)));
}

}  // namespace

// Growth of the map is the only sign that the common part was saved. The caller must therefore
// pass a map without those keys, as a replaced value would not change the size.
void TableauBase::saveGame(engine::VarMap& map) {
  if (!inPlay()) return;
  const std::size_t before = map.size();
  CardGame::saveGame(map);
  if (map.size() == before) return;  // the common part declined to save
  saveTableau(map);
  if (SolitaireOptions::getInstance()->enableUndo) mUndoManager.save(map);
}

// Works in two phases: everything is read into locals first, and the game is changed only after
// the last test has passed. A refused save thus leaves the running game as it was.
void TableauBase::restoreGame(const engine::VarMap& map) {
  if (map.empty()) return;
  SavedCommon common;
  SavedTableau table;
  MyUndoManager history;
  if (!readSavedCommon(map, common) || !readSavedTableau(map, table)) return;
  const bool withUndo = SolitaireOptions::getInstance()->enableUndo;
  if (withUndo && !readUndoHistory(map, history)) {
    refuseRestore("the undo history does not fit the game");
    return;
  }
  applySavedCommon(common);
  placeSavedTableau(table);
  // The swap hands the restored history to the game; the old one goes away with the local.
  if (withUndo) mUndoManager.swap(history);
  initPointCards();
  // Comes last, so that a variant's override finds piles, common values and undo history in place.
  afterRestore(table);
}

void TableauBase::afterRestore(const SavedTableau&) {}

// Splits off the base record, if there is one, and matches the rest against the cards. Required
// refuses a pile without it, and None treats it as an ordinary record.
bool TableauBase::readSavedPile(const engine::Var& stored, BaseRecord base, CardList& working,
                                SavedPile& pile, SavedTableau& table) {
  if (stored.type() != Var::Type::List) return false;
  const engine::VarList& records = stored.asList();
  std::size_t first = 0;
  if (base != BaseRecord::None && !records.empty() && isBaseRecord(records.front())) first = 1;
  if (base == BaseRecord::Required && first == 0) return false;
  // A base record anywhere else names no card and is refused with the rest.
  table.records.emplace_back(records.begin() + long(first), records.end());
  return matchSavedCards(table.records.back(), working, pile);
}

// The number of stored piles must be exactly count. After a failure the piles and the table may be
// partly filled, so the caller has to discard them.
bool TableauBase::readSavedPiles(const engine::Var& stored, std::size_t count, CardList& working,
                                 std::vector<SavedPile>& piles, SavedTableau& table) {
  if (stored.type() != Var::Type::List || stored.asList().size() != count) return false;
  piles.assign(count, {});
  for (std::size_t i = 0; i < count; ++i) {
    if (!readSavedPile(stored.asList()[i], BaseRecord::Required, working, piles[i], table)) return false;
  }
  return true;
}

// Checks each pile by its own rule and counts the cards on the way. The saved list type and index
// of a card must agree with the pile it was stored in.
bool TableauBase::isPossibleTableau(const SavedTableau& t) const {
  std::size_t placed = t.stock.size() + t.waste.size();
  for (std::size_t c = 0; c < t.columns.size(); ++c) {
    if (!allInPile(t.columns[c], LISTTYPE_SHUFFLE, int(c)) || !isColumnOrder(t.columns[c])) return false;
    placed += t.columns[c].size();
  }
  for (std::size_t f = 0; f < t.foundations.size(); ++f) {
    if (!allInPile(t.foundations[f], LISTTYPE_ALIGNMENT, int(f)) || !isFoundationOrder(t.foundations[f]))
      return false;
    placed += t.foundations[f].size();
  }
  for (std::size_t n = 0; n < t.freeCells.size(); ++n) {
    const SavedPile& cell = t.freeCells[n];
    // A cell holds one open card or none.
    if (cell.size() > 1 || !allInPile(cell, LISTTYPE_FREECELL, int(n)) || !allFaced(cell, true)) return false;
    placed += cell.size();
  }
  if (!allInPile(t.stock, LISTTYPE_LEFTOVER, -1) || !allFaced(t.stock, false)) return false;
  if (!allInPile(t.waste, LISTTYPE_LEFTOVEROPEN, -1) || !allFaced(t.waste, true)) return false;
  // No card may be left over or be too many: with a deck of 52, for example, 28 in the columns and
  // 24 in the stock add up.
  return placed == allCards.size();
}

// Each pile is cut down to its base before it is filled, or the cards of the current deal would
// stay underneath. Piles beyond the saved ones end up empty.
void TableauBase::placeSavedTableau(const SavedTableau& t) {
  for (std::size_t c = 0; c < shuffleLists.size(); ++c) {
    trimToBase(shuffleLists[c]);
    if (c < t.columns.size()) placeSavedCards(t.columns[c], shuffleLists[c]);
  }
  for (std::size_t f = 0; f < alignmentLists.size(); ++f) {
    trimToBase(alignmentLists[f]);
    if (f < t.foundations.size()) placeSavedCards(t.foundations[f], alignmentLists[f]);
  }
  trimToBase(leftoverCards);
  // Cleared completely, because the waste keeps no base entry.
  leftoverOpenCards.clear();
  placeSavedCards(t.stock, leftoverCards);
  placeSavedCards(t.waste, leftoverOpenCards);
  restLeftover = t.redeals;
}
