// MyHelpers: the texture cache checks and the purge of unused pictures that keeps the common sheet.
#include "MyHelpers.h"

#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"

bool MyHelpers::addTextureCache(const std::string& path) { return engine::TextureStore::instance().add(path) != nullptr; }

bool MyHelpers::isValidTextureImageFile(const std::string& path) {
  engine::TextureStore& store = engine::TextureStore::instance();
  // NOTE: the check never leaves an entry for the path, also when one existed before; sprites that
  // show the old texture keep it alive.
  store.remove(path);
  const bool usable = addTextureCache(path);
  if (usable) store.remove(path);
  return usable;
}

bool MyHelpers::isValidTextureAtlas(const std::string& name) {
  std::string image = name;
  const size_t at = image.find(".plist");
  if (at != std::string::npos) image.replace(at, 6, ".png");
  return isValidTextureImageFile(image);
}

void MyHelpers::removeUnusedSpriteFrame() {
  engine::TextureStore::instance().removeUnused();
  engine::FrameAtlas::instance().removeUnused();
  engine::FrameAtlas::instance().addSheet(kCommonSheet);
}
