// SQLite writing (temporary file, then rename) and reading of the deal database.
#include "tools/dealdb/common/DealDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace dealdb {

// The full layout, with deals, solutions and meta in one file. idx and cards_id are both unique,
// so a duplicate of either makes its insert fail and with it the whole write. The winning_data
// columns must agree with insertRows and readDatabase.
const char* const kSchema =
    "CREATE TABLE winning_data ("
    "idx INTEGER PRIMARY KEY, cards TEXT NOT NULL, game_id INTEGER NOT NULL, "
    "played INTEGER NOT NULL DEFAULT 0, cleared TEXT, type INTEGER NOT NULL DEFAULT 0, "
    "cards_id INTEGER NOT NULL UNIQUE, highscore INTEGER NOT NULL DEFAULT 0, "
    "moves INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX winning_data_kind ON winning_data (game_id, type, idx);"
    "CREATE TABLE cleared_counts (cleared_date TEXT PRIMARY KEY, cleared_count INTEGER NOT NULL);"
    "CREATE TABLE solutions (idx INTEGER PRIMARY KEY, moves_text TEXT NOT NULL);"
    "CREATE TABLE dealdb_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// The same winning_data, index and cleared_counts as in kSchema, without solutions and meta. A
// change to these tables has to be made in both texts, since readDatabase runs one query against
// either layout.
const char* const kAppSchema =
    "CREATE TABLE winning_data ("
    "idx INTEGER PRIMARY KEY, cards TEXT NOT NULL, game_id INTEGER NOT NULL, "
    "played INTEGER NOT NULL DEFAULT 0, cleared TEXT, type INTEGER NOT NULL DEFAULT 0, "
    "cards_id INTEGER NOT NULL UNIQUE, highscore INTEGER NOT NULL DEFAULT 0, "
    "moves INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX winning_data_kind ON winning_data (game_id, type, idx);"
    "CREATE TABLE cleared_counts (cleared_date TEXT PRIMARY KEY, cleared_count INTEGER NOT NULL);";

// Repeats game_id, cards_id and cards beside the moves, so this file can be used without the app's
// database. The table is named deal_solutions, not solutions, and solutionsJoin looks for that
// name.
const char* const kSolutionsSchema =
    "CREATE TABLE deal_solutions (idx INTEGER PRIMARY KEY, game_id INTEGER NOT NULL, "
    "cards_id INTEGER NOT NULL UNIQUE, cards TEXT NOT NULL, moves_text TEXT NOT NULL);"
    "CREATE TABLE dealdb_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);";

namespace {

namespace fs = std::filesystem;

// Which tables a write fills.
enum class Layout { Full, App, Solutions };

// Owns an open connection and a prepared statement for the scope of a write or a read.
struct Db {
  sqlite3* handle = nullptr;
  ~Db() {
    // SQLite usually hands out a handle even when opening fails, and that one has to be closed as
    // well.
    if (handle) sqlite3_close(handle);
  }
  std::string error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
};

// Declare it after its Db: sqlite3_close refuses to close a connection while statements are open,
// and locals are destroyed in reverse order.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  ~Statement() {
    if (handle) sqlite3_finalize(handle);
  }
};

// Runs one or more statements that return no rows. An empty string means success, the convention
// of all the writing functions here.
std::string exec(Db& db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db.handle, sql, nullptr, nullptr, &message) == SQLITE_OK) return "";
  std::string why = message ? message : db.error();
  // The message belongs to SQLite and is copied before this; freeing null does nothing.
  sqlite3_free(message);
  return why;
}

std::string prepare(Db& db, const char* sql, Statement& statement) {
  return sqlite3_prepare_v2(db.handle, sql, -1, &statement.handle, nullptr) == SQLITE_OK ? "" : db.error();
}

// Fills the tables of the chosen layout. Full prepares both statements, App only row and Solutions
// only solution; the loop skips the one left null. Parameter numbers mean the same in every
// statement, so one set of bindings serves them all. played, highscore and moves start at 0 and
// cleared at NULL; the solver's moves go to moves_text.
std::string insertRows(Db& db, const std::vector<StoredDeal>& deals, Layout layout) {
  Statement row, solution;
  std::string why;
  if (layout != Layout::Solutions) {
    why = prepare(db,
                  "INSERT INTO winning_data (idx, cards, game_id, played, cleared, type, cards_id, "
                  "highscore, moves) VALUES (?1, ?2, ?3, 0, NULL, ?4, ?5, 0, 0)",
                  row);
  }
  if (why.empty() && layout == Layout::Full) {
    why = prepare(db, "INSERT INTO solutions (idx, moves_text) VALUES (?1, ?6)", solution);
  }
  if (why.empty() && layout == Layout::Solutions) {
    why = prepare(db,
                  "INSERT INTO deal_solutions (idx, cards, game_id, cards_id, moves_text) "
                  "VALUES (?1, ?2, ?3, ?5, ?6)",
                  solution);
  }
  if (!why.empty()) return why;
  for (const StoredDeal& d : deals) {
    // Refuses the whole write, not just this row; the rows already inserted vanish with the
    // temporary file.
    if (d.cardsId == kSpecialCardsId) return "cards_id " + std::to_string(d.cardsId) + " is reserved";
    for (Statement* st : {&row, &solution}) {
      if (!st->handle) continue;
      // Each statement names only the parameters it uses; binding an unused index is harmless.
      sqlite3_bind_int64(st->handle, 1, d.idx);
      sqlite3_bind_text(st->handle, 2, d.cards.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(st->handle, 3, d.kind);
      sqlite3_bind_int(st->handle, 4, d.type);
      sqlite3_bind_int64(st->handle, 5, d.cardsId);
      sqlite3_bind_text(st->handle, 6, d.moves.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st->handle) != SQLITE_DONE) return "row " + std::to_string(d.idx) + ": " + db.error();
      // A statement must be reset before it can be bound and stepped for the next deal.
      sqlite3_reset(st->handle);
    }
  }
  return "";
}

