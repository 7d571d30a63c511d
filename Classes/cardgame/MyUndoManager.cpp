// The undo stack, its units and their saved form.
#include "MyUndoManager.h"

#include <algorithm>
#include <utility>

#include "CardUndoItem.h"
#include "CardUndoItemNormal.h"
#include "CardUndoItemScore.h"
#include "Classes/foundation/MyHelpers.h"

// ---- Units ----

MyUndoManager::MyUndoUnit* MyUndoManager::MyUndoUnit::create() {
  auto* unit = new MyUndoUnit();
  // The pool takes over the creation reference, so a caller that keeps the unit must retain it.
  unit->autorelease();
  return unit;
}

// Gives back the one reference per record taken in addUndoItem, insertUndoItem or fromValue.
MyUndoManager::MyUndoUnit::~MyUndoUnit() {
  for (CardUndoItem* item : items) item->release();
}

engine::VarMap MyUndoManager::MyUndoUnit::toValue() const {
  engine::VarList list;
  list.reserve(items.size());
  for (const CardUndoItem* item : items) list.emplace_back(item->toValue());
  return engine::VarMap{{"items", std::move(list)}};
}

namespace {
// A record of a kind the stack can hold, every field 0; null for kind 3 and kinds outside 1 to 8.
CardUndoItem* makeRecord(int kind) {
  // Kinds 7 and 8 become score records; 1, 2, 4, 5 and 6 become normal ones.
  if (kind < 1 || kind > 8 || kind == 3) return nullptr;
  if (kind == 7 || kind == 8) return CardUndoItemScore::create();
  return CardUndoItemNormal::create();
}
}  // namespace

bool MyUndoManager::MyUndoUnit::fromValue(const engine::VarMap& map) {
  const engine::Var& stored = MyHelpers::getValue(map, "items");
  if (stored.type() != engine::Var::Type::List) return false;
  for (const engine::Var& entry : stored.asList()) {
    if (entry.type() != engine::Var::Type::Map) return false;
    // The kind is read first because it decides which class is created; the record then reads its
    // own fields from the same map.
    CardUndoItem* item = makeRecord(MyHelpers::getValue(entry.asMap(), "moveType").asByte());
    // NOTE: an unknown kind ends the unit; the records before it stay.
    if (item == nullptr) return true;
    item->fromValue(entry.asMap());
    item->retain();
    items.push_back(item);
  }
  return true;
}

// ---- Stack ----

MyUndoManager::~MyUndoManager() {
  releaseAll();
}

void MyUndoManager::releaseAll() {
  for (MyUndoUnit* unit : units) unit->release();
  units.clear();
}

void MyUndoManager::startUndoSession() {
  releaseAll();
  nextUndoUnit();
}

void MyUndoManager::nextUndoUnit() {
  // Keeps repeated calls from piling up empty units. startUndo skips just one of them, so a second
  // would cost the player an undo that changes nothing.
  if (!units.empty() && units.back()->items.empty()) return;
  MyUndoUnit* unit = new MyUndoUnit();  // the stack's own reference
  units.push_back(unit);
}

void MyUndoManager::addUndoItem(CardUndoItem* item) {
  // Card changes made while a move is being undone call back into here; without the undoing check
  // they would be recorded as new moves.
  if (undoing || units.empty() || item == nullptr) return;
  item->retain();
  units.back()->items.push_back(item);
}

void MyUndoManager::insertUndoItem(CardUndoItem* item) {
  if (undoing || units.empty() || item == nullptr) return;
  item->retain();
  auto& items = units.back()->items;
  items.insert(items.begin(), item);
}

std::vector<CardUndoItem*> MyUndoManager::getUndoItems() {
  if (units.empty()) nextUndoUnit();
  std::vector<CardUndoItem*> copy = units.back()->items;
  // These references keep the records alive even if the unit is released while the caller still
  // works on the copy.
  for (CardUndoItem* item : copy) item->retain();
  return copy;
}

MyUndoManager::MyUndoUnit* MyUndoManager::startUndo() {
  if (units.empty()) return nullptr;
  MyUndoUnit* unit = units.back();
  units.pop_back();
  // With units [A, B, empty], the empty one is released and B is taken, leaving [A]. A lone empty
  // unit is returned itself.
  if (unit->items.empty() && !units.empty()) {
    unit->release();
    unit = units.back();
    units.pop_back();
  }
  // Recording stays off from here until endUndoRedo, so each non-null result needs that call. A
  // null result leaves the flag as it was.
  undoing = true;
  // The stack's reference goes to the release pool: valid until the end of the frame.
  unit->autorelease();
  return unit;
}

void MyUndoManager::endUndoRedo() {
  undoing = false;
  // Without a fresh unit, the next move's records would join those of the older move now on top.
  nextUndoUnit();
}

void MyUndoManager::save(engine::VarMap& map) const {
  map["undo"] = toValueList();
}

engine::VarList MyUndoManager::toValueList() const {
  engine::VarList list;
  list.reserve(units.size());
  for (const MyUndoUnit* unit : units) list.emplace_back(unit->toValue());
  return list;
}

bool MyUndoManager::restore(const engine::VarMap& map) {
  releaseAll();
  undoing = false;
  const engine::Var& stored = MyHelpers::getValue(map, "undo");
  bool ok = stored.type() == engine::Var::Type::List;
  for (const engine::Var& entry : stored.asList()) {
    if (entry.type() != engine::Var::Type::Map) {
      ok = false;
      break;
    }
    MyUndoUnit* unit = new MyUndoUnit();
    const bool read = unit->fromValue(entry.asMap());
    // The unit is stored before the result is checked, so the records it did read are kept and the
    // stack owns them.
    units.push_back(unit);
    if (!read) {
      ok = false;
      break;
    }
  }
  // The next move's records need an open unit, whatever the saved form held.
  nextUndoUnit();
  return ok;
}

void MyUndoManager::swap(MyUndoManager& other) noexcept {
  // Only the pointers change sides, so no reference count needs adjusting.
  units.swap(other.units);
  std::swap(undoing, other.undoing);
}

bool MyUndoManager::isCurrentUnitEmpty() const {
  return units.empty() || units.back()->items.empty();
}
