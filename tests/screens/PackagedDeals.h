// The app's own deals for the play screens' tests: the packaged deal database and assets as shipped.
#pragma once

#include <filesystem>

#include "Classes/cardgame/DatabaseManager.h"
#include "engine/resources/Files.h"

namespace cardtest {

/// Looks files up in the packaged assets (with their pictures) and beside the packaged deal database,
/// and copies that database into the writable folder. False when the copy fails.
inline bool usePackagedDeals() {
  engine::Files& files = engine::Files::instance();
  files.setSearchPaths({"Published", std::filesystem::path(PACKAGED_DEAL_DB).parent_path().string()});
  files.setResolutionOrder({"resources"});
  return DatabaseManager::getInstance()->resetDB();
}

}  // namespace cardtest
