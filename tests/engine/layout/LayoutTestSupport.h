// Shared set-up of the layout tests: a 320 x 480 window, the fixture layouts as assets, empty caches.
#pragma once

#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Window.h"

namespace engine {

inline void useLayoutFixtures() {
  setWindowSize(Size(320, 480));
  Files::instance().setAssetRoot(SOLITAIRE_SOURCE_DIR "/tests/fixtures/layout");
  Files::instance().setSearchPaths({});
  Files::instance().setResolutionOrder({});
  FrameAtlas::instance().removeAll();
  TextureStore::instance().removeAll();
}

}  // namespace engine
