// The solver's abstract steps and their translation into the game's replay moves.
#pragma once

#include <vector>

#include "tools/dealdb/common/Move.h"

namespace dealdb::pyramid {

enum class StepKind { Draw, Redeal, Remove };

/// One step of a solution. Cards are deal positions: 0..27 the pyramid, 28..51 the stock in
/// draw order. `partner` is -1 for a card removed alone.
struct Step {
  StepKind kind = StepKind::Draw;
  int card = -1;
  int partner = -1;
};

/// Follows the game's pile lists through the steps (cards leave the pyramid list and the waste
/// by position, the stock list starts with its base card) and writes each step as a replay move.
std::vector<Move> toReplay(const std::vector<Step>& steps);

}  // namespace dealdb::pyramid
