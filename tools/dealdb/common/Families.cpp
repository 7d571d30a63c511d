// Family table: the solver and checker of each rule family linked into this build.
#include "tools/dealdb/common/Families.h"

#include "tools/dealdb/pyramid/Pyramid.h"

// NOTE: the column families are declared here rather than through their headers, so this table
// depends only on the interface every family shares (Solver.h), and builds without them.
#if DEALDB_HAVE_KLONDIKE
namespace dealdb::klondike {
SolveResult solve(const Deal& deal, int kind, std::uint64_t nodeBudget);
CheckResult check(const Deal& deal, int kind, const std::vector<Move>& moves);
}  // namespace dealdb::klondike
#endif
#if DEALDB_HAVE_FREECELL
namespace dealdb::freecell {
SolveResult solve(const Deal& deal, int kind, std::uint64_t nodeBudget);
CheckResult check(const Deal& deal, int kind, const std::vector<Move>& moves);
}  // namespace dealdb::freecell
#endif

namespace dealdb {

FamilyOps familyOps(Family family) {
  switch (family) {
    case Family::Pyramid: return FamilyOps{&pyramid::solve, &pyramid::check};
    case Family::Klondike:
#if DEALDB_HAVE_KLONDIKE
      return FamilyOps{&klondike::solve, &klondike::check};
#else
      return FamilyOps{};
#endif
    case Family::Freecell:
#if DEALDB_HAVE_FREECELL
      return FamilyOps{&freecell::solve, &freecell::check};
#else
      return FamilyOps{};
#endif
  }
  return FamilyOps{};
}

const char* familyName(Family family) {
  switch (family) {
    case Family::Klondike: return "Klondike";
    case Family::Freecell: return "Freecell";
    case Family::Pyramid: return "Pyramid";
  }
  return "unknown";
}

}  // namespace dealdb
