// Scene-layout files: the reader parses any text into a checked description or refuses it with a
// line that names the file; a description it accepts builds into nodes (owner-less, no pictures
// found) that all go away with the release pool.
#include "FuzzSupport.h"
#include "engine/base/Object.h"
#include "engine/layout/LayoutBuilder.h"
#include "engine/layout/LayoutParser.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"

namespace {

constexpr const char* kFileName = "Fuzz.ccbi";

void setUpOnce() {
  fuzz::silenceLog();
  // Sheets and pictures a layout names are looked for in an empty folder.
  engine::Files& files = engine::Files::instance();
  files.setAssetRoot(fuzz::scratchFolder());
  files.setSearchPaths({"Published"});
  files.setResolutionOrder({});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (setUpOnce(), true);
  (void)ready;
  std::string error;
  const auto layout = engine::LayoutParser::parse(fuzz::text(data, size), kFileName, &error);
  if (!layout) {
    fuzz::require(error.rfind(std::string(kFileName) + ": ", 0) == 0, "a refusal names the file first");
    return 0;
  }
  const long before = engine::Object::liveCount();
  (void)engine::LayoutBuilder::build(*layout, kFileName, nullptr);
  engine::ReleasePool::instance().drain();
  engine::FrameAtlas::instance().removeAll();
  engine::TextureStore::instance().removeAll();
  fuzz::require(engine::Object::liveCount() == before, "a built layout leaves objects behind");
  return 0;
}
