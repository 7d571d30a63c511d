// The undo records: the base fields and the two kinds' extra fields, with their saved form.
#include "CardUndoItem.h"

#include "CardUndoItemNormal.h"
#include "CardUndoItemScore.h"
#include "Classes/foundation/MyHelpers.h"

// The record is autoreleased, so a holder must retain it to keep it beyond the current pool.
CardUndoItem* CardUndoItem::create() {
  auto* item = new CardUndoItem();
  item->autorelease();
  return item;
}

// The byte fields are widened to int for the map; fromValue narrows them again.
engine::VarMap CardUndoItem::toValue() const {
  return engine::VarMap{{"key", static_cast<int>(key)}, {"moveType", static_cast<int>(moveType)}};
}

void CardUndoItem::fromValue(const engine::VarMap& map) {
  key = MyHelpers::getValue(map, "key").asByte();
  moveType = MyHelpers::getValue(map, "moveType").asByte();
}

CardUndoItemNormal* CardUndoItemNormal::create() {
  auto* item = new CardUndoItemNormal();
  item->autorelease();
  return item;
}

// Extends the base map, so key and moveType are saved beside the three values.
engine::VarMap CardUndoItemNormal::toValue() const {
  engine::VarMap map = CardUndoItem::toValue();
  map["value1"] = static_cast<int>(value1);
  map["value2"] = static_cast<int>(value2);
  map["value3"] = static_cast<int>(value3);
  return map;
}

// The base part is read first through the parent class, mirroring toValue; a field added to one
// method must be added to the other.
void CardUndoItemNormal::fromValue(const engine::VarMap& map) {
  CardUndoItem::fromValue(map);
  value1 = MyHelpers::getValue(map, "value1").asByte();
  value2 = MyHelpers::getValue(map, "value2").asByte();
  value3 = MyHelpers::getValue(map, "value3").asByte();
}

CardUndoItemScore* CardUndoItemScore::create() {
  auto* item = new CardUndoItemScore();
  item->autorelease();
  return item;
}

// The score is saved as a full int, so negative scores and scores above 255 survive, which a byte
// field could not hold: 300 would come back as 44.
engine::VarMap CardUndoItemScore::toValue() const {
  engine::VarMap map = CardUndoItem::toValue();
  map["score"] = static_cast<int>(score);
  return map;
}

void CardUndoItemScore::fromValue(const engine::VarMap& map) {
  CardUndoItem::fromValue(map);
  score = MyHelpers::getValue(map, "score").asInt();
}
