// KlondikeBase: its piles in the saved game, and the checks that a saved game describes a possible
// table before anything of it is applied.
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/KlondikeBase.h"

namespace {

constexpr const char* kPrevScore = "prevScore";
constexpr const char* kShuffle = "shuffle";
constexpr const char* kAlignment = "alignment";
constexpr const char* kLeftover = "leftover";
constexpr const char* kLeftoverOpen = "leftoverOpen";
constexpr const char* kRestLeftover = "restLeftover";

}  // namespace

void KlondikeBase::saveGame(engine::VarMap& map) {
  if (!inPlay()) return;
  const std::size_t before = map.size();
  CardGame::saveGame(map);
  if (map.size() == before) return;  // the common part declined to save
  map[kPrevScore] = prevScore;
  map[kShuffle] = TCard::toValueVector(shuffleLists);
  map[kAlignment] = TCard::toValueVector(alignmentLists);
  map[kLeftover] = TCard::toValueVector(leftoverCards);
  map[kLeftoverOpen] = TCard::toValueVector(leftoverOpenCards);
  map[kRestLeftover] = restLeftover;
  if (SolitaireOptions::getInstance()->enableUndo) mUndoManager.save(map);
}

void KlondikeBase::restoreGame(const engine::VarMap& map) {
  if (map.empty()) return;
  // Everything is read and checked aside first: a refused saved game leaves the fresh deal as it is.
  SavedCommon common;
  SavedTableau table;
  int savedPrevScore = 0;
  MyUndoManager history;
  if (!readSavedCommon(map, common) || !readSavedTable(map, table, savedPrevScore)) return;
  const bool withUndo = SolitaireOptions::getInstance()->enableUndo;
  if (withUndo && !readUndoHistory(map, history)) {
    refuseRestore("Klondike: the undo history does not fit the game");
    return;
  }
  applySavedCommon(common);
  placeSavedTableau(table);
  prevScore = savedPrevScore;
  if (withUndo) mUndoManager.swap(history);
  initPointCards();
  updateStockInfo();
  if (restLeftover == 0 && !leftoverCards.empty() && leftoverCards.front()->type < 0)
    leftoverCards.front()->toNone();
}

bool KlondikeBase::isPossibleRedealCount(int redeals) const {
  return redeals >= -1;
}

bool KlondikeBase::readSavedTable(const engine::VarMap& map, SavedTableau& out, int& savedPrevScore) {
  const engine::Var& rest = MyHelpers::getValue(map, kRestLeftover);
  const engine::Var& prev = MyHelpers::getValue(map, kPrevScore);
  if (rest.type() != engine::Var::Type::Int || !(prev.isNull() || prev.type() == engine::Var::Type::Int)) {
    refuseRestore("Klondike: no redeal count or a mistyped previous score in the saved game");
    return false;
  }
  // One working copy for every pile, so no card can be placed twice.
  CardList working = allCards;
  const bool read =
      readSavedPile(MyHelpers::getValue(map, kLeftover), BaseRecord::Optional, working, out.stock, out) &&
      readSavedPile(MyHelpers::getValue(map, kLeftoverOpen), BaseRecord::None, working, out.waste, out) &&
      readSavedPiles(MyHelpers::getValue(map, kShuffle), shuffleLists.size(), working, out.columns, out) &&
      readSavedPiles(MyHelpers::getValue(map, kAlignment), alignmentLists.size(), working, out.foundations,
                     out);
  if (!read) {
    refuseRestore("Klondike: a saved pile is missing, or a saved card is unknown or placed twice");
    return false;
  }
  out.redeals = rest.asInt();
  if (!isPossibleRedealCount(out.redeals) || !isPossibleTableau(out)) {
    refuseRestore("Klondike: the saved piles do not form a possible table");
    return false;
  }
  savedPrevScore = prev.asInt();
  return true;
}
