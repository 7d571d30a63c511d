// Whole-file reads and atomic replacement through a temporary file in the target's folder.
#include "engine/storage/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/log/Log.h"

namespace engine::storage {
namespace {

// Reads whole files and replaces them so that the target path leads to the old content or the new,
// not to a half-written mix. A replacement is written to a temporary file in the same folder,
// checked, flushed and closed before it is renamed over the target. Creating and recognising
// temporary names rest on the same constants, so the cleanup of stale files follows any change to
// them. Failures are reported through errno, which is saved before cleanup calls that could
// overwrite it.
constexpr const char* kTag = "storage";

std::string describeErrno(const char* step, int error) {
  return std::string(step) + ": " + std::strerror(error);
}

bool fail(std::string* error, const char* step, int errnoValue) {
  if (error) *error = describeErrno(step, errnoValue);
  return false;
}

// Writes every byte, retrying short writes; false on the first failure (errno set).
bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal arrived before any byte was written; done is unchanged, so the same range is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so one is supplied; the caller would otherwise report a
      // leftover value.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

constexpr char kTemporaryMark[] = ".tmp-";
// sizeof counts the closing NUL: 6 - 1 = 5 characters.
constexpr size_t kTemporaryMarkLength = sizeof(kTemporaryMark) - 1;
constexpr size_t kRandomLength = 6;  // mkstemp's "XXXXXX"

bool isAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

int createTemporaryBeside(const std::string& path, std::string& temporaryPath) {
  std::string pattern = path + kTemporaryMark + std::string(kRandomLength, 'X');
  // mkostemp replaces the X's in place, so pattern holds the real name afterwards. The flag is set
  // as the file is opened, leaving no gap in which a child process could inherit the descriptor.
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) temporaryPath = std::move(pattern);
  return fd;
}

bool isTemporaryFileName(const std::string& name) {
  const size_t suffix = kTemporaryMarkLength + kRandomLength;
  // The suffix is 5 + 6 = 11 characters: "a.tmp-Ab12Cd" has 12 and goes on, while ".tmp-Ab12Cd"
  // has 11 and is refused.
  if (name.size() <= suffix) return false;  // the target's own name may not be empty
  const size_t mark = name.size() - suffix;
  if (name.compare(mark, kTemporaryMarkLength, kTemporaryMark) != 0) return false;
  for (size_t i = mark + kTemporaryMarkLength; i < name.size(); ++i) {
    if (!isAsciiAlnum(name[i])) return false;
  }
  return true;
}

int removeStaleTemporaryFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    logf(LogPriority::Warn, kTag, "cannot look for stale temporary files in %s: %s", folder.c_str(),
         std::strerror(errno));
    return 0;
  }
  const int dirFd = ::dirfd(dir);
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!isTemporaryFileName(name)) continue;
    struct stat info {};
    // A symbolic link is judged as itself, not by its target, and so fails the regular-file test.
    if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      stale.push_back(name);
  }
  // Removed after the listing, so the directory is not changed while it is read.
  int removed = 0;
  for (const std::string& name : stale) {
    if (::unlinkat(dirFd, name.c_str(), 0) == 0) ++removed;
  }
  ::closedir(dir);
  if (removed > 0)
    logf(LogPriority::Info, kTag, "removed %d stale temporary file(s) from %s", removed, folder.c_str());
  return removed;
}

std::optional<std::string> readFileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    // For a directory fstat succeeded and left no error, so EISDIR is supplied. If fstat failed,
    // the zeroed info is not a directory and errno is kept.
    const int saved = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    errno = saved;
    return std::nullopt;
  }
  std::string bytes;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return std::nullopt;
    }
    // Only a read of 0 bytes means the end; a short read just leads to another round.
    if (n == 0) break;
    bytes.append(buffer.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

bool replaceFileAtomically(const std::string& path, const std::string& bytes, std::string* error,
                           FileAccess access) {
  std::string temp;
  const int fd = createTemporaryBeside(path, temp);
  if (fd < 0) return fail(error, "create temporary file", errno);
  const auto abandon = [&](const char* step) {
    const int saved = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(error, step, saved);
  };
  // NOTE: mkstemp's 0600 is kept unless the file is to be shared: preferences and saved games are the
  // user's alone.
  if (access == FileAccess::Shared) {
    // The mask can only be read by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // fchmod ignores the umask, so it is applied by hand: a mask of 022 gives 0644.
    if (::fchmod(fd, 0666 & ~mask) != 0) return abandon("set permissions");
  }
  if (!writeAll(fd, bytes)) return abandon("write");
  struct stat info {};
  if (::fstat(fd, &info) != 0) return abandon("check size");
  if (static_cast<size_t>(info.st_size) != bytes.size()) {
    errno = EIO;
    return abandon("check size");
  }
  // Must precede the rename, or a crash could leave the target's name on data that never reached
  // the disk.
  if (::fsync(fd) != 0) return abandon("flush to disk");
  // From here on abandon no longer fits, since it would close the descriptor a second time.
  if (::close(fd) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    return fail(error, "close", saved);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    return fail(error, "rename over the target", saved);
  }
  return true;
}

}  // namespace engine::storage
