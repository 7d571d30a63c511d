// The app's own packaged assets, for the tests that load its layouts, pictures and texts as shipped.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/foundation/Constant.h"
#include "TempFolder.h"
#include "engine/resources/Files.h"
#include "engine/storage/KeyValueStore.h"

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

/// A player's first start on the packaged assets: the example settings, the assets with a writable
/// folder in `folder`, and a fresh preference file there.
inline ::testing::AssertionResult startOnPackagedAssets(const TempFolder& folder) {
  if (!Constant::loadSettings(std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json"))
    return ::testing::AssertionFailure() << "the example settings do not load";
  usePackagedAssets(folder.file("writable/"));
  KeyValueStore& store = KeyValueStore::instance();
  store.clear();
  if (!store.open(folder.file("UserDefault.plist")))
    return ::testing::AssertionFailure() << "the preference file does not open";
  return ::testing::AssertionSuccess();
}

}  // namespace engine::testsupport
