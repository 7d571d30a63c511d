// The engine's one shared random number engine, seeded once at start; tests reseed it.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The shared generator (a Mersenne Twister), seeded from the system's entropy on first use.
inline std::mt19937& random() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

/// Reseeds the shared generator, so a test can replay a sequence of draws.
inline void seedRandom(std::uint32_t seed) {
  random().seed(seed);
}

/// A uniformly distributed int from 0 to 2147483647 drawn from the shared generator.
inline int randomInt() {
  return std::uniform_int_distribution<int>(0, 2147483647)(random());
}

}  // namespace engine
