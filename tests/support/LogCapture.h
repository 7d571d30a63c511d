// Captures engine log lines while alive, so tests can check what was reported (from any thread).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine::testsupport {

struct LogLine {
  LogPriority priority;
  std::string tag;
  std::string text;
};

class LogCapture {
 public:
  LogCapture() {
    mPrevious = setLogSink([this](LogPriority priority, const std::string& tag, const std::string& text) {
      std::lock_guard<std::mutex> lock(mMutex);
      mLines.push_back({priority, tag, text});
    });
  }
  ~LogCapture() { setLogSink(mPrevious); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
  }

  void clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.clear();
  }

  /// Texts of the lines logged at exactly `priority`, in order.
  std::vector<std::string> textsAt(LogPriority priority) const {
    std::vector<std::string> texts;
    for (const LogLine& line : lines()) {
      if (line.priority == priority) texts.push_back(line.text);
    }
    return texts;
  }

  /// Whether some line's "tag: text" contains `fragment`.
  bool has(const std::string& fragment) const { return text().find(fragment) != std::string::npos; }
  bool contains(const std::string& fragment) const { return has(fragment); }

  /// Whether some line at `atLeast` or above contains `fragment` in its text.
  bool has(LogPriority atLeast, const std::string& fragment) const {
    for (const LogLine& line : lines()) {
      if (line.priority >= atLeast && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  /// Every line as "tag: text", one per line, for "contains" and "never contains" checks.
  std::string text() const {
    std::string all;
    for (const LogLine& line : lines()) all += line.tag + ": " + line.text + "\n";
    return all;
  }

 private:
  mutable std::mutex mMutex;
  std::vector<LogLine> mLines;
  LogSink mPrevious;
};

}  // namespace engine::testsupport
