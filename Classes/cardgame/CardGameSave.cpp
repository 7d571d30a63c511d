// Saving and restoring a game: the keys common to every variant, the rebuilding of piles from card
// save records, the undo history, and the refusal of a saved game that describes no possible table.
#include <algorithm>
#include <cmath>

#include "CardGame.h"
#include "CardUndoItem.h"
#include "CardUndoItemNormal.h"
#include "GameLogic.h"
#include "MyHelpers.h"

namespace {
using engine::Var;

// A saved key that is present must hold a number (ints, bools and doubles read into each other).
bool isNumberOrAbsent(const engine::VarMap& map, const char* key) {
  const Var& value = MyHelpers::getValue(map, key);
  return value.isNull() || value.isNumber();
}

int readInt(const engine::VarMap& map, const char* key) { return MyHelpers::getValue(map, key).asInt(); }
bool readBool(const engine::VarMap& map, const char* key) { return MyHelpers::getValue(map, key).asBool(); }

const char* const kCommonKeys[] = {"time",     "cardMoveCount", "score",           "useUndoCount",
                                   "firstMoved", "randomModeAtNoData", "saveTime", "stopTimer",
                                   "dealIndexInPlay", "dealIdInPlay", "dealClearedInPlay"};
}  // namespace

void CardGame::saveGame(engine::VarMap& map) {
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
  restoreRefused = false;
  for (const char* key : kCommonKeys) {
    if (!isNumberOrAbsent(map, key)) return refuseRestore(std::string("mistyped key ") + key);
  }
  const double saveTime = MyHelpers::getValue(map, "saveTime").asDouble();
  const int moves = readInt(map, "cardMoveCount");
  const int undos = readInt(map, "useUndoCount");
  const int dealIndex = readInt(map, "dealIndexInPlay");
  const int dealId = MyHelpers::getValue(map, "dealIdInPlay").isNull() ? -1 : readInt(map, "dealIdInPlay");
  if (!std::isfinite(saveTime) || saveTime < 0 || moves < 0 || undos < 0 || dealIndex < -1 || dealId < -1) {
    return refuseRestore("a counter out of range");
  }
  cardMoveCount = moves;
  firstMoved = readBool(map, "firstMoved");
  randomModeAtNoData = readBool(map, "randomModeAtNoData");
  scorePoint = readInt(map, "score");
  useUndoCount = undos;
  savedPlayTime = saveTime;
  timerStopped = readBool(map, "stopTimer");
  dealIndexInPlay = dealIndex;
  dealIdInPlay = dealId;
  dealClearedInPlay = readBool(map, "dealClearedInPlay");
  startTime = now();
  updateCardMoveCount();
  scoreDisplay.setScorePoint(scorePoint);
  startingUp = false;
}

void CardGame::refuseRestore(const std::string& why) {
  restoreRefused = true;
  MyHelpers::log("saved game refused: %s", why.c_str());
}

TCard* CardGame::findCard(CardList& cards, int key) {
  const auto found = std::find_if(cards.begin(), cards.end(), [key](const TCard* c) { return c->key == key; });
  if (found == cards.end()) return nullptr;
  TCard* card = *found;
  cards.erase(found);
  return card;
}

namespace {
// Fills one pile from records, drawing the cards out of `working`; false when a record is unusable.
bool fillPile(CardGame& game, const engine::VarList& records, CardList& working, CardList& pile) {
  bool ok = true;
  for (const Var& record : records) {
    if (record.type() != Var::Type::Map) {
      ok = false;
      continue;
    }
    TCard* card = game.findCard(working, MyHelpers::getValue(record.asMap(), "key").asInt());
    if (card == nullptr) {
      ok = false;
      continue;
    }
    card->fromValue(record.asMap());
    pile.push_back(card);
  }
  return ok;
}
}  // namespace

bool CardGame::restoreTCardVector(const engine::VarList& records, CardList& pile) {
  CardList working = allCards;
  return fillPile(*this, records, working, pile);
}

bool CardGame::restoreTCardVector(const engine::VarList& lists, std::vector<CardList>& piles) {
  CardList working = allCards;
  bool ok = lists.size() <= piles.size();
  const size_t count = std::min(lists.size(), piles.size());
  for (size_t i = 0; i < count; ++i) {
    if (lists[i].type() != Var::Type::List) {
      ok = false;
      continue;
    }
    ok = fillPile(*this, lists[i].asList(), working, piles[i]) && ok;
  }
  return ok;
}

bool CardGame::restoreUndoHistory(const engine::VarMap& map) {
  bool ok = mUndoManager.restore(map);
  for (const MyUndoManager::MyUndoUnit* unit : mUndoManager.units) {
    for (CardUndoItem* item : unit->items) {
      const bool cardless = item->moveType >= MOVE_TYPE_COUNT;
      if (!cardless && findUndoCard(item) == nullptr) ok = false;
      if (item->moveType == MOVE_TYPE_TYPE && static_cast<CardUndoItemNormal*>(item)->value1 > LISTTYPE_BUTTON) {
        ok = false;
      }
    }
  }
  if (!ok) {
    // An unusable history must not be half applied by a later undo.
    mUndoManager.startUndoSession();
  }
  return ok;
}
