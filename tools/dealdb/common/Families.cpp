// Family table: the solver and checker of each rule family.
#include "tools/dealdb/common/Families.h"

#include "tools/dealdb/freecell/Freecell.h"
#include "tools/dealdb/klondike/Klondike.h"
#include "tools/dealdb/pyramid/Pyramid.h"

namespace dealdb {

FamilyOps familyOps(Family family) {
  switch (family) {
    case Family::Pyramid:
      return FamilyOps{&pyramid::solve, &pyramid::check};
    case Family::Klondike:
      return FamilyOps{&klondike::solve, &klondike::check};
    case Family::Freecell:
      return FamilyOps{&freecell::solve, &freecell::check};
  }
  return FamilyOps{};
}

}  // namespace dealdb
