// One recorded change that undo can reverse: the base of the card and score records.
#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/base/Value.h"

/// A reference-counted undo record: which card (0 for none) and which kind of change.
class CardUndoItem : public engine::Object {
 public:
  CardUndoItem() = default;
  ~CardUndoItem() override = default;

  /// {"key", "moveType"}.
  virtual engine::VarMap toValue() const;
  /// Reads "key" and "moveType" as ints, keeping their low 8 bits.
  virtual void fromValue(const engine::VarMap& map);

  /// An autoreleased record of the kind, every field 0.
  static CardUndoItem* create();

  uint8_t key = 0;
  uint8_t moveType = 0;
};
