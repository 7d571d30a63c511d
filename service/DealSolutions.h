// The service's copy of the deal tool's solutions: every stored deal with a move list that solves it,
// keyed by game kind and server deal id, served as replay data.
#pragma once

#include <string>

#include "service/ServiceDb.h"

namespace service {

/// Creates the service's "deal_solutions" table when missing.
bool ensureDealSolutionsTable(ServiceDb& db);

/// Copies (replacing rows of the same kind and server id) the "deal_solutions" table of the deal
/// tool's file at `sourcePath` into the service's database; false with a log line when the file is
/// missing or is not a solutions file. Run before the server starts serving.
bool seedDealSolutions(ServiceDb& db, const std::string& sourcePath);

}  // namespace service