std::string insertMeta(Db& db, const std::map<std::string, std::string>& meta) {
  Statement st;
  if (sqlite3_prepare_v2(db.handle, "INSERT INTO dealdb_meta (key, value) VALUES (?1, ?2)", -1, &st.handle,
                         nullptr) != SQLITE_OK) {
    return db.error();
  }
  for (const auto& [key, value] : meta) {
    sqlite3_bind_text(st.handle, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st.handle, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st.handle) != SQLITE_DONE) return db.error();
    sqlite3_reset(st.handle);
  }
  return "";
}

// Builds a complete database at path, which must not hold one already, or creating the tables
// fails. Each step runs only if those before it succeeded. After an error the file is left half
// done for writeThroughTemporary to delete.
std::string fill(const std::string& path, const std::vector<StoredDeal>& deals,
                 const std::map<std::string, std::string>& meta, Layout layout) {
  Db db;
  if (sqlite3_open_v2(path.c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    return db.error();
  }
  // The file is private until renamed, so no journal is needed for safety.
  std::string why = exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;");
  const char* schema = layout == Layout::Full  ? kSchema
                       : layout == Layout::App ? kAppSchema
                                               : kSolutionsSchema;
  if (why.empty()) why = exec(db, schema);
  if (why.empty()) why = insertRows(db, deals, layout);
  // The app layout has no dealdb_meta table to insert into.
  if (why.empty() && layout != Layout::App) why = insertMeta(db, meta);
  if (why.empty()) why = exec(db, "COMMIT;");
  if (!why.empty()) return why;
  // Closed by hand, not by the destructor, so that a failure is reported and the file is finished
  // before it is renamed.
  if (sqlite3_close(db.handle) != SQLITE_OK) return db.error();
  // Keeps the destructor from closing the same connection twice.
  db.handle = nullptr;
  return "";
}

}  // namespace

bool canWriteBeside(const std::string& path, std::string* why) {
  const fs::path target(path);
  if (path.empty() || target.filename().empty()) {
    if (why) *why = "output path names no file";
    return false;
  }
  // A bare file name has an empty parent path, which stands for the current folder.
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    if (why) *why = "folder " + folder.string() + " does not exist";
    return false;
  }
  if (fs::is_directory(target, ec)) {
    if (why) *why = path + " is a folder";
    return false;
  }
  // The folder's permission is what counts, because the temporary file is created in it and then
  // renamed there.
  if (::access(folder.c_str(), W_OK) != 0) {
    if (why) *why = "folder " + folder.string() + " is not writable";
    return false;
  }
  return true;
}

// Readers of path see the old file or the complete new one, never a part. writeTemp gets the
// temporary name and returns an empty string on success; after any failure the temporary file is
// removed and the old file stays.
std::string writeThroughTemporary(const std::string& path,
                                  const std::function<std::string(const std::string& temp)>& writeTemp) {
  std::string why;
  if (!canWriteBeside(path, &why)) return why;
  // Kept in the same folder, since a rename cannot cross file systems. The process id separates
  // runs at the same time: deals.db in process 4211 gives deals.db.tmp-4211.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  std::error_code ec;
  // Clears a file left by an earlier run that had the same process id. Usually there is none, so
  // the result is ignored.
  fs::remove(temp, ec);
  why = writeTemp(temp);
  if (why.empty()) {
    fs::rename(temp, path, ec);
    if (ec) why = "cannot rename " + temp + " to " + path + ": " + ec.message();
  }
  if (!why.empty()) fs::remove(temp, ec);
  return why;
}

std::string writeDatabase(const std::string& path, const std::vector<StoredDeal>& deals,
                          const std::map<std::string, std::string>& meta) {
  return writeThroughTemporary(
      path, [&](const std::string& temp) { return fill(temp, deals, meta, Layout::Full); });
}

