// Pyramid: its piles in the saved game, and the checks that a saved game describes a possible table.
#include "Classes/rules/Pyramid.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Classes/cardgame/CardUndoItemNormal.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/PyramidRules.h"

namespace {

// Writes the Pyramid piles, redeal count and undo history into a saved game, and takes a saved
// game back only when it describes a possible table. Restoring works on copies: records are
// matched to cards, the piles are tested as a whole, and the saved history is rewound on a further
// copy that faces the same test after each unit. The live piles change only once that has passed.
// A table in play can face the same test, in the form liveTable builds.
constexpr const char* kRestLeftover = "restLeftover";
constexpr const char* kShuffle = "shuffle";
constexpr const char* kLeftover = "leftover";
constexpr const char* kLeftoverOpen = "leftoverOpen";
constexpr const char* kAlignment = "alignment";

// Compares keys, not pointers, so it answers for a saved record as well as for a live card.
bool isSpecial(const CardList& special, int key) {
  return std::any_of(special.begin(), special.end(), [key](TCard* c) { return c->key == key; });
}

// A card save record's key; -1 when the record is not a map or has none.
int recordKey(const engine::Var& record) {
  const engine::VarMap& m = record.asMap();
  auto it = m.find("key");
  return it == m.end() ? -1 : it->second.asInt();
}

}  // namespace

void Pyramid::saveGame(engine::VarMap& map) {
  if (!inPlay()) return;
  const std::size_t before = map.size();
  CardGame::saveGame(map);
  if (map.size() == before) return;  // the common part declined to save
  map[kRestLeftover] = restLeftover;
  map[kShuffle] = TCard::toValueVector(pyramidCards);
  map[kLeftover] = TCard::toValueVector(leftoverCards);
  map[kLeftoverOpen] = TCard::toValueVector(leftoverOpenCards);
  map[kAlignment] = TCard::toValueVector(alignmentCards);
  // Written only while undo is enabled; restoreGame reads the history under the same option.
  if (SolitaireOptions::getInstance()->enableUndo) mUndoManager.save(map);
}

void Pyramid::restoreGame(const engine::VarMap& map) {
  if (map.empty()) return;
  // Everything is read and checked aside first: a refused saved game leaves the fresh deal as it is.
  SavedCommon common;
  SavedTable table;
  MyUndoManager history;
  if (!readSavedCommon(map, common) || !readSavedPiles(map, table)) return;
  const bool withUndo = SolitaireOptions::getInstance()->enableUndo;
  if (withUndo && !readUndoHistory(map, history)) {
    refuseRestore("Pyramid: the undo history does not fit the game");
    return;
  }
  // The table goes in by value, so the rewinding leaves the copy that is placed below untouched.
  if (withUndo && !undoHistoryFits(table, history)) {
    refuseRestore("Pyramid: undoing the saved history would leave an impossible table");
    return;
  }
  applySavedCommon(common);
  placeSavedTable(table);
  // Swapped in after the piles are placed, so the manager receives the records that were checked
  // against this very table.
  if (withUndo) mUndoManager.swap(history);
  initPointCards();
  updateStockInfo();
  scoreDisplay.updateRedealCount(restLeftover);
  scoreDisplay.drawScore();
  if (scoreDisplay.redealParent != nullptr) scoreDisplay.redealParent->setVisible(true);
  // The key test keeps toNone off a real stock card, which would stand first if the pile had no
  // base card.
  if (restLeftover == 0 && !leftoverCards.empty() && isSpecial(specialCards, leftoverCards[0]->key)) {
    leftoverCards[0]->toNone();
  }
}

// The keys Pyramid adds must all be there, with their types, and the redeal count in range.
bool Pyramid::checkSavedKeys(const engine::VarMap& map) {
  auto rest = map.find(kRestLeftover);
  if (rest == map.end() || rest->second.type() != engine::Var::Type::Int) {
    refuseRestore("Pyramid: no redeal count in the saved game");
    return false;
  }
  // readSavedPiles fetches these lists with map.at and reads them as lists without asking again,
  // so presence and type are settled here.
  for (const char* key : {kLeftover, kLeftoverOpen, kShuffle, kAlignment}) {
    auto it = map.find(key);
    if (it == map.end() || it->second.type() != engine::Var::Type::List) {
      refuseRestore(std::string("Pyramid: no pile list \"") + key + "\" in the saved game");
      return false;
    }
  }
  const int redeals = rest->second.asInt();
  // With kRedeals at 2 the counts 0, 1 and 2 pass; 3 is refused, and so is -1, which a plain table
  // uses for unlimited redeals.
  if (redeals < 0 || redeals > PyramidRules::kRedeals) {
    refuseRestore("Pyramid: redeal count out of range");
    return false;
  }
  return true;
}

