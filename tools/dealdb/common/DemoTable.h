// The demonstration table: one solved deal per game kind with its winning move list, written as a
// C++ header that the game's demonstration data includes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dealdb/common/Generator.h"

namespace dealdb {

/// One demonstration.
struct DemoEntry {
  int kind = 0;
  std::string deal;   ///< deal string
  std::string moves;  ///< move list that wins it, replay text
};

/// One solved deal for each of `kinds` (every kind when empty), in kind
/// order, from the demonstration stream of `seed`; kinds that find none within the tries
/// allowed are left out and named in `missing`.
std::vector<DemoEntry> makeDemoEntries(const std::vector<int>& kinds, std::uint64_t seed,
                                       std::uint64_t budget, int threads, std::vector<int>* missing);

/// The header text: namespace dealdb_demo, struct DemoDeal { int kind; const char* deal;
/// const char* moves; }, and inline constexpr DemoDeal kDemoDeals[] in kind order.
std::string demoHeader(const std::vector<DemoEntry>& entries, std::uint64_t seed);

/// Writes text to path through a temporary file in the same folder; "" or the reason it failed.
std::string writeTextAtomically(const std::string& path, const std::string& text);

}  // namespace dealdb
