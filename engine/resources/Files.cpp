// Asset lookup through search paths and resolution folders, and whole-file reads.
#include "engine/resources/Files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Turns asset names into full paths by probing the file system, and reads whole files through that
// lookup. fullPath() takes the mutex and hands over to locate(), which walks the search paths and
// resolution folders and returns the first regular file it meets; readAll() and exists() go
// through fullPath() and so follow the same order. The mutex guards the root, both lists and the
// writable folder. It is not recursive, so code that holds it must not call another locking
// method.
constexpr const char* kTag = "Files";

bool isAbsolute(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

std::string join(const std::string& dir, const std::string& name) {
  // An empty folder adds no slash; otherwise an empty asset root would turn "a.png" into "/a.png",
  // an absolute path.
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// NOTE: keys of textures and sheets are full paths, so a relative root still answers absolute paths.
std::string absolute(const std::string& path) {
  if (path.empty() || isAbsolute(path)) return path;
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error);
  return error ? path : full.string();
}

bool isRegularFile(const std::string& path) {
  struct stat info;
  // stat() follows symbolic links, so a link to a regular file counts as one, while folders and
  // devices do not.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string withSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string defaultWritablePath() {
  // A variable that is set but empty counts as unset. Each result ends with "/", as
  // setWritablePath() also ensures.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return join(data, "solitaire/");
  if (const char* home = std::getenv("HOME"); home && *home) return join(home, ".local/share/solitaire/");
  return "/tmp/solitaire/";
}

void makeFolder(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error)
    logf(LogPriority::Error, kTag, "cannot create folder %s: %s", dir.c_str(), error.message().c_str());
}

}  // namespace

Files& Files::instance() {
  static Files files;
  return files;
}

Files::Files() : mWritablePath(defaultWritablePath()) {}

void Files::setAssetRoot(const std::string& dir) {
  std::lock_guard lock(mMutex);
  mRoot = dir;
}

std::string Files::assetRoot() const {
  std::lock_guard lock(mMutex);
  return mRoot;
}

void Files::setSearchPaths(std::vector<std::string> paths) {
  std::lock_guard lock(mMutex);
  mSearchPaths = std::move(paths);
}

std::vector<std::string> Files::getSearchPaths() const {
  std::lock_guard lock(mMutex);
  return mSearchPaths;
}

void Files::setResolutionOrder(std::vector<std::string> folders) {
  std::lock_guard lock(mMutex);
  mResolutionOrder = std::move(folders);
}

std::vector<std::string> Files::getResolutionOrder() const {
  std::lock_guard lock(mMutex);
  return mResolutionOrder;
}

std::string Files::fullPath(const std::string& name) const {
  std::lock_guard lock(mMutex);
  return locate(name);
}

// Expects the caller to hold mMutex, as fullPath() does.
std::string Files::locate(const std::string& name) const {
  if (name.empty()) return "";
  if (isAbsolute(name)) return isRegularFile(name) ? name : "";
  // One empty entry stands for the root itself, so the loop below needs no special case for an
  // empty list.
  const std::vector<std::string> searchPaths =
      mSearchPaths.empty() ? std::vector<std::string>{""} : mSearchPaths;
  for (const std::string& search : searchPaths) {
    const std::string base = isAbsolute(search) ? search : join(mRoot, search);
    for (const std::string& resolution : mResolutionOrder) {
      // With root "/data", search path "Published", resolution "hd" and name "a.png" this tries
      // "/data/Published/hd/a.png"; when no resolution folder has the file,
      // "/data/Published/a.png" follows.
      std::string candidate = join(join(base, resolution), name);
      if (isRegularFile(candidate)) return absolute(candidate);
    }
    std::string candidate = join(base, name);
    if (isRegularFile(candidate)) return absolute(candidate);
  }
  return "";
}

std::string Files::readAll(const std::string& name) const {
  const std::string path = fullPath(name);
  // An empty file also gives "", so a caller that must tell the two apart needs exists().
  if (path.empty()) return "";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in.good() && !in.eof()) {
    logf(LogPriority::Error, kTag, "cannot read %s", path.c_str());
    return "";
  }
  return std::move(bytes).str();
}

bool Files::exists(const std::string& name) const {
  return !fullPath(name).empty();
}

bool Files::isFile(const std::string& path) const {
  return !path.empty() && isRegularFile(path);
}

std::string Files::writablePath() const {
  std::string dir;
  {
    // The path is copied under the lock and the folder made after it is released, so slow disk
    // work does not hold up lookups.
    std::lock_guard lock(mMutex);
    dir = mWritablePath;
  }
  if (!std::filesystem::is_directory(dir)) makeFolder(dir);
  return dir;
}

void Files::setWritablePath(const std::string& dir) {
  // Made absolute now, so a later change of the current folder does not move it.
  const std::string folder = withSlash(absolute(dir));
  {
    std::lock_guard lock(mMutex);
    mWritablePath = folder;
  }
  makeFolder(folder);
}

}  // namespace engine
