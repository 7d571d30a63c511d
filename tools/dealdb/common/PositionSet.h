// A growing open-addressing set of 64-bit position hashes: the solvers' transposition table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dealdb::detail {

/// Remembers which positions a search has seen. Only the hash is kept, so two positions with
/// the same 64-bit hash count as one; that can only hide a solution, never make a wrong one.
class PositionSet {
 public:
  explicit PositionSet(std::size_t expected = 1 << 14) {
    std::size_t cap = 16;
    while (cap < expected * 2) cap <<= 1;
    slots_.assign(cap, 0);
  }

  /// True when the hash was new (and is now stored).
  bool insert(std::uint64_t hash) {
    if (hash == 0) hash = 1;  // 0 marks a free slot
    if ((size_ + 1) * 2 > slots_.size()) grow();
    return place(slots_, hash);
  }

  std::size_t size() const { return size_; }

 private:
  bool place(std::vector<std::uint64_t>& slots, std::uint64_t hash) {
    std::size_t mask = slots.size() - 1;
    for (std::size_t i = std::size_t(hash) & mask;; i = (i + 1) & mask) {
      if (slots[i] == hash) return false;
      if (slots[i] == 0) {
        slots[i] = hash;
        ++size_;
        return true;
      }
    }
  }

  void grow() {
    std::vector<std::uint64_t> bigger(slots_.size() * 2, 0);
    size_ = 0;
    for (std::uint64_t h : slots_) {
      if (h != 0) place(bigger, h);
    }
    slots_.swap(bigger);
  }

  std::vector<std::uint64_t> slots_;
  std::size_t size_ = 0;
};

}  // namespace dealdb::detail
