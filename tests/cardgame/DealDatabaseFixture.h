// Builds small deal databases (the game's two tables) for the database, report and benchmark code.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace cardgame_test {

/// One winning_data row.
struct DealRow {
  int idx = 0;
  int kind = 5;
  int type = 0;
  int cardsId = 0;
  std::string cards;
  int played = 0;
  std::optional<std::string> cleared;
  int highscore = 0;
  int moves = 0;
};

/// Whether cleared_counts keys its rows by day, as the packaged database does.
enum class DayKey { Unique, None };

inline const char* dealSchema(DayKey dayKey) {
  return dayKey == DayKey::Unique
             ? "CREATE TABLE winning_data (idx INTEGER PRIMARY KEY, cards TEXT, game_id INTEGER, played "
               "INTEGER,"
               " cleared TEXT, type INTEGER, cards_id INTEGER, highscore INTEGER, moves INTEGER);"
               "CREATE TABLE cleared_counts (cleared_date TEXT PRIMARY KEY, cleared_count INTEGER);"
             : "CREATE TABLE winning_data (idx INTEGER PRIMARY KEY, cards TEXT, game_id INTEGER, played "
               "INTEGER,"
               " cleared TEXT, type INTEGER, cards_id INTEGER, highscore INTEGER, moves INTEGER);"
               "CREATE TABLE cleared_counts (cleared_date TEXT, cleared_count INTEGER);";
}

/// Runs SQL on a file (created when missing); false on failure.
inline bool execSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

/// Writes a new database with the schema and rows.
inline bool writeDealDatabase(const std::string& path, const std::vector<DealRow>& rows,
                              DayKey dayKey = DayKey::Unique) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  bool ok = sqlite3_exec(db, dealSchema(dayKey), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  ok = ok && sqlite3_prepare_v2(
                 db,
                 "INSERT INTO winning_data (idx,cards,game_id,played,cleared,type,cards_id,highscore,"
                 "moves) VALUES (?,?,?,?,?,?,?,?,?)",
                 -1, &insert, nullptr) == SQLITE_OK;
  for (const DealRow& row : rows) {
    if (!ok) break;
    sqlite3_reset(insert);
    sqlite3_bind_int(insert, 1, row.idx);
    sqlite3_bind_text(insert, 2, row.cards.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 3, row.kind);
    sqlite3_bind_int(insert, 4, row.played);
    if (row.cleared) {
      sqlite3_bind_text(insert, 5, row.cleared->c_str(), -1, SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(insert, 5);
    }
    sqlite3_bind_int(insert, 6, row.type);
    sqlite3_bind_int(insert, 7, row.cardsId);
    sqlite3_bind_int(insert, 8, row.highscore);
    sqlite3_bind_int(insert, 9, row.moves);
    ok = sqlite3_step(insert) == SQLITE_DONE;
  }
  sqlite3_finalize(insert);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

/// One integer from a query on the file; fallback when there is no row.
inline long long queryInt(const std::string& path, const std::string& sql, long long fallback = -999) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  long long value = fallback;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    value = sqlite3_column_int64(statement, 0);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

/// One text from a query on the file; nullopt for NULL or no row.
inline std::optional<std::string> queryText(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  std::optional<std::string> value;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
    value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

/// A listed deal string of 52 distinct cards, varied by n (only its length and form matter here).
inline std::string sampleDeal(int n) {
  std::string deal = "N";
  for (int i = 0; i < 52; ++i) {
    const int card = (i + n) % 52;
    deal += static_cast<char>('0' + card / 13);
    deal += "123456789ABCD"[card % 13];
  }
  return deal;
}

/// n listed deals of a kind, idx from firstIdx, server ids from firstServerId.
inline std::vector<DealRow> listedDeals(int kind, int firstIdx, int n, int firstServerId) {
  std::vector<DealRow> rows;
  for (int i = 0; i < n; ++i) {
    DealRow row;
    row.idx = firstIdx + i;
    row.kind = kind;
    row.cardsId = firstServerId + i;
    row.cards = sampleDeal(i);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace cardgame_test
