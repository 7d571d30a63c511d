// The SQLite deal database: schema, atomic writing, and reading back for tests and tools.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/dealdb/common/Generator.h"

namespace dealdb {

/// Schema of the packaged database:
///   winning_data(idx INTEGER PRIMARY KEY, cards, game_id, played, cleared, type, cards_id UNIQUE,
///                highscore, moves)  — the game's table, one row per stored deal;
///   cleared_counts(cleared_date TEXT PRIMARY KEY, cleared_count) — empty, one row per day later;
///   solutions(idx INTEGER PRIMARY KEY, moves_text) — the winning move list of each stored deal
///                (replay text), which the tests and replays of stored deals use;
///   dealdb_meta(key TEXT PRIMARY KEY, value) — how the file was made (seed, budget, kinds).
/// NOTE: the game never reads solutions or dealdb_meta; extra tables leave its queries alone.
extern const char* const kSchema;

/// Schema of the app's database when the solutions go to a file of their own: only the tables
/// the app reads (winning_data, cleared_counts), so the copy made on the device stays small.
extern const char* const kAppSchema;

/// Schema of the solutions file, which the local web service serves replays from:
///   deal_solutions(idx INTEGER PRIMARY KEY, game_id, cards_id UNIQUE, cards, moves_text)
///   dealdb_meta(key TEXT PRIMARY KEY, value) — as in the full database.
extern const char* const kSolutionsSchema;

/// Writes the rows, their solutions and the meta entries into a new database at `path`:
/// everything goes into a temporary file in the same folder, which is renamed over `path` only
/// when complete, so `path` is never left half written. Answers "" or the reason it failed.
std::string writeDatabase(const std::string& path, const std::vector<StoredDeal>& deals,
                          const std::map<std::string, std::string>& meta);

/// Writes the app's database (kAppSchema) at `appPath` and the solutions file (kSolutionsSchema) at
/// `solutionsPath`, each whole or not at all; the app's file is written only when the solutions file
/// was. Answers "" or the reason it failed.
std::string writeSplitDatabases(const std::string& appPath, const std::string& solutionsPath,
                                const std::vector<StoredDeal>& deals,
                                const std::map<std::string, std::string>& meta);

/// True when a file can be created in the folder of `path` (checked before a long run).
bool canWriteBeside(const std::string& path, std::string* why);

/// Makes `path` whole or not at all: `writeTemp` writes the file it is given, a temporary one in the
/// same folder, which is renamed over `path` only when `writeTemp` answers ""; else it is removed.
/// Answers "" or the reason it failed.
std::string writeThroughTemporary(const std::string& path,
                                  const std::function<std::string(const std::string& temp)>& writeTemp);

/// One row read back, with its solution.
struct DatabaseRow {
  std::int64_t idx = 0;
  std::string cards;
  int kind = 0;
  int played = 0;
  std::optional<std::string> cleared;
  int type = 0;
  std::int64_t cardsId = 0;
  int highscore = 0;
  int moves = 0;
  std::string solution;
};

/// All rows in idx order, or nothing when the file cannot be read as a deal database. The solutions
/// come from the file's own solutions table, or, when `solutionsPath` is given, from that solutions
/// file (a row it lacks reads with an empty solution).
std::optional<std::vector<DatabaseRow>> readDatabase(const std::string& path,
                                                     const std::string& solutionsPath = {});

}  // namespace dealdb
