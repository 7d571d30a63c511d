// Streams whose kept deals are fixed, so that a better solver never renumbers stored deals.
#pragma once

#include <cstdint>
#include <vector>

namespace dealdb {

/// The serials, in order, that a stream of `kind` from run seed `seed` at node budget `budget`
/// keeps, when that stream is pinned; empty when it is not. A pinned stream solves only these
/// serials: the deals the other serials give were not kept when the pin was made (unsolvable or
/// over the budget then), and the rows of the database keep their deals whatever the solver
/// finds now. A pinned deal that no longer solves makes the run fail.
std::vector<std::uint64_t> pinnedSerials(int kind, std::uint64_t seed, std::uint64_t budget);

}  // namespace dealdb
