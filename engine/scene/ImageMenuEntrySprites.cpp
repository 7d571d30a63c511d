// Image menu entries made from, or re-dressed with, sprites.
#include "engine/scene/ImageMenuEntry.h"

#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// A sprite for an image name, or null for "" (and, with a log line from Sprite, a missing one).
Sprite* spriteFor(const std::string& name) {
  return name.empty() ? nullptr : Sprite::create(name);
}

}  // namespace

ImageMenuEntry* ImageMenuEntry::createWithImages(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled, Handler handler) {
  Sprite* normalImage = spriteFor(normal);
  if (!normalImage) return nullptr;
  return create(normalImage, spriteFor(selected), spriteFor(disabled), std::move(handler));
}

void ImageMenuEntry::setNormalSpriteFrame(SpriteFrame* frame) {
  if (Sprite* sprite = Sprite::createWithSpriteFrame(frame)) setNormalImage(sprite);
}

void ImageMenuEntry::setSelectedSpriteFrame(SpriteFrame* frame) {
  if (Sprite* sprite = Sprite::createWithSpriteFrame(frame)) setSelectedImage(sprite);
}

void ImageMenuEntry::setDisabledSpriteFrame(SpriteFrame* frame) {
  if (Sprite* sprite = Sprite::createWithSpriteFrame(frame)) setDisabledImage(sprite);
}

}  // namespace engine
