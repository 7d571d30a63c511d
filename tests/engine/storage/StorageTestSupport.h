// Shared pieces of the storage tests: a file-size limit and a scope without root rights.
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
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace engine::testing_support {

using testsupport::LogCapture;
using testsupport::LogLine;
using testsupport::readBytes;
using testsupport::TempFolder;
using testsupport::writeBytes;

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
