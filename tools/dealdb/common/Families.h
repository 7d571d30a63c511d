// The table from rule family to its solver and move checker, as far as this build has them.
#pragma once

#include "tools/dealdb/common/Kinds.h"
#include "tools/dealdb/common/Solver.h"

namespace dealdb {

/// A family's two entry points; both null when the family is not part of this build.
struct FamilyOps {
  SolveFn solve = nullptr;
  CheckFn check = nullptr;
  bool available() const { return solve != nullptr && check != nullptr; }
};

/// The solver and checker of a family.
FamilyOps familyOps(Family family);

/// Name of a family for messages.
const char* familyName(Family family);

}  // namespace dealdb
