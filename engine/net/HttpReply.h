// The outcome of one HTTP request as the game thread receives it.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// A plain value: status 0 means the exchange did not complete (refused, network failure, time-out).
struct HttpReply {
  /// HTTP status code, or 0 when no complete reply arrived.
  int status = 0;
  /// Header lines of the final response, verbatim ("Name: value"), in arrival order.
  std::vector<std::string> headers;
  /// Body bytes as received (no character conversion). Empty for a download that was written.
  std::string body;
  /// Why the exchange failed; empty when a complete reply arrived.
  std::string error;
  /// Downloads only: the target file was replaced with the whole body of a 200 reply.
  bool fileWritten = false;

  /// Value of the first header of that name (case-insensitive); empty when missing.
  std::string header(const std::string& name) const;
  /// Status 200 with a complete reply (downloads check fileWritten as well).
  bool ok() const { return status == 200 && error.empty(); }
};

}  // namespace engine
