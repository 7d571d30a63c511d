// The engine set up as the phone app starts it, for the screen benchmarks: the packaged assets and
// deal database, a fresh writable folder, the 640 x 1136 frame over the 320 x 568 design, the
// common sheet loaded, the manual clock.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Classes/foundation/MyHelpers.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"

namespace bench_support {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 1136;

inline void setUpPhoneFrame(const char* name) {
  engine::Clock::useManual(1.7e9);
  std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
  const char* writable = mkdtemp(pattern.data());
  engine::Files& files = engine::Files::instance();
  files.setAssetRoot(SOLITAIRE_ASSETS_DIR);
  // The packaged deal database, so that tables are dealt from it as in the app.
  files.setSearchPaths({"Published", std::filesystem::path(PACKAGED_DEAL_DB).parent_path().string()});
  files.setResolutionOrder({"resources-hd"});
  files.setWritablePath(std::string(writable != nullptr ? writable : "/tmp") + "/");
  engine::Runtime& rt = engine::Runtime::instance();
  rt.reset();
  rt.setView(engine::View::create(engine::View::kDefaultTitle, engine::Size(kFrameWidth, kFrameHeight)));
  rt.view()->setDesignResolutionSize(320, 568, engine::ResolutionPolicy::ShowAll);
  rt.setContentScale(2);
  // Loaded at every launch: the card backs, the empty places and the digits.
  engine::FrameAtlas::instance().addSheet(MyHelpers::kCommonSheet);
}

}  // namespace bench_support
