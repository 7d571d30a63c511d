// The system log: stderr by default, or a sink installed by the host or a test.
#include "engine/log/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Sends each log line to the installed sink, or to stderr when there is none. The sink and its
// mutex are function-local statics, built on first use, so logging also works while other globals
// are being initialised.
std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

LogSink& sinkSlot() {
  static LogSink sink;
  return sink;
}

}  // namespace

const char* logPriorityName(LogPriority priority) {
  switch (priority) {
    case LogPriority::Debug:
      return "D";
    case LogPriority::Info:
      return "I";
    case LogPriority::Warn:
      return "W";
    case LogPriority::Error:
      return "E";
  }
  return "?";
}

void log(LogPriority priority, const std::string& tag, const std::string& text) {
  LogSink sink;
  {
    // The sink is copied under the lock but called outside it, so a sink may itself log or replace
    // the sink without deadlock.
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink = sinkSlot();
  }
  if (sink) {
    sink(priority, tag, text);
    return;
  }
  std::fprintf(stderr, "%s/%s: %s\n", logPriorityName(priority), tag.c_str(), text.c_str());
}

void logf(LogPriority priority, const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass uses up its argument list, so the writing pass needs its own.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (n > 0) {
    // The measured length excludes the terminating null, hence one extra byte.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    text.assign(buf.data(), static_cast<size_t>(n));
  }
  va_end(args);
  log(priority, tag ? tag : "", text);
}

LogSink setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  LogSink old = std::move(sinkSlot());
  sinkSlot() = std::move(sink);
  return old;
}

}  // namespace engine
