// MyHelpers: the texture cache checks, the purge of unused pictures that keeps the common sheet, and
// saving a sprite as a picture file.
#include "MyHelpers.h"

#include "engine/core/GameThread.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Canvas.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kTag = "MyHelpers";

// A new sprite showing what `sprite` shows now (its frame, or its texture rectangle), at its scale,
// with its lower-left corner at the origin.
engine::Sprite* copyForDrawing(engine::Sprite* sprite) {
  engine::Sprite* copy = nullptr;
  if (engine::SpriteFrame* frame = sprite->getSpriteFrame()) {
    copy = engine::Sprite::createWithSpriteFrame(frame);
  } else if (engine::Texture* texture = sprite->getTexture()) {
    copy = engine::Sprite::createWithTexture(texture);
    if (copy != nullptr) copy->setTextureRect(sprite->getTextureRect());
  }
  if (copy == nullptr) return nullptr;
  copy->setAnchorPoint(engine::Vec2(0, 0));
  copy->setPosition(engine::Vec2(0, 0));
  copy->setScaleX(sprite->getScaleX());
  copy->setScaleY(sprite->getScaleY());
  return copy;
}

// The callback still runs (in a later frame, as after a save) so a flow waiting for the picture goes on.
void reportNotSaved(const std::string& fileName, MyHelpers::SavedFileCallback callback, const char* why) {
  engine::logf(engine::LogPriority::Error, kTag, "saveTextureFile: %s not saved: %s", fileName.c_str(), why);
  engine::GameThread::post([callback = std::move(callback)] {
    if (callback) callback("");
  });
}

}  // namespace

bool MyHelpers::addTextureCache(const std::string& path) {
  return engine::TextureStore::instance().add(path) != nullptr;
}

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

void MyHelpers::saveTextureFile(engine::Sprite* sprite, const std::string& fileName,
                                SavedFileCallback callback) {
  if (sprite == nullptr) return reportNotSaved(fileName, std::move(callback), "no sprite");
  const engine::Size box = sprite->getBoundingBox().size;
  engine::Sprite* copy = copyForDrawing(sprite);
  if (copy == nullptr) return reportNotSaved(fileName, std::move(callback), "the sprite shows no picture");
  engine::Canvas* canvas = engine::Canvas::create(static_cast<float>(static_cast<int>(box.width)),
                                                  static_cast<float>(static_cast<int>(box.height)));
  if (canvas == nullptr) return reportNotSaved(fileName, std::move(callback), "the sprite has no size");
  // NOTE: the running scene keeps the canvas until the file is written; without one the save keeps it.
  if (engine::Scene* scene = engine::Runtime::instance().runningScene()) scene->addChild(canvas);
  canvas->drawNode(copy);
  engine::Ref<engine::Canvas> keep(canvas);
  canvas->saveToFile(
      fileName, false, [keep, callback = std::move(callback)](bool ok, const std::string& fullPath) {
        keep->removeFromParentAndCleanup(true);
        if (!ok)
          engine::logf(engine::LogPriority::Error, kTag, "saveTextureFile: %s not written", fullPath.c_str());
        if (callback) callback(ok ? fullPath : std::string());
      });
}
