// The seeded shuffle the database is built from, so it rebuilds identically from its seed.
#pragma once

#include <cstdint>

#include "tools/dealdb/common/Deal.h"

namespace dealdb {

/// The unshuffled deck: `decks` copies of the 52 cards, suit-major (spades ace..king, hearts, …).
Deal orderedDeck(int decks);

/// The seed of one candidate deal: a SplitMix64 mix of the run seed, the kind and the serial
/// number, so every (seed, kind, serial) has its own independent stream and deals can be drawn
/// and solved in any order on any number of threads with the same result.
std::uint64_t dealSeed(std::uint64_t runSeed, int kind, std::uint64_t serial);

/// The deal of one seed: std::mt19937_64 seeded with it drives a Fisher–Yates shuffle of
/// orderedDeck(decks), with our own unbiased bounded draw.
/// NOTE: std::shuffle and std::uniform_int_distribution are not pinned by the standard (their
/// results differ between standard libraries); mt19937_64's output is, so the deal is too.
Deal shuffledDeal(int decks, std::uint64_t seed);

}  // namespace dealdb
