// SheetPacker: rows of pictures, tallest first, so each row wastes little height.
#include "SheetPacker.h"

#include <algorithm>
#include <numeric>

namespace sheets {

Packing pack(const std::vector<std::pair<int, int>>& sizes, int maxWidth, int padding) {
  Packing result;
  result.places.resize(sizes.size());
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts indexes, not sizes, so that places can be filled in the caller's order; equal heights
  // keep that order.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
  int widest = 0;
  for (const auto& size : sizes) widest = std::max(widest, size.first);
  const int limit = std::max(maxWidth, widest + 2 * padding);
  int x = padding, y = padding, rowHeight = 0;
  for (size_t index : order) {
    const auto [w, h] = sizes[index];
    // Example with limit 40 and padding 2: after a 10 x 20 picture x is 14, a width of 30 needs
    // 46, so a new row starts at y = 24.
    if (x + w + padding > limit && x > padding) {
      y += rowHeight + padding;
      x = padding;
      rowHeight = 0;
    }
    result.places[index] = Placement{x, y};
    x += w + padding;
    rowHeight = std::max(rowHeight, h);
    result.width = std::max(result.width, x);
  }
  result.height = y + rowHeight + padding;
  // Keeps an empty sheet a real image: padding 2 gives 5 x 5 pixels.
  if (sizes.empty()) result.width = result.height = 2 * padding + 1;
  return result;
}

}  // namespace sheets
