// The system log: one sink for every engine and game log line, capturable by tests.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogPriority { Debug, Info, Warn, Error };

/// Writes one line to the system log (stderr unless a sink is installed).
void log(LogPriority priority, const std::string& tag, const std::string& text);

/// printf-style convenience for engine code.
void logf(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

using LogSink = std::function<void(LogPriority, const std::string& tag, const std::string& text)>;

/// Replaces the sink; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

/// Name of a priority as the log shows it ("D", "I", "W", "E").
const char* logPriorityName(LogPriority priority);

}  // namespace engine
