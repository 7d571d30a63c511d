// Writes of the deal database (played and cleared marks, best times, per-day clear counts) and the
// reads of the day counts.
#include "DatabaseManager.h"

#include "Classes/foundation/MyOSService.h"
#include "DatabaseConnection.h"

namespace {

using Row = DatabaseConnection::Row;
using Param = DatabaseConnection::Param;

// Writes play results and day counts, and reads the day counts back. The helpers work on a
// connection passed in, so the same row update and day merge serve single calls, lists and the
// one-transaction restore. Deal rows are updated by idx alone, with NULL as the mark of an
// uncleared deal. Outside the restore each statement commits by itself, so a list that stops at a
// failure keeps its earlier rows. After an attempted write, MyOSService is told that the backup
// data changed; the restore does so only once its commit has succeeded.
bool updatePlayedClearedRow(DatabaseConnection& db, int idx, bool played, bool cleared,
                            const std::string& date) {
  const Param clearedValue = cleared ? Param(date) : Param(nullptr);
  return db.run("update winning_data set played = ?,cleared = ? WHERE idx = ?",
                {static_cast<long long>(played ? 1 : 0), clearedValue, static_cast<long long>(idx)});
}

// The day's count, or -1 when the day has no row (or cannot be read).
int selectClearedCount(DatabaseConnection& db, const std::string& date) {
  // The start value must be negative because 0 is a genuine count, stored by
  // isExistClearedAndMake0.
  int count = -1;
  db.run("SELECT cleared_count FROM cleared_counts WHERE cleared_date = ?", {date},
         [&](const Row& row) { count = row.getInt(0); });
  return count;
}

// This does not look for an existing row; callers first establish that the day has none.
bool insertDay(DatabaseConnection& db, const std::string& date, int count) {
  return db.run("INSERT INTO cleared_counts (cleared_date, cleared_count) VALUES (?, ?)",
                {date, static_cast<long long>(count)});
}

// A restored day that is already present keeps the larger count, so a restore can be repeated.
bool mergeDay(DatabaseConnection& db, const std::string& date, int count) {
  // With 5 stored, a restored 3 leaves 5 and a restored 8 gives 8. Adding instead would inflate
  // the count each time a restore is repeated.
  if (!db.run("UPDATE cleared_counts SET cleared_count = max(cleared_count, ?) WHERE cleared_date = ?",
              {static_cast<long long>(count), date})) {
    return false;
  }
  // The update counts a matched row even when max left its value alone, so zero changes means that
  // the day is absent and needs an insert.
  if (db.changes() > 0) return true;
  return insertDay(db, date, count);
}

}  // namespace

// A deal that is not cleared gets NULL, which also erases an earlier clear date. The change count
// is read straight after the update, before another statement on the connection can replace it.
bool DatabaseManager::updatePlayedAndClearedFromId(int kind, int idx, bool played, bool cleared) {
  if (!isEnabled(kind)) return false;
  DatabaseConnection db(writablePath(kind));
  if (!db.isOpen()) return false;
  // A deal id with no row marks nothing, which the deal reports must hear as a failed write.
  const bool ok =
      updatePlayedClearedRow(db, idx, played, cleared, createClearedDateNow()) && db.changes() > 0;
  MyOSService::backupDataChanged();
  return ok;
}

// Each listed deal becomes played, and an entry with false removes any clear date it had. An idx
// without a row does not stop the list, unlike in updatePlayedAndClearedFromId, because the change
// count is not consulted here.
bool DatabaseManager::updatePlayedAndClearedFromIdList(int kind, const std::vector<IdCleared>& list) {
  if (!isEnabled(kind)) return false;
  DatabaseConnection db(writablePath(kind));
  if (!db.isOpen()) return false;
  bool ok = true;
  for (const IdCleared& entry : list) {
    if (!updatePlayedClearedRow(db, entry.first, true, entry.second, kRestoredClearDate)) {
      ok = false;
      break;
    }
  }
  // This runs after a failure too, since the rows before the failing one are already committed.
  MyOSService::backupDataChanged();
  return ok;
}

// The given values replace the stored ones without a comparison, so deciding whether a result is a
// new best belongs to the caller.
void DatabaseManager::updateHighscore(int kind, int idx, int highscore, int moves) {
  if (!isEnabled(kind)) return;
  DatabaseConnection db(writablePath(kind));
  if (!db.isOpen()) return;
  db.run("update winning_data set highscore = ?,moves=? WHERE idx = ?",
         {static_cast<long long>(highscore), static_cast<long long>(moves), static_cast<long long>(idx)});
  MyOSService::backupDataChanged();
}

