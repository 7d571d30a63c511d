// An undo record about the score: a score to restore or points that were added.
#pragma once

#include <cstdint>

#include "CardUndoItem.h"

class CardUndoItemScore : public CardUndoItem {
 public:
  /// An autoreleased record, every field 0.
  static CardUndoItemScore* create();

  /// The base map plus "score".
  engine::VarMap toValue() const override;
  /// The base reading, then "score".
  void fromValue(const engine::VarMap& map) override;

  int32_t score = 0;
};
