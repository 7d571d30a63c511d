// Reads of the listed deals: counts, positions, deal strings, played and cleared marks, best times.
#include "DatabaseManager.h"

#include "DatabaseConnection.h"

namespace {

using Row = DatabaseConnection::Row;

// Answers questions about stored deals, opening a short-lived connection for each query. Each read
// fills a local variable from the row callback, so the local's starting value is the answer when
// no row arrives. Deals are addressed either by idx or by a zero-based position among the type=0
// rows of a kind in idx order. The list reads drop their partial result when the statement fails.
// Two helpers translate columns: a clear mark counts only if DatabaseManager::isCleared accepts
// its text, and the special server id becomes 1.
bool clearedColumn(const Row& row, int column) {
  const std::optional<std::string> text = row.getText(column);
  return DatabaseManager::isCleared(text ? text->c_str() : nullptr);
}

int serverIdOf(int cardsId) {
  return cardsId == DatabaseManager::kSpecialServerDealId ? 1 : cardsId;
}

// NOTE: the filters are fixed fragments chosen here, never outside text; values are bound.
const char* countSql(bool uncleared, bool cleared) {
  // The uncleared filter wins when both flags are set. These filters test for NULL only, while
  // clearedColumn looks at the text length; the two agree on marks written by this class, which
  // are NULL or an eight-digit date.
  if (uncleared) return "SELECT COUNT(*) FROM winning_data where game_id=? and type=0 and cleared is null";
  if (cleared) return "SELECT COUNT(*) FROM winning_data where game_id=? and type=0 and cleared is not null";
  return "SELECT COUNT(*) FROM winning_data where game_id=? and type=0";
}

}  // namespace

// COUNT(*) yields one row even when nothing matches, so 0 can mean no such deals, a disabled
// database or a failed statement.
int DatabaseManager::countWinningDeals(int kind, bool uncleared, bool cleared) {
  if (!isEnabled(kind)) return 0;
  int count = 0;
  DatabaseConnection db(writablePath(kind));
  db.run(countSql(uncleared, cleared), {static_cast<long long>(kind)},
         [&](const Row& row) { count = row.getInt(0); });
  return count;
}

int DatabaseManager::countClearedWinningDeals(int kind) {
  return countWinningDeals(kind, false, true);
}

// The position is the number of listed deals with a smaller idx. With listed idx 3, 7 and 9, idx 7
// gives 1, which is the offset that selectWinningDeals takes when uncleared is false. The idx
// itself is not looked up: 8 would give 2, the place it would take.
int DatabaseManager::indexFromDealId(int kind, int idx) {
  if (!isEnabled(kind)) return -1;
  int position = -1;
  DatabaseConnection db(writablePath(kind));
  db.run("SELECT count(*) FROM winning_data WHERE game_id=? and type=0 and idx < ?",
         {static_cast<long long>(kind), static_cast<long long>(idx)},
         [&](const Row& row) { position = row.getInt(0); });
  return position;
}

std::string DatabaseManager::selectWinningDeals(int kind, int n, bool uncleared, int* idx, bool* played,
                                                bool* cleared) {
  // The flags are reset before the enabled check, so they hold false on each path that finds no
  // deal.
  if (played != nullptr) *played = false;
  if (cleared != nullptr) *cleared = false;
  if (!isEnabled(kind)) return {};
  // The filter changes what n counts. With listed idx 3, 7 and 9 where 3 is cleared, n = 1 picks 9
  // among the uncleared deals but 7 among all listed ones, so positions from the two modes must
  // not be mixed.
  const char* sql = uncleared
                        ? "SELECT idx,cards,game_id,played,cleared,type,cards_id FROM winning_data WHERE "
                          "game_id=? and type=0 and cleared is null order by idx limit 1 offset ?"
                        : "SELECT idx,cards,game_id,played,cleared,type,cards_id FROM winning_data WHERE "
                          "game_id=? and type=0 order by idx limit 1 offset ?";
  std::string cards;
  DatabaseConnection db(writablePath(kind));
  db.run(sql, {static_cast<long long>(kind), static_cast<long long>(n)}, [&](const Row& row) {
    if (idx != nullptr) *idx = row.getInt(0);
    cards = row.getText(1).value_or("");
    // A NULL played column reads as 0 and therefore as not played.
    if (played != nullptr) *played = row.getInt(3) == 1;
    if (cleared != nullptr) *cleared = clearedColumn(row, 4);
    // This tests the raw cards_id, before any translation to 1, and must follow the assignment
    // from column 1 or the stored text would replace the fixed cards.
    if (row.getInt(6) == kSpecialServerDealId) cards = kSpecialDealCards;
  });
  return cards;
}

// There is no type filter, so a deal outside the listed ones is found as well.
std::string DatabaseManager::selectWinningDealsFromId(int kind, int idx) {
  if (!isEnabled(kind)) return {};
  std::string cards;
  DatabaseConnection db(writablePath(kind));
  db.run("SELECT idx,cards,game_id,type FROM winning_data WHERE game_id=? and idx = ?",
         {static_cast<long long>(kind), static_cast<long long>(idx)},
         [&](const Row& row) { cards = row.getText(1).value_or(""); });
  return cards;
}

