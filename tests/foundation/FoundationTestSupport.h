// Small helpers of the foundation tests: temporary folders, captured log lines, fixed time zones.
#pragma once

#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace foundation_test {

/// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "foundation-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (made != nullptr) mPath = made;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return mPath; }
  std::string file(const std::string& name) const { return mPath + "/" + name; }

  /// Writes `bytes` to name (folders created), answering the full path.
  std::string write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path full = std::filesystem::path(mPath) / name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    return full.string();
  }

 private:
  std::string mPath;
};

/// Every log line written while it lives.
class LogCapture {
 public:
  struct Line {
    engine::LogPriority priority;
    std::string tag;
    std::string text;
  };

  LogCapture() {
    mPrevious = engine::setLogSink(
        [this](engine::LogPriority priority, const std::string& tag, const std::string& text) {
          mLines.push_back({priority, tag, text});
        });
  }
  ~LogCapture() { engine::setLogSink(mPrevious); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return mLines; }
  void clear() { mLines.clear(); }

  /// Whether any line (tag or text) contains `part`.
  bool contains(const std::string& part) const {
    for (const Line& line : mLines) {
      if (line.text.find(part) != std::string::npos || line.tag.find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  engine::LogSink mPrevious;
  std::vector<Line> mLines;
};

/// Time zones as POSIX TZ rules, so the tests need no zone database.
namespace zones {
inline constexpr const char* kUtc = "UTC0";
/// Asia/Tokyo: +09:00, no daylight saving.
inline constexpr const char* kTokyo = "JST-9";
/// Europe/Berlin: +01:00, summer time +02:00 from the last Sunday of March to the last of October.
inline constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
/// America/Sao_Paulo as in 2018: -03:00, summer time from 00:00 of the first Sunday of November
/// (so that midnight does not exist) to the third Sunday of February.
inline constexpr const char* kSaoPaulo = "BRT3BRST,M11.1.0/0,M2.3.0/0";
}  // namespace zones

/// Sets TZ for its lifetime and restores the previous value.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = ::getenv("TZ")) mPrevious = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (mPrevious) {
      ::setenv("TZ", mPrevious->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> mPrevious;
};

}  // namespace foundation_test
