// Captures engine log lines for the duration of a test.
#pragma once

#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

struct LogLine {
  LogPriority priority;
  std::string tag;
  std::string text;
};

class LogCapture {
 public:
  LogCapture() {
    mPrevious = setLogSink([this](LogPriority priority, const std::string& tag, const std::string& text) {
      lines.push_back({priority, tag, text});
    });
  }
  ~LogCapture() { setLogSink(mPrevious); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> textsAt(LogPriority priority) const {
    std::vector<std::string> texts;
    for (const LogLine& line : lines) {
      if (line.priority == priority) texts.push_back(line.text);
    }
    return texts;
  }

  std::vector<LogLine> lines;

 private:
  LogSink mPrevious;
};

}  // namespace engine
