// Reading one request from a socket and writing one response to it.
#pragma once

#include "service/HttpTypes.h"

namespace service {

enum class ReadOutcome { Complete, Closed, Malformed, TooLarge, Unsupported };

struct ReadResult {
  ReadOutcome outcome = ReadOutcome::Closed;
  Request request;
};

/// Reads a request head and its Content-Length body (answering "100 Continue" when asked).
ReadResult readRequest(int fd, size_t maxHeadBytes, size_t maxBodyBytes);

/// Writes the status line, headers and body; false when the peer has gone.
bool writeResponse(int fd, const Response& response);

/// After the answer: reads and drops what the peer still sends (up to `limit` bytes or its close),
/// so that closing never resets the connection before the peer has read the answer.
void drainInput(int fd, size_t limit);

}  // namespace service
