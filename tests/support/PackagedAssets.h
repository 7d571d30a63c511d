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

/// Copies the packaged pictures ("Published/resources") into `published` and looks them up there,
/// as the app does: the generated sheets hold the screens' art.
inline void usePackagedPictures(const std::string& published) {
  namespace fs = std::filesystem;
  const fs::path packaged = fs::path(SOLITAIRE_ASSETS_DIR) / "Published" / "resources";
  const fs::path copy = fs::path(published) / "resources";
  fs::create_directories(copy);
  for (const auto& entry : fs::directory_iterator(packaged))
    fs::copy_file(entry.path(), copy / entry.path().filename(), fs::copy_options::overwrite_existing);
  Files::instance().setResolutionOrder({"resources"});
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
