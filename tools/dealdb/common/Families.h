// The table from rule family to its solver and move checker.
#pragma once

#include "tools/dealdb/common/Kinds.h"
#include "tools/dealdb/common/Solver.h"

namespace dealdb {

/// A family's two entry points.
struct FamilyOps {
  SolveFn solve = nullptr;
  CheckFn check = nullptr;
};

/// The solver and checker of a family.
FamilyOps familyOps(Family family);

}  // namespace dealdb