// The page is shorter than limit near the end of the list and empty when offset lies beyond it.
// The values are bound as limit, then offset, the reverse of the parameter order, because the SQL
// names them that way.
std::vector<DatabaseManager::PlayedCleared> DatabaseManager::selectPlayedAndClearedFromIndex(int kind,
                                                                                             int offset,
                                                                                             int limit) {
  if (!isEnabled(kind)) return {};
  std::vector<PlayedCleared> page;
  DatabaseConnection db(writablePath(kind));
  const bool ok = db.run(
      "SELECT idx,game_id,cleared,played FROM winning_data WHERE game_id=? and type=0 order by idx limit ? "
      "offset ?",
      {static_cast<long long>(kind), static_cast<long long>(limit), static_cast<long long>(offset)},
      [&](const Row& row) { page.emplace_back(row.getInt(3) == 1, clearedColumn(row, 2)); });
  // A cut-off page would look like the end of the list, so it is dropped whole.
  if (!ok) return {};
  return page;
}

// Reading a page of one lets the empty page stand for disabled, failed and out of range alike; all
// three answer (false, false).
std::pair<bool, bool> DatabaseManager::selectPlayedAndClearedFromIndex(int kind, int n) {
  const std::vector<PlayedCleared> page = selectPlayedAndClearedFromIndex(kind, n, 1);
  return page.empty() ? PlayedCleared{false, false} : page.front();
}

std::pair<bool, bool> DatabaseManager::selectPlayedAndClearedFromId(int kind, int idx) {
  if (!isEnabled(kind)) return {false, false};
  PlayedCleared result{false, false};
  DatabaseConnection db(writablePath(kind));
  db.run("SELECT idx,game_id,cleared,played FROM winning_data WHERE game_id=? and idx = ?",
         {static_cast<long long>(kind), static_cast<long long>(idx)}, [&](const Row& row) {
           result = {row.getInt(3) == 1, clearedColumn(row, 2)};
         });
  return result;
}

// An entry with false is a deal that was played but not cleared. The pairs have the form that
// updatePlayedAndClearedFromIdList accepts, but they carry no clear dates.
std::vector<DatabaseManager::IdCleared> DatabaseManager::selectPlayedDealClearedAll(int kind) {
  if (!isEnabled(kind)) return {};
  std::vector<IdCleared> list;
  DatabaseConnection db(writablePath(kind));
  const bool ok =
      db.run("SELECT idx,cleared FROM winning_data WHERE game_id=? and type=0 and played=1 order by idx",
             {static_cast<long long>(kind)},
             [&](const Row& row) { list.emplace_back(row.getInt(0), clearedColumn(row, 1)); });
  if (!ok) return {};
  return list;
}

// The text is returned as stored, without the isCleared test, so a non-empty answer alone is not
// the same check as the cleared flag of the other reads.
std::string DatabaseManager::selectClearedDate(int kind, int idx) {
  if (!isEnabled(kind)) return {};
  std::string date;
  DatabaseConnection db(writablePath(kind));
  db.run("SELECT cleared FROM winning_data WHERE game_id=? and idx = ?",
         {static_cast<long long>(kind), static_cast<long long>(idx)},
         [&](const Row& row) { date = row.getText(0).value_or(""); });
  return date;
}

// The kind decides only whether the database may be used and which file is opened. A row whose
// cards_id is NULL answers 0, which is distinct from -1 for no row.
int DatabaseManager::getServerDealId(int kind, int idx) {
  if (!isEnabled(kind)) return -1;
  int serverId = -1;
  DatabaseConnection db(writablePath(kind));
  db.run("SELECT cards_id FROM winning_data WHERE idx = ?", {static_cast<long long>(idx)},
         [&](const Row& row) { serverId = serverIdOf(row.getInt(0)); });
  return serverId;
}

std::pair<int, int> DatabaseManager::getServerDealIdFromIndex(int kind, int n) {
  // The pair (0, 0) is kept for a disabled database, so a caller can tell it from a position past
  // the end, which gives (-1, -1).
  if (!isEnabled(kind)) return {0, 0};
  // Positions count the listed deals only, as everywhere else.
  std::pair<int, int> result{-1, -1};
  DatabaseConnection db(writablePath(kind));
  db.run("SELECT idx,cards_id FROM winning_data WHERE game_id=? and type=0 order by idx limit 1 offset ?",
         {static_cast<long long>(kind), static_cast<long long>(n)}, [&](const Row& row) {
           result = {row.getInt(0), serverIdOf(row.getInt(1))};
         });
  return result;
}

// The result is 0 both when no row exists and when the stored time is NULL. In the first case
// *moves keeps the caller's value, so it should be initialised beforehand.
int DatabaseManager::selectHighscore(int kind, int idx, int* moves) {
  if (!isEnabled(kind)) return 0;
  int highscore = 0;
  DatabaseConnection db(writablePath(kind));
  db.run("SELECT highscore,moves FROM winning_data WHERE game_id=? and idx = ?",
         {static_cast<long long>(kind), static_cast<long long>(idx)}, [&](const Row& row) {
           highscore = row.getInt(0);
           if (moves != nullptr) *moves = row.getInt(1);
         });
  return highscore;
}
