// Freecell: its piles in the saved game, and the checks that a saved game describes a possible
// table before anything of it is applied.
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/Freecell.h"

namespace {

constexpr const char* kShuffle = "shuffle";
constexpr const char* kAlignment = "alignment";
constexpr const char* kFreecell = "freecell";

}  // namespace

void Freecell::saveGame(engine::VarMap& map) {
  if (!inPlay()) return;
  const std::size_t before = map.size();
  CardGame::saveGame(map);
  if (map.size() == before) return;  // the common part declined to save
  map[kShuffle] = TCard::toValueVector(shuffleLists);
  map[kAlignment] = TCard::toValueVector(alignmentLists);
  map[kFreecell] = TCard::toValueVector(freecellCards);
  if (SolitaireOptions::getInstance()->enableUndo) mUndoManager.save(map);
}

void Freecell::restoreGame(const engine::VarMap& map) {
  if (map.empty()) return;
  // Everything is read and checked aside first: a refused saved game leaves the fresh deal as it is.
  SavedCommon common;
  SavedTableau table;
  MyUndoManager history;
  if (!readSavedCommon(map, common) || !readSavedTable(map, table)) return;
  const bool withUndo = SolitaireOptions::getInstance()->enableUndo;
  if (withUndo && !readUndoHistory(map, history)) {
    refuseRestore("Freecell: the undo history does not fit the game");
    return;
  }
  applySavedCommon(common);
  table.redeals = restLeftover;
  placeSavedTableau(table);
  for (std::size_t n = 0; n < freecellCards.size(); ++n) {
    freecellCards[n].resize(std::size_t(firstRealIndex(freecellCards[n])));
    placeSavedCards(table.freeCells[n], freecellCards[n]);
  }
  if (withUndo) mUndoManager.swap(history);
  initPointCards();
}

bool Freecell::readSavedTable(const engine::VarMap& map, SavedTableau& out) {
  // One working copy for every pile, so no card can be placed twice.
  CardList working = allCards;
  const bool read =
      readSavedPiles(MyHelpers::getValue(map, kFreecell), freecellCards.size(), working, out.freeCells,
                     out) &&
      readSavedPiles(MyHelpers::getValue(map, kShuffle), shuffleLists.size(), working, out.columns, out) &&
      readSavedPiles(MyHelpers::getValue(map, kAlignment), alignmentLists.size(), working, out.foundations,
                     out);
  if (!read) {
    refuseRestore("Freecell: a saved pile is missing, or a saved card is unknown or placed twice");
    return false;
  }
  if (!isPossibleTableau(out)) {
    refuseRestore("Freecell: the saved piles do not form a possible table");
    return false;
  }
  return true;
}

bool Freecell::isKnownPile(int listType, int listIndex) {
  if (listType == LISTTYPE_LEFTOVER || listType == LISTTYPE_LEFTOVEROPEN) return false;
  return FreecellBase::isKnownPile(listType, listIndex);
}
