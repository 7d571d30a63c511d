// Shared pieces of the storage tests: a temporary folder, captured log lines, a file-size limit.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine::testing_support {

/// A fresh folder under the test temp dir, removed with everything in it at the end of the scope.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = ::testing::TempDir() + "storage-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    mPath = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(mPath, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return mPath; }
  std::string file(const std::string& name) const { return mPath + "/" + name; }

  /// Names of everything in the folder, sorted.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mPath)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string mPath;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

struct LogLine {
  LogPriority priority;
  std::string tag;
  std::string text;
};

/// Collects log lines for the lifetime of the object.
class LogCapture {
 public:
  LogCapture() {
    mPrevious = setLogSink([this](LogPriority priority, const std::string& tag, const std::string& text) {
      mLines.push_back({priority, tag, text});
    });
  }
  ~LogCapture() { setLogSink(mPrevious); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return mLines; }
  /// Whether some line at `priority` or above contains `fragment`.
  bool has(LogPriority atLeast, const std::string& fragment) const {
    for (const LogLine& line : mLines) {
      if (line.priority >= atLeast && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

 private:
  LogSink mPrevious;
  std::vector<LogLine> mLines;
};

/// Caps the size of files this process may write, so that a write fails part-way even for root.
/// NOTE: SIGXFSZ is ignored meanwhile, so the failing write reports EFBIG instead of killing us.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    mPreviousHandler = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &mPrevious);
    rlimit limited = mPrevious;
    limited.rlim_cur = bytes;
    mActive = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &mPrevious);
    ::signal(SIGXFSZ, mPreviousHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool active() const { return mActive; }

 private:
  rlimit mPrevious{};
  sighandler_t mPreviousHandler = SIG_DFL;
  bool mActive = false;
};

/// While alive, a process running as root acts as the unprivileged "nobody" user for file access,
/// so that permission checks apply; does nothing for other users.
class UnprivilegedScope {
 public:
  UnprivilegedScope() {
    if (::geteuid() != 0) return;
    mDropped = ::seteuid(kNobody) == 0;
    if (!mDropped) ADD_FAILURE() << "seteuid(nobody) failed";
  }
  ~UnprivilegedScope() {
    if (mDropped && ::seteuid(0) != 0) ADD_FAILURE() << "seteuid(0) failed";
  }
  UnprivilegedScope(const UnprivilegedScope&) = delete;
  UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

 private:
  static constexpr uid_t kNobody = 65534;
  bool mDropped = false;
};

}  // namespace engine::testing_support
