// Puts the file lookup back as it was: a test that points the lookup at folders of its own holds
// one for as long as it does.
#pragma once

#include <string>
#include <vector>

#include "engine/resources/Files.h"

namespace engine::testsupport {

/// Saves the file lookup's roots (asset root, search paths, resolution folders, writable folder)
/// when made, and restores them all when it goes, however the test ends.
class FileRootsGuard {
 public:
  FileRootsGuard()
      : mRoot(files().assetRoot()),
        mSearchPaths(files().getSearchPaths()),
        mResolutionOrder(files().getResolutionOrder()),
        mWritablePath(files().writablePath()) {}
  ~FileRootsGuard() {
    files().setAssetRoot(mRoot);
    files().setSearchPaths(mSearchPaths);
    files().setResolutionOrder(mResolutionOrder);
    files().setWritablePath(mWritablePath);
  }
  FileRootsGuard(const FileRootsGuard&) = delete;
  FileRootsGuard& operator=(const FileRootsGuard&) = delete;

 private:
  static Files& files() { return Files::instance(); }

  std::string mRoot;
  std::vector<std::string> mSearchPaths;
  std::vector<std::string> mResolutionOrder;
  std::string mWritablePath;
};

}  // namespace engine::testsupport