bool Pyramid::readSavedPiles(const engine::VarMap& map, SavedTable& out) {
  if (!checkSavedKeys(map)) return false;
  // The order here decides what piles[0] to piles[3] mean further down: stock, waste, pyramid,
  // discard. Change both places together.
  const std::array<const char*, 4> lists = {kLeftover, kLeftoverOpen, kShuffle, kAlignment};
  // The stored stock starts with the base card's record, which names no dealt card.
  out.records.assign(lists.size(), engine::Var(engine::VarList{}));
  for (std::size_t i = 0; i < lists.size(); ++i) {
    engine::VarList& records = out.records[i].list();
    for (const engine::Var& r : map.at(lists[i]).asList()) {
      // Only records with a special card's key are left out; the others go on to matchSavedCards,
      // which decides whether they name a card.
      if (!isSpecial(specialCards, recordKey(r))) records.push_back(r);
    }
  }
  // One working copy for all four piles, so no card can be placed twice.
  std::vector<SavedPile> piles;
  if (!matchSavedCards(out.records, lists.size(), piles)) {
    refuseRestore("Pyramid: a saved card is unknown or placed twice");
    return false;
  }
  out.redeals = map.at(kRestLeftover).asInt();
  out.stock = std::move(piles[0]);
  out.waste = std::move(piles[1]);
  out.pyramid = std::move(piles[2]);
  out.discard = std::move(piles[3]);
  // No card is placed twice by now, so a total equal to allCards means that none is missing
  // either. One lost card makes the total fall short and the saved game is refused.
  const std::size_t placed = out.stock.size() + out.waste.size() + out.pyramid.size() + out.discard.size();
  if (placed != allCards.size() || !isPossiblePyramid(out)) {
    refuseRestore("Pyramid: the saved piles do not form a possible table");
    return false;
  }
  return true;
}

void Pyramid::placeSavedTable(const SavedTable& table) {
  TCard* base = nullptr;
  // The base card has to be picked out before the clear. Its record was dropped on reading, so the
  // live one is kept and goes back to index 0, where the draw code expects it under the real
  // cards.
  if (!leftoverCards.empty() && isSpecial(specialCards, leftoverCards[0]->key)) base = leftoverCards[0];
  leftoverCards.clear();
  if (base != nullptr) leftoverCards.push_back(base);
  leftoverOpenCards.clear();
  pyramidCards.clear();
  alignmentCards.clear();
  restLeftover = table.redeals;
  // Both lists name the piles in the same order, so each saved pile meets its live list.
  placeSavedPiles({table.stock, table.waste, table.pyramid, table.discard},
                  {&leftoverCards, &leftoverOpenCards, &pyramidCards, &alignmentCards});
}

Pyramid::SavedTable Pyramid::liveTable() const {
  auto pile = [](const CardList& cards) {
    SavedPile out;
    for (TCard* c : cards) {
      out.push_back(
          {c, nullptr, c->getListType(), c->getListIndex(), c->getValue1(), c->isOpen(), c->touchable});
    }
    return out;
  };
  SavedTable t;
  const bool hasBase = !leftoverCards.empty() && isSpecial(specialCards, leftoverCards[0]->key);
  // The base card is skipped just as readSavedPiles skips its record, so live and saved tables
  // compare alike.
  t.stock = pile(hasBase ? CardList(leftoverCards.begin() + 1, leftoverCards.end()) : leftoverCards);
  t.waste = pile(leftoverOpenCards);
  t.pyramid = pile(pyramidCards);
  t.discard = pile(alignmentCards);
  t.redeals = restLeftover;
  return t;
}

bool Pyramid::isKnownPile(int listType, int listIndex) {
  // For a pyramid card the list index is the column, 0 to 6. The row is not known here, so column
  // 5 of row 3 still passes; isPossiblePyramid refuses it later.
  if (listType == LISTTYPE_SHUFFLE) return listIndex >= 0 && listIndex < PyramidRules::kRows;
  return CardGame::isKnownPile(listType, listIndex);
}

bool Pyramid::isPossibleTable() {
  return CardGame::isPossibleTable() && isPossiblePyramid(liveTable());
}

