// Every numbered Freecell deal from 1 to 32000 is won within the generator's default budget but
// two: 11982, the one deal known to be lost under the usual rules, and 1941, lost under ours (the
// game sends up every card a foundation takes, and a run may be one card longer than the free
// places): the search runs out of positions on both. Every answer clears under the checker.
#include "tools/dealdb/freecell/Freecell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace dealdb::freecell {
namespace {

TEST(FreecellNumberedLong, EveryDealButTheTwoLostOnesIsWonWithinTheBudget) {
  constexpr int kLast = 32000;
  const std::vector<int> kLost{1941, 11982};
  constexpr std::uint64_t kBudget = 2000000;
  std::atomic<int> next{1};
  std::mutex mutex;
  std::vector<int> notWon, notCleared, lost;
  std::uint64_t nodes = 0, moves = 0;
  const auto start = std::chrono::steady_clock::now();
  auto worker = [&] {
    for (int n = next++; n <= kLast; n = next++) {
      const Deal deal = numberedDeal(n);
      const SolveResult r = solve(deal, kKind, kBudget);
      const bool cleared = r.status == SolveResult::Status::Solved && check(deal, kKind, r.moves).cleared();
      std::lock_guard lock(mutex);
      nodes += r.nodes;
      moves += r.moves.size();
      if (r.status != SolveResult::Status::Solved) notWon.push_back(n);
      if (r.status == SolveResult::Status::Unsolvable) lost.push_back(n);
      if (r.status == SolveResult::Status::Solved && !cleared) notCleared.push_back(n);
    }
  };
  std::vector<std::thread> pool;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("numbered deals 1 to %d: %.1f s on %u threads, %.0f nodes and %.1f moves per deal\n", kLast,
              seconds, threads, double(nodes) / kLast, double(moves) / double(kLast - notWon.size()));
  std::sort(notWon.begin(), notWon.end());
  std::sort(lost.begin(), lost.end());
  EXPECT_EQ(notWon, kLost);
  EXPECT_EQ(lost, kLost);
  EXPECT_TRUE(notCleared.empty()) << notCleared.size() << " answers do not clear, the first "
                                  << notCleared.front();
}

}  // namespace
}  // namespace dealdb::freecell
