// Undo: the recorders that every undoable change goes through, the closing of a user move, and the
// application of the last closed unit.
#include "CardGame.h"

#include <algorithm>

#include "CardUndoItemNormal.h"
#include "CardUndoItemScore.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/SolitaireOptions.h"

namespace {
CardUndoItemNormal* cardRecord(TCard* card, int kind) {
  if (card == nullptr || kind == CardGame::MOVE_TYPE_POSITION) return nullptr;
  CardUndoItemNormal* item = CardUndoItemNormal::create();
  item->key = static_cast<uint8_t>(card->key);
  item->moveType = static_cast<uint8_t>(kind);
  switch (kind) {
    case CardGame::MOVE_TYPE_OPEN:
    case CardGame::MOVE_TYPE_CLOSE:
      item->value1 = card->open ? 1 : 0;
      break;
    case CardGame::MOVE_TYPE_TYPE:
      item->value1 = static_cast<uint8_t>(card->listType);
      item->value2 = static_cast<uint8_t>(card->listIndex);
      item->value3 = card->touchable ? 1 : 0;
      break;
    case CardGame::MOVE_TYPE_VALUE1:
      item->value1 = static_cast<uint8_t>(card->value1);
      break;
    default:
      // Other kinds carry no card state.
      break;
  }
  return item;
}
}  // namespace

bool CardGame::isEnableUndo() {
  return SolitaireOptions::getInstance()->enableUndo;
}

void CardGame::addUndoItem(TCard* card, int kind) {
  if (!isEnableUndo()) return;
  mUndoManager.addUndoItem(cardRecord(card, kind));
}

void CardGame::insertUndoItem(TCard* card, int kind) {
  if (!isEnableUndo()) return;
  mUndoManager.insertUndoItem(cardRecord(card, kind));
}

void CardGame::addUndoItemCount(int value, int kind) {
  if (!isEnableUndo() || kind != MOVE_TYPE_COUNT) return;
  CardUndoItemNormal* item = CardUndoItemNormal::create();
  item->moveType = static_cast<uint8_t>(kind);
  item->value1 = static_cast<uint8_t>(value);
  mUndoManager.addUndoItem(item);
}

void CardGame::addUndoItemScoreAdd(int points) {
  // A change of nothing is no change: a record of it would make a move, and an undo, out of nothing
  // (the variants start their score display with addScore(0) once the history has begun).
  if (!isEnableUndo() || points == 0) return;
  CardUndoItemScore* item = CardUndoItemScore::create();
  item->moveType = static_cast<uint8_t>(MOVE_TYPE_SCORE_ADD);
  item->score = points;
  mUndoManager.addUndoItem(item);
}

void CardGame::nextUndoUnit() {
  if (mUndoManager.isCurrentUnitEmpty()) return;
  if (!firstMoved) firstMoveCard();
  ++cardMoveCount;
  updateCardMoveCount();
  updateStockInfo();
  idleTicks = 0;
  if (isEnableUndo()) mUndoManager.nextUndoUnit();
}

TCard* CardGame::findUndoCard(CardUndoItem* item) {
  if (item == nullptr) return nullptr;
  const auto found =
      std::find_if(allCards.begin(), allCards.end(), [item](const TCard* c) { return c->key == item->key; });
  return found == allCards.end() ? nullptr : *found;
}

bool CardGame::undo() {
  // A refused saved game leaves nothing to undo until the controller deals afresh.
  if (!inPlay() || restoreRefused) return false;
  idleTicks = 0;
  playSE(Constant::SE::SE_UNDO);
  MyUndoManager::MyUndoUnit* unit = mUndoManager.startUndo();
  if (unit == nullptr) return false;
  if (unit->items.empty()) {
    // Nothing was closed yet: no undo is counted and the table stays as it is.
    mUndoManager.endUndoRedo();
    return false;
  }
  ++useUndoCount;
  ++cardMoveCount;
  updateCardMoveCount();
  noMovesShown = false;
  goUndoRedo(unit);
  return true;
}

void CardGame::applyUndoItem(CardUndoItem* item, TCard* card) {
  // A record is of the class its kind names (the score kinds CardUndoItemScore, every other kind
  // CardUndoItemNormal), so each case casts to that class only.
  const auto normal = [item] { return static_cast<const CardUndoItemNormal*>(item); };
  const auto score = [item] { return static_cast<const CardUndoItemScore*>(item); };
  switch (item->moveType) {
    case MOVE_TYPE_OPEN:
    case MOVE_TYPE_CLOSE:
      if (normal()->value1 == 1) {
        card->toOpen();
      } else {
        card->toClose();
      }
      break;
    case MOVE_TYPE_TYPE:
      moveCurrent(card, normal()->value1, normal()->value2, normal()->value3 == 1);
      break;
    case MOVE_TYPE_VALUE1:
      card->setValue1(normal()->value1);
      break;
    case MOVE_TYPE_COUNT: {
      const int old = restLeftover;
      restLeftover = normal()->value1;
      const bool crossesZero = !(old != 0 && restLeftover != 0);
      if (crossesZero && !leftoverCards.empty()) {
        if (restLeftover != 0) {
          leftoverCards.front()->toTappedCard();
        } else {
          leftoverCards.front()->toNone();
        }
      }
      break;
    }
    case MOVE_TYPE_SCORE:
      scorePoint = score()->score;
      updateTime();
      break;
    case MOVE_TYPE_SCORE_ADD:
      scorePoint -= score()->score;
      updateTime();
      break;
    default:
      // Kinds this stack never holds.
      break;
  }
}

void CardGame::goUndoRedo(MyUndoManager::MyUndoUnit* unit) {
  engine::Ref<MyUndoManager::MyUndoUnit> keep(unit);
  dropPendingMoveSteps();
  for (CardUndoItem* item : unit->items) {
    TCard* card = findUndoCard(item);
    const bool cardless = item->moveType >= MOVE_TYPE_COUNT && item->moveType <= MOVE_TYPE_SCORE_ADD;
    if (card == nullptr && !cardless) continue;
    applyUndoItem(item, card);
  }
  leftoverOpenCards.erase(std::remove_if(leftoverOpenCards.begin(), leftoverOpenCards.end(),
                                         [](const TCard* c) { return c->type == -1; }),
                          leftoverOpenCards.end());
  for (TCard* card : allCards) card->resetAtMove();
  initPointCards();
  mUndoManager.endUndoRedo();
  if (stockLabel != nullptr) updateStockInfo();
}