std::string writeSplitDatabases(const std::string& appPath, const std::string& solutionsPath,
                                const std::vector<StoredDeal>& deals,
                                const std::map<std::string, std::string>& meta) {
  // The solutions go first, so if they fail the app's database has not been touched. Each file is
  // replaced by its own rename; the two are not replaced as one step.
  std::string why = writeThroughTemporary(
      solutionsPath, [&](const std::string& temp) { return fill(temp, deals, meta, Layout::Solutions); });
  if (!why.empty()) return solutionsPath + ": " + why;
  why = writeThroughTemporary(appPath,
                              [&](const std::string& temp) { return fill(temp, deals, meta, Layout::App); });
  return why.empty() ? "" : appPath + ": " + why;
}

namespace {

bool hasTable(Db& db, const char* schemaName, const char* table) {
  Statement st;
  // A schema name cannot be bound as a parameter, so it is joined into the text and must come from
  // the code, never from input. The table name is bound.
  const std::string sql =
      std::string("SELECT 1 FROM ") + schemaName + ".sqlite_master WHERE type = 'table' AND name = ?1";
  if (sqlite3_prepare_v2(db.handle, sql.c_str(), -1, &st.handle, nullptr) != SQLITE_OK) return false;
  sqlite3_bind_text(st.handle, 1, table, -1, SQLITE_TRANSIENT);
  return sqlite3_step(st.handle) == SQLITE_ROW;
}

// The solutions' source as a join: the solutions file, the file's own table, or none.
std::string solutionsJoin(Db& db, const std::string& solutionsPath) {
  // An empty result means the given solutions file could not be used, and readDatabase then fails.
  // Having no solutions at all is no error and gets a join that matches nothing.
  if (!solutionsPath.empty()) {
    Statement attach;
    if (sqlite3_prepare_v2(db.handle, "ATTACH DATABASE ?1 AS sol", -1, &attach.handle, nullptr) != SQLITE_OK)
      return {};
    sqlite3_bind_text(attach.handle, 1, solutionsPath.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(attach.handle) != SQLITE_DONE || !hasTable(db, "sol", "deal_solutions")) return {};
    return "LEFT JOIN sol.deal_solutions s ON s.idx = w.idx";
  }
  if (hasTable(db, "main", "solutions")) return "LEFT JOIN solutions s ON s.idx = w.idx";
  // The condition is never true, so every deal keeps its row with a NULL moves_text and the query
  // needs no second form.
  return "LEFT JOIN (SELECT NULL AS idx, NULL AS moves_text) s ON 0";
}

}  // namespace

// Returns rows ordered by idx, or nullopt on any failure. An empty table gives an empty vector, so
// the two cases differ. Without a solutionsPath the file's own solutions are used if it has them.
std::optional<std::vector<DatabaseRow>> readDatabase(const std::string& path,
                                                     const std::string& solutionsPath) {
  Db db;
  // Read-only also means that a missing file is an error and is not created.
  if (sqlite3_open_v2(path.c_str(), &db.handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return std::nullopt;
  const std::string join = solutionsJoin(db, solutionsPath);
  if (join.empty()) return std::nullopt;
  Statement st;
  const std::string sql =
      "SELECT w.idx, w.cards, w.game_id, w.played, w.cleared, w.type, w.cards_id, w.highscore, "
      "w.moves, s.moves_text FROM winning_data w " +
      join + " ORDER BY w.idx";
  if (sqlite3_prepare_v2(db.handle, sql.c_str(), -1, &st.handle, nullptr) != SQLITE_OK) {
    return std::nullopt;
  }
  std::vector<DatabaseRow> rows;
  auto text = [&](int col) {
    const unsigned char* t = sqlite3_column_text(st.handle, col);
    // SQLite returns null for a NULL column, and building a string from null is undefined; a deal
    // without a solution therefore gets an empty one.
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(st.handle)) == SQLITE_ROW) {
    DatabaseRow r;
    r.idx = sqlite3_column_int64(st.handle, 0);
    r.cards = text(1);
    r.kind = sqlite3_column_int(st.handle, 2);
    r.played = sqlite3_column_int(st.handle, 3);
    // Set only for a real value, so a deal never cleared can be told from one with an empty text.
    if (sqlite3_column_type(st.handle, 4) != SQLITE_NULL) r.cleared = text(4);
    r.type = sqlite3_column_int(st.handle, 5);
    r.cardsId = sqlite3_column_int64(st.handle, 6);
    r.highscore = sqlite3_column_int(st.handle, 7);
    r.moves = sqlite3_column_int(st.handle, 8);
    r.solution = text(9);
    rows.push_back(std::move(r));
  }
  // The loop also ends on an error such as a damaged file; the rows read so far are then dropped
  // rather than passed off as the whole table.
  if (rc != SQLITE_DONE) return std::nullopt;
  return rows;
}

}  // namespace dealdb
