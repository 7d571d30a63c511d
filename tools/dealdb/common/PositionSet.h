// A growing open-addressing set of position keys: the solvers' transposition table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dealdb::detail {

/// A 128-bit position key, for searches whose "unsolvable" must not rest on a 64-bit hash.
struct WideKey {
  std::uint64_t lo = 0, hi = 0;
  friend bool operator==(const WideKey&, const WideKey&) = default;
};

/// Remembers which positions a search has seen, by a key: an exact encoding (Pyramid) or a hash
/// (Klondike, Freecell; two positions with one hash count as one, which can only hide a
/// solution, never make a wrong one). Grows at half load. Not thread-safe: one per search.
template <typename Key>
class BasicPositionSet {
 public:
  explicit BasicPositionSet(std::size_t expected = 1 << 12) {
    std::size_t cap = 16;
    while (cap < expected * 2) cap <<= 1;
    mSlots.assign(cap, Key{});
  }

  /// True when the key was new (and is now stored).
  bool insert(Key key) {
    // NOTE: the zero key marks a free slot, so it is kept apart.
    if (key == Key{}) {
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
  static std::size_t slotOf(const WideKey& key, std::size_t mask) { return slotOf(key.lo ^ key.hi, mask); }

  static bool place(std::vector<Key>& slots, const Key& key) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = slotOf(key, mask);; i = (i + 1) & mask) {
      if (slots[i] == key) return false;
      if (slots[i] == Key{}) {
        slots[i] = key;
        return true;
      }
    }
  }

  void grow() {
    std::vector<Key> bigger(mSlots.size() * 2, Key{});
    for (const Key& key : mSlots) {
      if (!(key == Key{})) place(bigger, key);
    }
    mSlots.swap(bigger);
  }

  std::vector<Key> mSlots;
  std::size_t mCount = 0;
  bool mHasZero = false;
};

using PositionSet = BasicPositionSet<std::uint64_t>;
using WidePositionSet = BasicPositionSet<WideKey>;

}  // namespace dealdb::detail