bool Pyramid::isPossiblePyramid(const SavedTable& t) const {
  auto allOfType = [](const SavedPile& cards, int type) {
    return std::all_of(cards.begin(), cards.end(), [type](const SavedCard& c) { return c.listType == type; });
  };
  // Each card's own list type must agree with the pile that holds it, as the two are stored
  // separately.
  if (!allOfType(t.pyramid, LISTTYPE_SHUFFLE) || !allOfType(t.discard, LISTTYPE_ALIGNMENT) ||
      !allOfType(t.stock, LISTTYPE_LEFTOVER) || !allOfType(t.waste, LISTTYPE_LEFTOVEROPEN)) {
    return false;
  }
  // Asked again although checkSavedKeys did so: while the history is rewound, the count comes from
  // an undo record.
  if (t.redeals < 0 || t.redeals > PyramidRules::kRedeals) return false;
  // A waste card's display slot is 0 or 1 (the three-card fan finds its slot from its depth).
  if (std::any_of(t.waste.begin(), t.waste.end(),
                  [](const SavedCard& c) { return c.value1 < 0 || c.value1 > 2; })) {
    return false;
  }
  std::vector<PyramidCard> places;
  places.reserve(t.pyramid.size());
  // A pyramid card keeps its row in value1 and its column in the list index: value1 3 with list
  // index 2 is row 3, column 2. The number stays 0 because only places are judged.
  for (const SavedCard& c : t.pyramid) places.push_back({0, c.value1, c.listIndex, c.open, c.touchable, 0});
  return PyramidRules::isReachablePyramid(places);
}

// ---- The saved undo history against the saved table ----

bool Pyramid::undoHistoryFits(SavedTable table, const MyUndoManager& history) const {
  // Units are taken back newest first, the records within a unit in their stored order.
  for (auto unit = history.units.rbegin(); unit != history.units.rend(); ++unit) {
    for (const CardUndoItem* record : (*unit)->items) {
      if (!undoOnCopy(table, *record)) return false;
    }
    // Tested after a whole unit, because between two of its records the table may stand halfway
    // through a move.
    if (!isPossiblePyramid(table)) return false;
  }
  return true;
}

bool Pyramid::undoOnCopy(SavedTable& t, const CardUndoItem& record) const {
  // Score records change no pile; every other kind is a card or redeal record of three values.
  if (record.moveType == MOVE_TYPE_SCORE || record.moveType == MOVE_TYPE_SCORE_ADD) return true;
  // This cast has no run-time check; it relies on the score records having returned above.
  const auto& values = static_cast<const CardUndoItemNormal&>(record);
  if (record.moveType == MOVE_TYPE_COUNT) {
    t.redeals = values.value1;
    return true;
  }
  SavedPile* from = nullptr;
  // Set together with from: the loop stops at the first pile that holds the key, so the iterator
  // belongs to that pile.
  SavedPile::iterator at;
  for (SavedPile* pile : {&t.stock, &t.waste, &t.pyramid, &t.discard}) {
    at = std::find_if(pile->begin(), pile->end(),
                      [&](const SavedCard& c) { return c.card->key == record.key; });
    if (at == pile->end()) continue;
    from = pile;
    break;
  }
  if (from == nullptr) return false;
  switch (record.moveType) {
    case MOVE_TYPE_OPEN:
    case MOVE_TYPE_CLOSE:
      // The flag comes from value1 for both kinds, so a close record with value1 1 leaves the card
      // face up.
      at->open = values.value1 == 1;
      return true;
    case MOVE_TYPE_VALUE1:
      at->value1 = values.value1;
      return true;
    case MOVE_TYPE_TYPE:
      break;
    default:
      return true;  // kinds the history never holds for a card
  }
  // Copied before the erase, which invalidates the iterator.
  SavedCard card = *at;
  from->erase(at);
  card.listType = values.value1;
  card.listIndex = values.value2;
  card.touchable = values.value3 == 1;
  SavedPile* to = card.listType == LISTTYPE_SHUFFLE        ? &t.pyramid
                  : card.listType == LISTTYPE_ALIGNMENT    ? &t.discard
                  : card.listType == LISTTYPE_LEFTOVER     ? &t.stock
                  : card.listType == LISTTYPE_LEFTOVEROPEN ? &t.waste
                                                           : nullptr;
  if (to == nullptr) return false;
  std::size_t place = to->size();
  if (to == &t.waste) {
    // The waste takes the card back where moveCurrent puts it: by its display slot.
    std::vector<PyramidCard> slots;
    for (const SavedCard& c : t.waste) slots.push_back({0, 0, 0, c.open, c.touchable, c.value1});
    // In the two-slot kind, with five waste cards and the top one in slot 0, a slot-1 card goes to
    // index 4, just below the top; a slot-0 card goes to index 5. The slot is read as it stands
    // now, so an earlier value record in the unit counts.
    place = std::size_t(PyramidRules::wasteInsertIndex(slots, card.value1, wasteMode()));
  }
  to->insert(to->begin() + long(place), card);
  return true;
}
