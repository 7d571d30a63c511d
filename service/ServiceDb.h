// The local service's SQLite file: opened (created when missing) at start, shared by every handler.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace service {

/// A bound parameter or a result column: null, integer, real or text.
using SqlValue = std::variant<std::nullptr_t, long long, double, std::string>;
using SqlRow = std::vector<SqlValue>;

class ServiceDb {
 public:
  ServiceDb() = default;
  ~ServiceDb();
  ServiceDb(const ServiceDb&) = delete;
  ServiceDb& operator=(const ServiceDb&) = delete;

  /// Opens or creates the file and its bookkeeping table; false (with a log line) on failure.
  bool open(const std::string& path);
  void close();
  bool isOpen() const;
  const std::string& path() const { return mPath; }

  /// Runs several statements without parameters (schema set-up); false on the first failure.
  bool execScript(const std::string& sql);
  /// Runs one statement with values bound to its "?" parameters; rows, when given, receive the result.
  bool run(const std::string& sql, const std::vector<SqlValue>& params = {},
           std::vector<SqlRow>* rows = nullptr);
  /// Runs `body` (which calls run()) as one transaction that no other thread's statements interleave:
  /// committed when it answers true, rolled back otherwise. Answers whether it was committed.
  bool transaction(const std::function<bool()>& body);

 private:
  // Recursive, so that a transaction holds it while its statements take it again.
  mutable std::recursive_mutex mMutex;
  sqlite3* mDb = nullptr;
  std::string mPath;
};

}  // namespace service
