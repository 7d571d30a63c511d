// Saving and restoring a game: the keys common to every variant, the rebuilding of piles from card
// save records, the undo history, and the refusal of a saved game that describes no possible table.
#include "CardGame.h"

#include <algorithm>
#include <cmath>

#include "CardUndoItem.h"
#include "CardUndoItemNormal.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/screens/PlayScene.h"

namespace {
using engine::Var;

// A saved counter that is present must be an int; a saved flag a bool (or an int, as older saves
// wrote some); "saveTime" any number.
bool isIntOrAbsent(const Var& value) {
  return value.isNull() || value.type() == Var::Type::Int;
}
bool isFlagOrAbsent(const Var& value) {
  return value.isNull() || value.type() == Var::Type::Bool || value.type() == Var::Type::Int;
}

const char* const kIntKeys[] = {"time",         "cardMoveCount",   "score",
                                "useUndoCount", "dealIndexInPlay", "dealIdInPlay"};
const char* const kFlagKeys[] = {"firstMoved", "randomModeAtNoData", "stopTimer", "dealClearedInPlay"};

// The highest deal position a deal list can have.
constexpr int kLastDealIndex = 999;

int readInt(const engine::VarMap& map, const char* key) {
  return MyHelpers::getValue(map, key).asInt();
}
bool readBool(const engine::VarMap& map, const char* key) {
  return MyHelpers::getValue(map, key).asBool();
}
}  // namespace

void CardGame::saveGame(engine::VarMap& map) {
  if (restoreRefused) return;
  if (!inPlay() || dealAnimating || autoPlayMode || logic == nullptr || logic->isCanceledGame()) return;
  // NOTE: a save taken while the controller is paused ends the play time at the pause, not now.
  const double end = logic->mPauseStartTime != 0 ? logic->mPauseStartTime : now();
  const double running = (timerStopped || !firstMoved) ? 0 : std::max(0.0, end - startTime);
  map["time"] = scoreDisplay.seconds;
  map["cardMoveCount"] = cardMoveCount;
  map["score"] = scoreDisplay.score;
  map["useUndoCount"] = useUndoCount;
  map["firstMoved"] = firstMoved;
  map["randomModeAtNoData"] = randomModeAtNoData;
  map["saveTime"] = savedPlayTime + running;
  map["stopTimer"] = timerStopped;
  map["dealIndexInPlay"] = dealIndexInPlay;
  map["dealIdInPlay"] = dealIdInPlay;
  map["dealClearedInPlay"] = dealClearedInPlay;
}

void CardGame::restoreGame(const engine::VarMap& map) {
  if (map.empty()) return;
  SavedCommon saved;
  if (readSavedCommon(map, saved)) applySavedCommon(saved);
}

bool CardGame::readSavedCommon(const engine::VarMap& map, SavedCommon& out) {
  restoreRefused = false;
  for (const char* key : kIntKeys) {
    if (isIntOrAbsent(MyHelpers::getValue(map, key))) continue;
    refuseRestore(std::string("mistyped key ") + key);
    return false;
  }
  for (const char* key : kFlagKeys) {
    if (isFlagOrAbsent(MyHelpers::getValue(map, key))) continue;
    refuseRestore(std::string("mistyped key ") + key);
    return false;
  }
  const Var& saveTime = MyHelpers::getValue(map, "saveTime");
  if (!saveTime.isNull() && !saveTime.isNumber()) {
    refuseRestore("mistyped key saveTime");
    return false;
  }
  out.saveTime = saveTime.asDouble();
  out.cardMoveCount = readInt(map, "cardMoveCount");
  out.useUndoCount = readInt(map, "useUndoCount");
  out.score = readInt(map, "score");
  out.dealIndex = readInt(map, "dealIndexInPlay");
  out.dealId = MyHelpers::getValue(map, "dealIdInPlay").isNull() ? -1 : readInt(map, "dealIdInPlay");
  if (!std::isfinite(out.saveTime) || out.saveTime < 0 || out.cardMoveCount < 0 || out.useUndoCount < 0 ||
      out.dealIndex < -1 || out.dealIndex > kLastDealIndex || out.dealId < -1) {
    refuseRestore("a counter out of range");
    return false;
  }
  out.firstMoved = readBool(map, "firstMoved");
  out.randomModeAtNoData = readBool(map, "randomModeAtNoData");
  out.stopTimer = readBool(map, "stopTimer");
  out.dealCleared = readBool(map, "dealClearedInPlay");
  return true;
}

void CardGame::applySavedCommon(const SavedCommon& saved) {
  dropPendingMoveSteps();
  cardMoveCount = saved.cardMoveCount;
  firstMoved = saved.firstMoved;
  randomModeAtNoData = saved.randomModeAtNoData;
  scorePoint = saved.score;
  useUndoCount = saved.useUndoCount;
  savedPlayTime = saved.saveTime;
  timerStopped = saved.stopTimer;
  dealIndexInPlay = saved.dealIndex;
  dealIdInPlay = saved.dealId;
  dealClearedInPlay = saved.dealCleared;
  startTime = now();
  updateCardMoveCount();
  scoreDisplay.setScorePoint(scorePoint);
  startingUp = false;
}

