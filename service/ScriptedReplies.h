// Replies set by a test for one path, answered before the path's own route until they are cleared.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace service {

struct ScriptedReply {
  int status = 200;
  std::string body;
  /// Seconds the answer waits before it is sent (a stop of the server ends the wait early).
  double delaySeconds = 0.0;
  std::string contentType = "application/json";
};

/// Shared between the test's thread, which scripts, and the connection threads, which answer.
class ScriptedReplies {
 public:
  /// Largest delay a script may ask for, as the "/test/delay" endpoint allows.
  static constexpr double kMaxDelaySeconds = 60.0;

  /// Sets (or replaces) the reply of a path; false, and nothing set, when a value is out of range.
  bool set(const std::string& path, const ScriptedReply& reply);
  /// Forgets one path's script; forgets every script when the path is empty.
  void clear(const std::string& path = {});
  std::optional<ScriptedReply> find(const std::string& path) const;

 private:
  mutable std::mutex mMutex;
  std::map<std::string, ScriptedReply> mReplies;
};

}  // namespace service
