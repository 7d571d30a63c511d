// The set-up the audio tests share: the manual clock, and the file lookup pointed at a temporary
// folder whose "Published" holds the sounds a test writes.
#pragma once

#include "engine/core/Clock.h"
#include "engine/resources/Files.h"
#include "support/TempFolder.h"

namespace engine::testsupport {

inline void useAudioAssetsIn(const TempFolder& folder) {
  engine::Clock::useManual(1700000000.0);
  auto& files = engine::Files::instance();
  files.setAssetRoot(folder.path());
  files.setSearchPaths({"Published"});
  files.setResolutionOrder({});
}

}  // namespace engine::testsupport
