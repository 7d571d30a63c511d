// Shared helpers for the deal database tests: hand-built deals and stored-row replays.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "support/TempFolder.h"
#include "tools/dealdb/common/Deal.h"
#include "tools/dealdb/common/DealDatabase.h"

namespace dealdb::testing {

using engine::testsupport::TempFolder;

/// A card from its short name, e.g. "KH", "TS", "5D".
Card card(const std::string& name);

/// The short name of a card, as `card` reads it; '?' for a rank or suit out of range.
std::string cardName(Card card);

/// A one-deck deal with the named cards at the given deal positions and every other card
/// filling the free positions in suit-major order.
Deal dealWith(std::initializer_list<std::pair<int, const char*>> placed);

/// Replays a stored row's solution on its deal through its family's move checker: "" when it
/// clears, else what went wrong (deal string, move list, or the checker's verdict).
std::string replayRow(const DatabaseRow& row);

}  // namespace dealdb::testing
