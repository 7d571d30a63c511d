// One short-lived SQLite connection to the deal database copy, with statements run on bound values.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

/// Opens an existing file for reading and writing (never creates one) and closes it when it goes.
class DatabaseConnection {
 public:
  /// A value bound to a "?" parameter.
  using Param = std::variant<std::nullptr_t, long long, std::string>;

  /// One result row while it is read.
  class Row {
   public:
    explicit Row(sqlite3_stmt* statement) : mStatement(statement) {}
    int getInt(int column) const;
    bool isNull(int column) const;
    /// The column's text; nullopt for NULL.
    std::optional<std::string> getText(int column) const;

   private:
    sqlite3_stmt* mStatement;
  };
  using RowReader = std::function<void(const Row&)>;

  explicit DatabaseConnection(const std::string& path);
  ~DatabaseConnection();
  DatabaseConnection(const DatabaseConnection&) = delete;
  DatabaseConnection& operator=(const DatabaseConnection&) = delete;

  bool isOpen() const { return mDb != nullptr; }
  /// Runs one statement, handing every result row to the reader; false when it cannot be
  /// prepared, a value cannot be bound or a step fails.
  bool run(const char* sql, std::initializer_list<Param> params, const RowReader& reader = {});
  /// Rows changed by the last statement.
  int changes() const;
  /// Whether the file opens as SQLite and holds the deal tables with every column the game reads;
  /// logs nothing. SQLite itself refuses a
  /// file shorter than its header says, so a cut-off copy fails too.
  static bool isDealDatabase(const std::string& path);

 private:
  sqlite3* mDb = nullptr;
};
