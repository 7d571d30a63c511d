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
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace foundation_test {

/// A fresh folder under the system's temporary folder, removed with everything in it at the end.
using TempDir = engine::testsupport::TempFolder;
/// Every log line written while it lives.
using LogCapture = engine::testsupport::LogCapture;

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
