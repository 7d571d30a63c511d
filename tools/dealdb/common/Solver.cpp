// Names of solve statuses and check verdicts.
#include "tools/dealdb/common/Solver.h"

namespace dealdb {

// Maps solve statuses and check verdicts to fixed lowercase text, one switch per enum, returning
// string literals that callers need not free.
const char* describe(SolveResult::Status status) {
  switch (status) {
    case SolveResult::Status::Solved:
      return "solved";
    case SolveResult::Status::Unsolvable:
      return "unsolvable";
    case SolveResult::Status::OverBudget:
      return "over budget";
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return "unknown";
}

const char* describe(CheckResult::Verdict verdict) {
  switch (verdict) {
    case CheckResult::Verdict::Cleared:
      return "cleared";
    case CheckResult::Verdict::Illegal:
      return "illegal move";
    case CheckResult::Verdict::NotCleared:
      return "not cleared";
  }
  return "unknown";
}

}  // namespace dealdb
