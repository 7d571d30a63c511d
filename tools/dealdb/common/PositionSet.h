// A growing open-addressing set of 64-bit position keys: the solvers' transposition table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dealdb::detail {

/// Remembers which positions a search has seen, by a 64-bit key: an exact encoding (Pyramid) or a
/// hash (Klondike, Freecell; two positions with one hash count as one, which can only hide a
/// solution, never make a wrong one). Grows at half load. Not thread-safe: one per search.
class PositionSet {
 public:
  explicit PositionSet(std::size_t expected = 1 << 12) {
    std::size_t cap = 16;
    while (cap < expected * 2) cap <<= 1;
    mSlots.assign(cap, 0);
  }

  /// True when the key was new (and is now stored).
  bool insert(std::uint64_t key) {
    // NOTE: 0 marks a free slot, so the key 0 is kept apart.
    if (key == 0) {
      if (mHasZero) return false;
      mHasZero = true;
      ++mCount;
      return true;
    }
    if (2 * (mCount + 1) > mSlots.size()) grow();
    if (!place(mSlots, key)) return false;
    ++mCount;
    return true;
  }

  std::size_t size() const { return mCount; }

 private:
  // Exact encodings cluster in their low bits, so the slot comes from a mixed key.
  static std::size_t slotOf(std::uint64_t key, std::size_t mask) {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    return std::size_t(key) & mask;
  }

  static bool place(std::vector<std::uint64_t>& slots, std::uint64_t key) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = slotOf(key, mask);; i = (i + 1) & mask) {
      if (slots[i] == key) return false;
      if (slots[i] == 0) {
        slots[i] = key;
        return true;
      }
    }
  }

  void grow() {
    std::vector<std::uint64_t> bigger(mSlots.size() * 2, 0);
    for (std::uint64_t key : mSlots) {
      if (key != 0) place(bigger, key);
    }
    mSlots.swap(bigger);
  }

  std::vector<std::uint64_t> mSlots;
  std::size_t mCount = 0;
  bool mHasZero = false;
};

}  // namespace dealdb::detail