void CardGame::refuseRestore(const std::string& why) {
  restoreRefused = true;
  MyHelpers::log("saved game refused, the fresh deal goes on: %s", why.c_str());
  if (startingUp) {
    // The opening stopped early to wait for the restore: it ends now, with the fresh deal laid out.
    startupFinish();
    initPointCards();
  }
  // Nothing of the refused game may be undone on the fresh deal.
  mUndoManager.startUndoSession();
  // The play screen keeps the refused game aside, so that nothing stored is lost.
  if (PlayScene* scene = playScene()) scene->onSavedGameRefused(why);
}

TCard* CardGame::findCard(CardList& cards, int key) {
  const auto found =
      std::find_if(cards.begin(), cards.end(), [key](const TCard* c) { return c->key == key; });
  if (found == cards.end()) return nullptr;
  TCard* card = *found;
  cards.erase(found);
  return card;
}

bool CardGame::matchSavedCards(const engine::VarList& records, CardList& working, SavedPile& pile) {
  bool ok = true;
  for (const Var& record : records) {
    TCard* card = record.type() == Var::Type::Map
                      ? findCard(working, MyHelpers::getValue(record.asMap(), "key").asInt())
                      : nullptr;
    if (card == nullptr) {
      ok = false;
      continue;
    }
    const engine::VarMap& m = record.asMap();
    pile.push_back({card, &m, readInt(m, "listType"), readInt(m, "listIndex"), readInt(m, "value1"),
                    readBool(m, "open"), readBool(m, "touchable")});
  }
  return ok;
}

bool CardGame::matchSavedCards(const engine::VarList& lists, size_t pileCount,
                               std::vector<SavedPile>& piles) {
  CardList working = allCards;
  piles.assign(pileCount, {});
  bool ok = lists.size() <= pileCount;
  const size_t count = std::min(lists.size(), pileCount);
  for (size_t i = 0; i < count; ++i) {
    if (lists[i].type() != Var::Type::List) {
      ok = false;
      continue;
    }
    ok = matchSavedCards(lists[i].asList(), working, piles[i]) && ok;
  }
  return ok;
}

void CardGame::placeSavedCards(const SavedPile& saved, CardList& pile) {
  for (const SavedCard& s : saved) {
    s.card->fromValue(*s.record);
    pile.push_back(s.card);
  }
}

void CardGame::placeSavedPiles(const std::vector<SavedPile>& saved, const std::vector<CardList*>& piles) {
  for (size_t i = 0; i < saved.size() && i < piles.size(); ++i) placeSavedCards(saved[i], *piles[i]);
}

// The variants restore on the same two steps, matching every pile before placing any.
bool CardGame::restoreTCardVector(const engine::VarList& records, CardList& pile) {
  // NOTE: the matched piles point into the lists they were read from, which must outlive them.
  const engine::VarList lists{engine::Var(records)};
  std::vector<SavedPile> saved;
  const bool ok = matchSavedCards(lists, 1, saved);
  placeSavedPiles(saved, {&pile});
  return ok;
}

bool CardGame::restoreTCardVector(const engine::VarList& lists, std::vector<CardList>& piles) {
  std::vector<SavedPile> saved;
  const bool ok = matchSavedCards(lists, piles.size(), saved);
  std::vector<CardList*> targets;
  for (CardList& pile : piles) targets.push_back(&pile);
  placeSavedPiles(saved, targets);
  return ok;
}

bool CardGame::readUndoHistory(const engine::VarMap& map, MyUndoManager& scratch) {
  if (map.find("undo") == map.end()) {
    // Saved with undo off: the game goes on with nothing to undo.
    scratch.startUndoSession();
    return true;
  }
  if (!scratch.restore(map)) return false;
  for (const MyUndoManager::MyUndoUnit* unit : scratch.units) {
    for (CardUndoItem* item : unit->items) {
      const bool cardless = item->moveType >= MOVE_TYPE_COUNT;
      if (!cardless && findUndoCard(item) == nullptr) return false;
      if (item->moveType != MOVE_TYPE_TYPE) continue;
      const auto* change = static_cast<const CardUndoItemNormal*>(item);
      if (!isKnownPile(change->value1, change->value2)) return false;
    }
  }
  return true;
}

bool CardGame::isKnownPile(int listType, int listIndex) {
  const TypesLists piles = createTypesLists();
  const auto kind = piles.find(listType);
  if (kind == piles.end() || listIndex < 0) return false;
  // A kind of one pile (stock, waste, a single foundation) numbers its cards by place in that pile.
  const size_t limit = kind->second.size() == 1 ? allCards.size() : kind->second.size();
  return static_cast<size_t>(listIndex) < limit;
}
