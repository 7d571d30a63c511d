// Keeps the engine's file lookup as it was (asset root, search paths, resolution order, writable
// folder) and gives it back when the scope ends, so a test may point it at folders of its own.
#pragma once

#include <string>
#include <vector>

#include "engine/resources/Files.h"

namespace engine::testsupport {

class FilesScope {
 public:
  FilesScope()
      : mRoot(files().assetRoot()),
        mSearch(files().getSearchPaths()),
        mResolution(files().getResolutionOrder()),
        mWritable(files().writablePath()) {}
  ~FilesScope() {
    files().setAssetRoot(mRoot);
    files().setSearchPaths(mSearch);
    files().setResolutionOrder(mResolution);
    files().setWritablePath(mWritable);
  }
  FilesScope(const FilesScope&) = delete;
  FilesScope& operator=(const FilesScope&) = delete;

 private:
  static Files& files() { return Files::instance(); }
  std::string mRoot;
  std::vector<std::string> mSearch;
  std::vector<std::string> mResolution;
  std::string mWritable;
};

}  // namespace engine::testsupport
