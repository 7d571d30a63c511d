// SQLite access for the deal database: open without creating, bind, step, finalise, close.
#include "DatabaseConnection.h"

#include <sqlite3.h>

#include "engine/log/Log.h"

namespace {

// Runs SQL for the deal database over one SQLite handle per object. The constructor opens the file
// and leaves the handle null on failure, which turns run into a plain false and changes into 0.
// Each run prepares, binds, steps and finalises one statement, lending the current row to the
// reader as a Row. The handle stays the same between runs, so a transaction begun in one run spans
// the following ones until it is ended or the object goes.
constexpr const char* kTag = "DatabaseManager";
// The tables and columns the game reads; preparing these fails for any other file.
constexpr const char* kDealColumns =
    "SELECT idx,cards,game_id,played,cleared,type,cards_id,highscore,moves FROM winning_data LIMIT 0";
constexpr const char* kDayColumns = "SELECT cleared_date,cleared_count FROM cleared_counts LIMIT 0";
// The backup export may read while the game thread writes; wait briefly rather than fail.
constexpr int kBusyTimeoutMs = 1000;

// SQLite numbers parameters from 1, so position is 1 for the first "?". The final std::get relies
// on the two earlier tests having ruled out the other alternatives of Param.
bool bindParam(sqlite3_stmt* statement, int position, const DatabaseConnection::Param& param) {
  if (std::holds_alternative<std::nullptr_t>(param))
    return sqlite3_bind_null(statement, position) == SQLITE_OK;
  if (const long long* number = std::get_if<long long>(&param)) {
    return sqlite3_bind_int64(statement, position, *number) == SQLITE_OK;
  }
  const std::string& text = std::get<std::string>(param);
  // The explicit byte length spares SQLite the search for a terminator, and SQLITE_TRANSIENT makes
  // it take its own copy, so the text need not outlive this call.
  return sqlite3_bind_text(statement, position, text.c_str(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT) == SQLITE_OK;
}

}  // namespace

// SQLite converts NULL to 0 here, so callers that must tell NULL from a stored zero have to ask
// isNull.
int DatabaseConnection::Row::getInt(int column) const {
  return sqlite3_column_int(mStatement, column);
}

bool DatabaseConnection::Row::isNull(int column) const {
  return sqlite3_column_type(mStatement, column) == SQLITE_NULL;
}

std::optional<std::string> DatabaseConnection::Row::getText(int column) const {
  // The type is asked before the text is fetched, because sqlite3_column_type is not defined once
  // a conversion has taken place.
  if (isNull(column)) return std::nullopt;
  const unsigned char* text = sqlite3_column_text(mStatement, column);
  if (text == nullptr) return std::string();
  // The byte count is read after sqlite3_column_text, since that call may convert the value and
  // change its length. The copy is needed because SQLite's buffer lasts only until the next step
  // or finalise.
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(mStatement, column)));
}

DatabaseConnection::DatabaseConnection(const std::string& path) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    engine::logf(engine::LogPriority::Warn, kTag, "cannot open the deal database (%s)", sqlite3_errstr(rc));
    // SQLite usually hands out a handle even when opening fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close(db);
    return;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  mDb = db;
}

DatabaseConnection::~DatabaseConnection() {
  // This close depends on run having finalised its statements, as sqlite3_close refuses while one
  // is left. A transaction still open is rolled back.
  if (mDb != nullptr) sqlite3_close(mDb);
}

// Rows reach the reader as they are stepped, so a failure midway returns false after some rows
// were already delivered. Callers that build lists must check the result before using them.
bool DatabaseConnection::run(const char* sql, std::initializer_list<Param> params, const RowReader& reader) {
  if (mDb == nullptr) return false;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(mDb, sql, -1, &statement, nullptr) != SQLITE_OK) {
    engine::logf(engine::LogPriority::Warn, kTag, "statement refused: %s", sqlite3_errmsg(mDb));
    sqlite3_finalize(statement);
    return false;
  }
  int position = 1;
  bool ok = true;
  // Once a bind fails, the && skips the remaining ones and the loop below does not start. A "?"
  // with no matching param stays NULL.
  for (const Param& param : params) ok = ok && bindParam(statement, position++, param);
  while (ok) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      engine::logf(engine::LogPriority::Warn, kTag, "statement failed: %s", sqlite3_errmsg(mDb));
      ok = false;
      break;
    }
    // The Row only borrows the statement and shows the current row, so a reader must copy what it
    // wants to keep.
    if (reader) reader(Row(statement));
  }
  sqlite3_finalize(statement);
  return ok;
}

int DatabaseConnection::changes() const {
  // An UPDATE counts the rows it matched, even if the values stayed the same, so 0 means that no
  // row fitted. A SELECT leaves the previous count standing.
  return mDb == nullptr ? 0 : sqlite3_changes(mDb);
}

bool DatabaseConnection::isDealDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  // Opening alone does not read the file's content; preparing the two statements loads the schema
  // and so exposes a file that is not a database.
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  for (const char* sql : {kDealColumns, kDayColumns}) {
    sqlite3_stmt* statement = nullptr;
    ok = ok && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return ok;
}
