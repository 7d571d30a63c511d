// Placing frame pictures side by side in one sheet image.
#pragma once

#include <vector>

namespace sheets {

struct Placement {
  int x = 0;
  int y = 0;
};

struct Packing {
  std::vector<Placement> places;  // one per size, in the order given
  int width = 0;
  int height = 0;
};

/// Shelf packing, tallest first, `padding` pixels between pictures and around the edge. The sheet is
/// at most `maxWidth` wide (wider only for a single picture that needs it); pictures never overlap.
Packing pack(const std::vector<std::pair<int, int>>& sizes, int maxWidth, int padding);

}  // namespace sheets
