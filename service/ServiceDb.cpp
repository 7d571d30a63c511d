// SQLite access of the local service, serialised by one mutex since handlers run on many threads.
#include "service/ServiceDb.h"

#include <sqlite3.h>

#include "engine/log/Log.h"

namespace service {
namespace {

// Wraps one SQLite connection that handlers on several threads share. Each statement goes through
// run, which prepares it, binds the values by their variant type, steps through the rows and
// finalizes it, all under the mutex. A transaction holds the same recursive mutex around its whole
// body, so run can be called inside it while other threads wait. Calls made before a successful
// open, or after close, return false without touching SQLite.
constexpr const char* kTag = "service";

// Write-ahead logging: readers do not wait for a writer, and a commit needs no sync of its own
// (a crash may lose the last commits, never corrupt the file), which a local stand-in can afford.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS service_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "INSERT OR IGNORE INTO service_meta (key, value) VALUES ('schema', '1');";

// SQLite counts parameters from 1, hence i + 1. Passing more values than the statement has "?"
// marks fails with a range error; a mark left without a value reads as NULL.
bool bindAll(sqlite3_stmt* statement, const std::vector<SqlValue>& params) {
  for (size_t i = 0; i < params.size(); ++i) {
    int index = static_cast<int>(i + 1);
    const SqlValue& value = params[i];
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value)) rc = sqlite3_bind_null(statement, index);
    if (auto* number = std::get_if<long long>(&value)) rc = sqlite3_bind_int64(statement, index, *number);
    if (auto* real = std::get_if<double>(&value)) rc = sqlite3_bind_double(statement, index, *real);
    if (auto* text = std::get_if<std::string>(&value)) {
      // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on the
      // caller's string. The explicit size keeps zero bytes inside the text.
      rc =
          sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) return false;
  }
  return true;
}

SqlRow readRow(sqlite3_stmt* statement) {
  SqlRow row;
  int columns = sqlite3_column_count(statement);
  for (int c = 0; c < columns; ++c) {
    // The type is asked for each value, not each column, since SQLite may store different types in
    // one column; readers must check which variant they got.
    switch (sqlite3_column_type(statement, c)) {
      case SQLITE_INTEGER:
        row.emplace_back(static_cast<long long>(sqlite3_column_int64(statement, c)));
        break;
      case SQLITE_FLOAT:
        row.emplace_back(sqlite3_column_double(statement, c));
        break;
      case SQLITE_NULL:
        row.emplace_back(nullptr);
        break;
      default: {
        // Blobs come this way too and end up as strings. The text is fetched before its byte
        // count, because fetching may convert the value and change its length.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        row.emplace_back(
            std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, c))));
      }
    }
  }
  return row;
}

}  // namespace

ServiceDb::~ServiceDb() {
  close();
}

bool ServiceDb::open(const std::string& path) {
  // The previous database is closed first, so a failed open leaves the object closed and not on
  // its old file.
  close();
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    engine::log(engine::LogPriority::Error, kTag, "cannot open database " + path + ": " + sqlite3_errstr(rc));
    // SQLite usually hands back a handle even when opening fails, and it must be closed; closing a
    // null one does nothing.
    sqlite3_close(db);
    return false;
  }
  // When another connection holds the file's lock, a statement retries for up to 2000 ms before it
  // fails as busy.
  sqlite3_busy_timeout(db, 2000);
  char* message = nullptr;
  // SQLite reads the file lazily, so a file that is not a database is often noticed only here. The
  // members are set after this succeeds.
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    engine::log(engine::LogPriority::Error, kTag,
                "database " + path + " is not usable: " + (message ? message : "unknown error"));
    sqlite3_free(message);
    sqlite3_close(db);
    return false;
  }
  mDb = db;
  mPath = path;
  return true;
}

void ServiceDb::close() {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (mDb) sqlite3_close(mDb);
  mDb = nullptr;
}

bool ServiceDb::isOpen() const {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  return mDb != nullptr;
}

// Stops at the first failing statement; those before it are not undone here.
bool ServiceDb::execScript(const std::string& sql) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (!mDb) return false;
  char* message = nullptr;
  if (sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  engine::log(engine::LogPriority::Error, kTag,
              std::string("database script failed: ") + (message ? message : "?"));
  sqlite3_free(message);
  return false;
}

// Rows are appended, so a caller's earlier contents stay, and a failure midway leaves the rows
// read so far. Only the first statement of the text is run.
bool ServiceDb::run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (!mDb) return false;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(mDb, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
    engine::log(engine::LogPriority::Error, kTag, std::string("bad statement: ") + sqlite3_errmsg(mDb));
    return false;
  }
  bool ok = bindAll(statement, params);
  int rc = SQLITE_DONE;
  while (ok && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (rows) rows->push_back(readRow(statement));
  }
  ok = ok && rc == SQLITE_DONE;
  // The message is read before finalizing, while it still belongs to this statement.
  if (!ok)
    engine::log(engine::LogPriority::Error, kTag, std::string("statement failed: ") + sqlite3_errmsg(mDb));
  sqlite3_finalize(statement);
  return ok;
}

bool ServiceDb::transaction(const std::function<bool()>& body) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  // SQLite has no nested BEGIN, so a transaction started inside another returns false without
  // running its body, and the outer one stays open.
  if (!mDb || !run("BEGIN")) return false;
  // A failed COMMIT is rolled back like a body that answered false, so the connection is free for
  // the next BEGIN.
  if (body() && run("COMMIT")) return true;
  run("ROLLBACK");
  return false;
}

}  // namespace service
