// Freecell: its keys in the saved game, and the checks that they describe a possible table.
#include "Classes/rules/Freecell.h"

#include "Classes/foundation/MyHelpers.h"

namespace {

// Writes the columns, foundations and free cells under three keys and reads them back in two
// stages. readSavedTableau first fills a plain SavedTableau and checks it without placing a card;
// placeSavedTableau then puts the checked piles on the table. The keys are shared by saving and
// reading, so changing one makes games saved earlier unreadable.
constexpr const char* kShuffle = "shuffle";
constexpr const char* kAlignment = "alignment";
constexpr const char* kFreecell = "freecell";

}  // namespace

void Freecell::saveTableau(engine::VarMap& map) {
  map[kShuffle] = TCard::toValueVector(shuffleLists);
  map[kAlignment] = TCard::toValueVector(alignmentLists);
  map[kFreecell] = TCard::toValueVector(freecellCards);
}

void Freecell::placeSavedTableau(const SavedTableau& table) {
  FreecellBase::placeSavedTableau(table);
  for (std::size_t n = 0; n < freecellCards.size(); ++n) {
    // Cuts the cell back to the entries before its first real card, so that saved cards do not
    // join cards already there.
    freecellCards[n].resize(std::size_t(firstRealIndex(freecellCards[n])));
    // A cell that the saved table does not name stays empty.
    if (n < table.freeCells.size()) placeSavedCards(table.freeCells[n], freecellCards[n]);
  }
}

bool Freecell::readSavedTableau(const engine::VarMap& map, SavedTableau& out) {
  // One working copy for every pile, so no card can be placed twice.
  CardList working = allCards;
  // Reading stops at the first pile group that fails, so out may be partly filled when the answer
  // is false.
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
  // Readable piles can still contradict each other, so the table is checked as a whole once all
  // three groups are in.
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