int DatabaseManager::addClearedWithDate(const std::string& date) {
  if (!isEnabled(0)) return 0;
  DatabaseConnection db(writablePath(0));
  if (!db.isOpen()) return 0;
  // The count read here chooses the branch: -1 inserts the day with 1, while a stored 0 takes the
  // update and becomes 1.
  const int before = selectClearedCount(db, date);
  int now = 0;
  if (before < 0) {
    if (insertDay(db, date, 1)) now = 1;
  } else if (db.run("UPDATE cleared_counts SET cleared_count = cleared_count + 1 WHERE cleared_date = ?",
                    {date})) {
    // The answer is computed from the earlier read rather than fetched again, so 2 before the
    // update is reported as 3. A failed write leaves it at 0.
    now = before + 1;
  }
  MyOSService::backupDataChanged();
  return now;
}

bool DatabaseManager::insertClearedWithDates(const std::vector<DateCount>& list) {
  if (!isEnabled(0)) return false;
  DatabaseConnection db(writablePath(0));
  if (!db.isOpen()) return false;
  bool ok = true;
  for (const DateCount& day : list) {
    if (!mergeDay(db, day.first, day.second)) {
      ok = false;
      break;
    }
  }
  MyOSService::backupDataChanged();
  return ok;
}

bool DatabaseManager::restoreClearRecords(const ClearRecords& records) {
  if (!isEnabled(0)) return false;
  // One connection covers a single file, so the kinds are checked before anything is opened. A
  // kind above 900 is refused by isEnabled, and the whole restore with it.
  for (const auto& entry : records.kinds) {
    if (!isEnabled(entry.first) || writablePath(entry.first) != writablePath(0)) return false;
  }
  DatabaseConnection db(writablePath(0));
  if (!db.isOpen()) return false;
  // NOTE: one transaction, so a restore that fails or is cut off leaves the old records whole.
  if (!db.run("BEGIN IMMEDIATE", {})) return false;
  bool ok = true;
  for (const auto& [kind, list] : records.kinds) {
    for (const IdCleared& deal : list) {
      // After the first failure the && skips the remaining writes, including the days and the
      // COMMIT below.
      ok = ok && updatePlayedClearedRow(db, deal.first, true, deal.second, kRestoredClearDate);
    }
  }
  for (const DateCount& day : records.days) ok = ok && mergeDay(db, day.first, day.second);
  ok = ok && db.run("COMMIT", {});
  if (!ok) {
    // A failed COMMIT can leave the transaction open, so it comes through here as well.
    db.run("ROLLBACK", {});
    return false;
  }
  MyOSService::backupDataChanged();
  return true;
}

bool DatabaseManager::isExistClearedAndMake0(const std::string& date) {
  if (!isEnabled(0)) return false;
  DatabaseConnection db(writablePath(0));
  if (!db.isOpen()) return false;
  // A day with count 0 exists, hence >= 0. A second call for the same date therefore answers true
  // and inserts nothing.
  const bool existed = selectClearedCount(db, date) >= 0;
  if (!existed) insertDay(db, date, 0);
  MyOSService::backupDataChanged();
  return existed;
}

// Both ends are included. Dates are compared as text, which matches calendar order for the
// fixed-width form of createClearedDateNow: "20240131" sorts before "20240201".
bool DatabaseManager::isExistClearedWithDates(const std::string& from, const std::string& to) {
  if (!isEnabled(0)) return false;
  int count = 0;
  DatabaseConnection db(writablePath(0));
  db.run("SELECT COUNT(*) FROM cleared_counts WHERE cleared_date >= ? and cleared_date <= ?", {from, to},
         [&](const Row& row) { count = row.getInt(0); });
  return count > 0;
}

std::vector<DatabaseManager::DateCount> DatabaseManager::getClearedWithDates(const std::string& from,
                                                                             const std::string& to) {
  if (!isEnabled(0)) return {};
  std::vector<DateCount> days;
  DatabaseConnection db(writablePath(0));
  const bool ok = db.run(
      "SELECT cleared_date,cleared_count FROM cleared_counts WHERE cleared_date >= ? and cleared_date <= ? "
      "order by cleared_date",
      {from, to}, [&](const Row& row) { days.emplace_back(row.getText(0).value_or(""), row.getInt(1)); });
  // Days read before a failure are discarded, so a caller does not take a partial range for the
  // full one.
  if (!ok) return {};
  return days;
}

int DatabaseManager::countClearedWithDate(const std::string& date) {
  if (!isEnabled(0)) return 0;
  DatabaseConnection db(writablePath(0));
  if (!db.isOpen()) return 0;
  const int count = selectClearedCount(db, date);
  // The -1 for an absent day becomes 0, so this cannot tell a missing day from one stored with 0.
  return count < 0 ? 0 : count;
}
