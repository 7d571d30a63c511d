// KlondikeBase: its keys in the saved game, and the checks that they describe a possible table.
#include "Classes/rules/KlondikeBase.h"

#include "Classes/foundation/MyHelpers.h"

namespace {

// Stores the piles, redeal count and previous score under these keys, and reads them back with
// checks. readSavedTableau fills a SavedTableau and refuses the whole game at the first failed
// check; afterRestore then completes the restored game. Both directions share the keys, so a
// renamed key would not be found in games already saved.
constexpr const char* kPrevScore = "prevScore";
constexpr const char* kShuffle = "shuffle";
constexpr const char* kAlignment = "alignment";
constexpr const char* kLeftover = "leftover";
constexpr const char* kLeftoverOpen = "leftoverOpen";
constexpr const char* kRestLeftover = "restLeftover";

}  // namespace

void KlondikeBase::saveTableau(engine::VarMap& map) {
  map[kPrevScore] = prevScore;
  map[kShuffle] = TCard::toValueVector(shuffleLists);
  map[kAlignment] = TCard::toValueVector(alignmentLists);
  map[kLeftover] = TCard::toValueVector(leftoverCards);
  map[kLeftoverOpen] = TCard::toValueVector(leftoverOpenCards);
  map[kRestLeftover] = restLeftover;
}

void KlondikeBase::afterRestore(const SavedTableau& table) {
  prevScore = table.prevScore;
  updateStockInfo();
  // A negative type at the front of the stock is its base card, which loses its face once no
  // redeal is left. Unlimited redeals are -1, not 0, so they keep the face.
  if (restLeftover == 0 && !leftoverCards.empty() && leftoverCards.front()->type < 0)
    leftoverCards.front()->toNone();
}

// Klondike narrows this: a kind with two redeals accepts 0 to 2, an unlimited one only -1.
bool KlondikeBase::isPossibleRedealCount(int redeals) const {
  return redeals >= -1;
}

bool KlondikeBase::readSavedTableau(const engine::VarMap& map, SavedTableau& out) {
  const engine::Var& rest = MyHelpers::getValue(map, kRestLeftover);
  const engine::Var& prev = MyHelpers::getValue(map, kPrevScore);
  if (rest.type() != engine::Var::Type::Int || !(prev.isNull() || prev.type() == engine::Var::Type::Int)) {
    refuseRestore("Klondike: no redeal count or a mistyped previous score in the saved game");
    return false;
  }
  // One working copy for every pile, so no card can be placed twice.
  CardList working = allCards;
  // The && chain stops at the first bad pile. Only the stock may hold a base record here, and the
  // pile lists must already have the kind's sizes, 7 columns and 4 foundations with one deck.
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
  // Stored before the check so that isPossibleTableau gets the redeal count along with the piles.
  out.redeals = rest.asInt();
  if (!isPossibleRedealCount(out.redeals) || !isPossibleTableau(out)) {
    refuseRestore("Klondike: the saved piles do not form a possible table");
    return false;
  }
  out.prevScore = prev.asInt();
  return true;
}
