/*
 * Fills the service's own table from another SQLite file. The seeding call first makes sure the
 * target table exists, then attaches the source file under the name "seed", copies its rows inside
 * a transaction and detaches it again. The final row count is logged for information and has no
 * effect on the result.
 */
#include "service/DealSolutions.h"

#include <filesystem>
#include <system_error>

#include "engine/log/Log.h"

namespace service {

bool ensureDealSolutionsTable(ServiceDb& db) {
  return db.execScript(
      "CREATE TABLE IF NOT EXISTS deal_solutions (game_id INTEGER NOT NULL, cards_id INTEGER NOT NULL,"
      " cards TEXT NOT NULL, moves_text TEXT NOT NULL, PRIMARY KEY (game_id, cards_id));");
}

bool seedDealSolutions(ServiceDb& db, const std::string& sourcePath) {
  std::error_code error;
  // Checked before attaching because SQLite would normally create a missing file instead of
  // failing.
  if (!std::filesystem::is_regular_file(sourcePath, error)) {
    engine::log(engine::LogPriority::Error, "service", "deal solutions file " + sourcePath + " is missing");
    return false;
  }
  if (!ensureDealSolutionsTable(db) || !db.run("ATTACH DATABASE ? AS seed", {sourcePath})) return false;
  const bool copied = db.transaction([&db] {
    return db.run(
        "INSERT OR REPLACE INTO deal_solutions (game_id, cards_id, cards, moves_text)"
        " SELECT game_id, cards_id, cards, moves_text FROM seed.deal_solutions");
  });
  // Runs after the transaction, since SQLite refuses to detach inside one, and also after a failed
  // copy, so the name "seed" is free again.
  db.run("DETACH DATABASE seed");
  if (!copied) {
    engine::log(engine::LogPriority::Error, "service",
                "deal solutions file " + sourcePath + " is not a solutions file");
    return false;
  }
  std::vector<SqlRow> rows;
  db.run("SELECT COUNT(*) FROM deal_solutions", {}, &rows);
  const long long count = rows.empty() ? 0 : std::get<long long>(rows[0][0]);
  engine::log(engine::LogPriority::Info, "service", "deal solutions: " + std::to_string(count) + " deals");
  return true;
}

}  // namespace service
