// Access to the local SQLite database of stored deals (winning_data) and per-day clear counts
// (cleared_counts). The packaged file is copied once into the writable folder; every call opens the
// copy, runs its statement with bound parameters and closes it again.
#pragma once

#include <string>
#include <utility>
#include <vector>

/// One instance, made by the first getInstance() (which sets the copy up) and never destroyed.
/// Every operation answers its default when the database is disabled or the statement fails.
class DatabaseManager {
 public:
  using PlayedCleared = std::pair<bool, bool>;
  using IdCleared = std::pair<int, bool>;
  using DateCount = std::pair<std::string, int>;

  /// The server deal id of this stored deal is reported as 1 and its cards are served fixed.
  static constexpr int kSpecialServerDealId = 485653;
  static constexpr const char* kSpecialDealCards =
      "N1D3508190B03372A22293B062825073C182D1A132414020C27392B1115163D0A0D051B0423322C1236261C01383A333421173"
      "109";
  /// The date a restored deal clear is written with.
  static constexpr const char* kRestoredClearDate = "20130101";

  static DatabaseManager* getInstance();
  virtual ~DatabaseManager() = default;

  // ---- Set-up and state ----
  bool isEnabled() const;
  /// False for kinds of the second database (above 900), else isEnabled().
  bool isEnabled(int kind) const;
  static bool isDB2(int kind);
  /// copyDB(0); the result becomes the enabled flag.
  bool setup();
  /// Copies the packaged file to the writable folder when no copy exists (atomically); true when
  /// the copy then opens as a deal database. A copy that does not is first renamed
  /// "<copy>.corrupt" and copied again, once; when that copy fails too it is removed and the answer
  /// is false (the game then generates its deals).
  bool copyDB(int kind);
  /// Clears the flag, removes the copy and sets up again.
  bool resetDB();
  /// Not null and longer than one character.
  static bool isCleared(const char* cleared);
  /// Today's local date as "%04d%02d%02d".
  static std::string createClearedDateNow();
  /// The writable copy's path for a kind ("<writable>solitaire2.db", "_2" before ".db" above 900).
  static std::string writablePath(int kind);
  /// The packaged file's name for a kind ("solitaire.db", "solitaire_2.db" above 900).
  static std::string packagedName(int kind);

  // ---- Listed deals ----
  int countWinningDeals(int kind, bool uncleared, bool cleared);
  int countClearedWinningDeals(int kind);
  /// The deal's position among the listed deals of the kind; -1 when disabled.
  int indexFromDealId(int kind, int idx);
  /// The cards of the n-th listed deal (the fixed cards for the special deal); sets *idx, *played,
  /// *cleared. Not found: empty, *played and *cleared false, *idx untouched.
  std::string selectWinningDeals(int kind, int n, bool uncleared, int* idx, bool* played, bool* cleared);
  /// The stored cards of the row of that idx and kind (no substitution); empty when none.
  std::string selectWinningDealsFromId(int kind, int idx);
  /// (played, cleared) of a page of listed deals in idx order.
  std::vector<PlayedCleared> selectPlayedAndClearedFromIndex(int kind, int offset, int limit);
  std::pair<bool, bool> selectPlayedAndClearedFromIndex(int kind, int n);
  std::pair<bool, bool> selectPlayedAndClearedFromId(int kind, int idx);
  /// (idx, cleared) of every played listed deal, in idx order.
  std::vector<IdCleared> selectPlayedDealClearedAll(int kind);
  /// The stored clear date; empty for NULL or no row.
  std::string selectClearedDate(int kind, int idx);
  /// cards_id of the row (the idx alone picks it); 1 for the special deal; -1 when none.
  int getServerDealId(int kind, int idx);
  /// (idx, server id) of the n-th listed deal of the kind; (0, 0) when disabled, (-1, -1) when none.
  std::pair<int, int> getServerDealIdFromIndex(int kind, int n);
  /// The best time in hundredths; *moves set when not null and a row is found.
  int selectHighscore(int kind, int idx, int* moves);

  // ---- Writes ----
  bool updatePlayedAndClearedFromId(int kind, int idx, bool played, bool cleared);
  /// Played with each flag and the restore date; stops at the first failing row.
  bool updatePlayedAndClearedFromIdList(int kind, const std::vector<IdCleared>& list);
  void updateHighscore(int kind, int idx, int highscore, int moves);
  /// Adds one clear to the day (a new day starts at 1); answers the new count, 0 when disabled.
  int addClearedWithDate(const std::string& date);
  /// Writes the days of a restore. A day already present keeps the larger count, so a restore may be
  /// repeated; stops at the first failing day.
  bool insertClearedWithDates(const std::vector<DateCount>& list);
  /// A restore's clear records: each kind's (deal id, cleared) list and the (date, count) days.
  struct ClearRecords {
    std::vector<std::pair<int, std::vector<IdCleared>>> kinds;
    std::vector<DateCount> days;
  };
  /// Writes a restore's clear records in one transaction, as updatePlayedAndClearedFromIdList and
  /// insertClearedWithDates do; on any failure nothing of them stays written. Repeating it with the
  /// same records changes nothing more.
  bool restoreClearRecords(const ClearRecords& records);
  /// Whether the day had a row; when not, a row with count 0 is made.
  bool isExistClearedAndMake0(const std::string& date);

  // ---- Day counts ----
  bool isExistClearedWithDates(const std::string& from, const std::string& to);
  std::vector<DateCount> getClearedWithDates(const std::string& from, const std::string& to);
  int countClearedWithDate(const std::string& date);

 private:
  DatabaseManager() = default;
};
