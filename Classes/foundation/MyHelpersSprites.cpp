// MyHelpers: sprites by picture name, tiled backgrounds, colours and the screen-shape answers.
#include "MyHelpers.h"

#include "engine/log/Log.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Window.h"

namespace {

constexpr const char* kTag = "MyHelpers";
// Height / width below this is the short (3.5-inch) design screen.
constexpr float kShortScreenRatio = 1.775f;

bool isImageFileName(const std::string& name) {
  constexpr std::string_view kPng = ".png";
  return name.size() >= kPng.size() && name.compare(name.size() - kPng.size(), kPng.size(), kPng) == 0;
}

}  // namespace

engine::Sprite* MyHelpers::createSprite(const std::string& name) {
  if (isImageFileName(name)) return engine::Sprite::create(name);
  // NOTE: engine::Sprite::create also treats absolute paths as files; a picture name that does
  // not end in ".png" is always a frame here.
  return engine::Sprite::createWithSpriteFrameName(name);
}

void MyHelpers::replaceTexture(const std::string& name, engine::Sprite* sprite) {
  if (sprite == nullptr) return;
  if (!isImageFileName(name)) {
    sprite->setSpriteFrame(name);  // unchanged when the frame is missing
    return;
  }
  engine::Texture* texture = engine::TextureStore::instance().add(name);
  if (texture == nullptr) {
    engine::logf(engine::LogPriority::Warn, kTag, "replaceTexture: no image %s; the sprite is unchanged",
                 name.c_str());
    return;
  }
  sprite->setTexture(texture);
}

void MyHelpers::addTiledBackground(engine::Node* node, const std::string& name) {
  if (node == nullptr) return;
  const engine::Size area = node->getBoundingBox().size;
  float x = 0;
  float y = 0;
  float tileWidth = 0;
  float tileHeight = 0;
  while (y < area.height) {
    engine::Sprite* tile = createSprite(name);
    if (tile == nullptr) {
      engine::logf(engine::LogPriority::Warn, kTag, "addTiledBackground: no picture %s", name.c_str());
      return;
    }
    if (tileWidth == 0 && tileHeight == 0) {
      tileWidth = tile->getBoundingBox().size.width;
      tileHeight = tile->getBoundingBox().size.height;
      // Tiles overlap by one point, so a picture of 1 point or less would never cover the area.
      if (tileWidth <= 1 || tileHeight <= 1) {
        engine::logf(engine::LogPriority::Warn, kTag, "addTiledBackground: picture %s is too small to tile",
                     name.c_str());
        return;
      }
    }
    tile->setAnchorPoint(engine::Vec2(0, 0));
    tile->setPosition(x, y);
    node->addChild(tile);
    x += tileWidth - 1;
    if (x >= area.width) {
      x = 0;
      y += tileHeight - 1;
    }
  }
}

engine::Color4B MyHelpers::color2Color4B(unsigned int colour) {
  return engine::Color4B(static_cast<uint8_t>((colour >> 16) & 0xFF),
                         static_cast<uint8_t>((colour >> 8) & 0xFF), static_cast<uint8_t>(colour & 0xFF),
                         static_cast<uint8_t>((colour >> 24) & 0xFF));
}

engine::Color3B MyHelpers::color2Color3B(unsigned int colour) {
  return color2Color4B(colour).rgb();
}

bool MyHelpers::isUnder4InchDevice() {
  const engine::Size window = engine::windowSize();
  if (window.width <= 0) return false;
  return window.height / window.width < kShortScreenRatio;
}
