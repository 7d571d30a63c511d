// An undo record about one card (face, pile, value1) or the redeal count: three 8-bit values.
#pragma once

#include "CardUndoItem.h"

class CardUndoItemNormal : public CardUndoItem {
 public:
  /// An autoreleased record, every field 0.
  static CardUndoItemNormal* create();

  /// The base map plus "value1", "value2", "value3".
  engine::VarMap toValue() const override;
  /// The base reading, then the three values (low 8 bits each).
  void fromValue(const engine::VarMap& map) override;

  uint8_t value1 = 0;
  uint8_t value2 = 0;
  uint8_t value3 = 0;
};
