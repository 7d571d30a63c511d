// The Pyramid kinds' differences.
#include "tools/dealdb/pyramid/Pyramid.h"

namespace dealdb::pyramid {

// Maps a kind number to its target sum and whether a second waste card may play; unknown kinds
// give nullopt.
std::optional<Rules> rulesFor(int kind) {
  switch (kind) {
    case 5:
    case 6:
      return Rules{13, false};
    case 7:
    case 8:
      return Rules{14, false};
    case 116:
      return Rules{13, true};
    default:
      return std::nullopt;
  }
}

}  // namespace dealdb::pyramid
