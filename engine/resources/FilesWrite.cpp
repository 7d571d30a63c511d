// File changes: remove, rename and atomic whole-file replacement.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/resources/Files.h"

namespace engine {
namespace {

constexpr const char* kTag = "Files";

// Writes every byte, retrying short writes; false on the first error.
bool writeFully(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Fills a temporary file and closes it; false (with a log line naming the failed step) on any failure.
bool fillTemporary(int fd, const std::string& tmpPath, const std::string& bytes) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const char* failed = nullptr;
  struct stat info;
  if (::fchmod(fd, 0666 & ~mask) != 0) {
    failed = "set permissions of";
  } else if (!writeFully(fd, bytes)) {
    failed = "write";
  } else if (::fstat(fd, &info) != 0 || static_cast<size_t>(info.st_size) != bytes.size()) {
    failed = "check the size of";
  } else if (::fsync(fd) != 0) {
    failed = "flush";
  }
  const int stepErrno = errno;
  if (::close(fd) != 0 && !failed) failed = "close";
  if (!failed) return true;
  logf(LogPriority::Error, kTag, "cannot %s %s: %s", failed, tmpPath.c_str(),
       std::strerror(stepErrno ? stepErrno : errno));
  return false;
}

}  // namespace

bool Files::remove(const std::string& path) {
  if (path.empty()) return false;
  if (::unlink(path.c_str()) == 0) return true;
  if (errno != ENOENT)
    logf(LogPriority::Warn, kTag, "cannot remove %s: %s", path.c_str(), std::strerror(errno));
  return false;
}

bool Files::rename(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  logf(LogPriority::Warn, kTag, "cannot rename %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
  return false;
}

bool Files::writeAll(const std::string& path, const std::string& bytes) {
  if (path.empty() || path.back() == '/') {
    logf(LogPriority::Error, kTag, "cannot write a file without a name: \"%s\"", path.c_str());
    return false;
  }
  // NOTE: the temporary file sits beside the target so that the final rename never crosses file systems.
  std::string tmpPath = path + ".tmp.XXXXXX";
  const int fd = ::mkstemp(tmpPath.data());
  if (fd < 0) {
    logf(LogPriority::Error, kTag, "cannot create a temporary file for %s: %s", path.c_str(),
         std::strerror(errno));
    return false;
  }
  if (!fillTemporary(fd, tmpPath, bytes)) {
    ::unlink(tmpPath.c_str());
    return false;
  }
  if (::rename(tmpPath.c_str(), path.c_str()) != 0) {
    logf(LogPriority::Error, kTag, "cannot replace %s: %s", path.c_str(), std::strerror(errno));
    ::unlink(tmpPath.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
