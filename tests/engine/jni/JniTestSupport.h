// Helpers of the JNI tests: captured log lines.
#pragma once

#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace jni_test {

/// Every log line written while it lives.
class LogLines {
 public:
  LogLines() {
    mPrevious = engine::setLogSink([this](engine::LogPriority, const std::string& tag, const std::string& text) {
      mLines.push_back(tag + ": " + text);
    });
  }
  ~LogLines() { engine::setLogSink(mPrevious); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  const std::vector<std::string>& lines() const { return mLines; }
  bool contains(const std::string& part) const {
    for (const std::string& line : mLines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  engine::LogSink mPrevious;
  std::vector<std::string> mLines;
};

}  // namespace jni_test
