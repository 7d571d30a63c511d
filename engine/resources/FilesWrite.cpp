// File changes: remove, rename and atomic whole-file replacement.
#include "engine/resources/Files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

// Changes files at exactly the path given, without any search. Nothing here touches the members of
// Files, so no lock is taken. Replacing contents is left to storage::replaceFileAtomically(), and
// its error text ends up in the log.
constexpr const char* kTag = "Files";

}  // namespace

bool Files::remove(const std::string& path) {
  if (path.empty()) return false;
  if (::unlink(path.c_str()) == 0) return true;
  // ENOENT only means there was nothing to delete, so that case returns false without a warning.
  if (errno != ENOENT)
    logf(LogPriority::Warn, kTag, "cannot remove %s: %s", path.c_str(), std::strerror(errno));
  return false;
}

bool Files::rename(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  // The leading :: selects the C function; without it the call would find this method and recurse.
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  logf(LogPriority::Warn, kTag, "cannot rename %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
  return false;
}

bool Files::writeAll(const std::string& path, const std::string& bytes) {
  // A path ending in "/" names a folder, so it is refused before any temporary file is made.
  if (path.empty() || path.back() == '/') {
    logf(LogPriority::Error, kTag, "cannot write a file without a name: \"%s\"", path.c_str());
    return false;
  }
  std::string error;
  if (!storage::replaceFileAtomically(path, bytes, &error, storage::FileAccess::Shared)) {
    logf(LogPriority::Error, kTag, "cannot write %s (%s)", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
