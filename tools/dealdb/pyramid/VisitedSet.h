// A small open-addressing hash set of 64-bit position keys for the solver's transposition table.
#pragma once

#include <cstdint>
#include <vector>

namespace dealdb::pyramid {

/// Keys below 2^63; grows at half load. Not thread-safe: one per search.
class VisitedSet {
 public:
  VisitedSet() : mSlots(1u << 12, 0) {}

  /// Adds the key; false when it was already there.
  bool insert(std::uint64_t key) {
    if (2 * (mCount + 1) > mSlots.size()) grow();
    if (!place(mSlots, key + 1)) return false;
    ++mCount;
    return true;
  }

  std::size_t size() const { return mCount; }

 private:
  static std::size_t slotOf(std::uint64_t stored, std::size_t mask) {
    stored ^= stored >> 33;
    stored *= 0xFF51AFD7ED558CCDull;
    stored ^= stored >> 33;
    return std::size_t(stored) & mask;
  }

  // NOTE: slots hold key + 1 so that 0 can mark an empty slot.
  static bool place(std::vector<std::uint64_t>& slots, std::uint64_t stored) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = slotOf(stored, mask);; i = (i + 1) & mask) {
      if (slots[i] == stored) return false;
      if (slots[i] == 0) {
        slots[i] = stored;
        return true;
      }
    }
  }

  void grow() {
    std::vector<std::uint64_t> bigger(mSlots.size() * 2, 0);
    for (std::uint64_t stored : mSlots) {
      if (stored != 0) place(bigger, stored);
    }
    mSlots.swap(bigger);
  }

  std::vector<std::uint64_t> mSlots;
  std::size_t mCount = 0;
};

}  // namespace dealdb::pyramid
