// The app's own packaged assets, for the tests that load its layouts, pictures and texts as shipped.
#pragma once

#include <filesystem>
#include <string>

#include "engine/resources/Files.h"

namespace engine::testsupport {

/// Looks files up in the packaged assets ("Published", pictures from "resources") and writes into
/// `writable`, which is made when missing.
inline void usePackagedAssets(const std::string& writable) {
  Files& files = Files::instance();
  files.setAssetRoot(SOLITAIRE_ASSETS_DIR);
  files.setSearchPaths({"Published"});
  files.setResolutionOrder({"resources"});
  std::filesystem::create_directories(writable);
  files.setWritablePath(writable);
}

}  // namespace engine::testsupport
