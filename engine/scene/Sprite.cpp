// Sprites: textures from image files or named frames of sprite sheets.
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cctype>

#include "engine/log/Log.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureStore.h"

namespace engine {
namespace {

// Turns names, frames and textures into sprites that show a rectangle of a texture. The inits
// taking a name look the resource up in TextureStore or FrameAtlas, then go through
// initWithTexture or initWithSpriteFrame, which run init() before setting what is shown.
// setSpriteFrame and setTexture change texture, frame, frame name, rectangle, rotation flag and
// content size together, so a new field that depends on the image has to be updated in both.
constexpr const char* kTag = "sprite";

bool endsWithPng(const std::string& name) {
  // Without this check size() - 4 would wrap around for short names, as the type is unsigned.
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  // Lower-casing lets "CARD.PNG" match too. The lambda takes unsigned char because tolower is
  // undefined for negative values other than EOF.
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return tail == ".png";
}

bool isAbsolute(const std::string& name) {
  return !name.empty() && name[0] == '/';
}

}  // namespace

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

Sprite* Sprite::create(const std::string& fileOrFrame) {
  return createAutoreleased<Sprite>(fileOrFrame);
}

Sprite* Sprite::create() {
  return createAutoreleased<Sprite>();
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  auto* sprite = new Sprite();
  if (!sprite->initWithSpriteFrameName(frameName)) {
    // Not autoreleased yet, so a failed sprite is deleted directly.
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  auto* sprite = new Sprite();
  if (!sprite->initWithSpriteFrame(frame)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  auto* sprite = new Sprite();
  if (!sprite->initWithTexture(texture)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

bool Sprite::init(const std::string& fileOrFrame) {
  bool fileLike = endsWithPng(fileOrFrame) || isAbsolute(fileOrFrame);
  // "card" skips this step and goes straight to the atlas, "card.png" tries the file first and
  // then the atlas, and "/tmp/card.png" tries the file only.
  if (fileLike && initWithFile(fileOrFrame)) return true;
  // Sheet frames are often named like files ("card_01.png"): try the atlas too.
  if (!isAbsolute(fileOrFrame) && initWithSpriteFrameName(fileOrFrame)) return true;
  logf(LogPriority::Warn, kTag, "no image file or sprite frame named '%s'", fileOrFrame.c_str());
  return false;
}

bool Sprite::initWithFile(const std::string& path) {
  Texture* texture = TextureStore::instance().add(path);
  return texture && initWithTexture(texture);
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
  SpriteFrame* frame = FrameAtlas::instance().frame(frameName);
  if (!frame || !initWithSpriteFrame(frame)) return false;
  // setSpriteFrame has just stored the frame's own name; the name asked for replaces it.
  mFrameName = frameName;
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame || !init()) return false;
  return setSpriteFrame(frame);
}

bool Sprite::initWithTexture(Texture* texture) {
  if (!texture || !init()) return false;
  setTexture(texture);
  return true;
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
  SpriteFrame* frame = FrameAtlas::instance().frame(frameName);
  if (!frame) {
    logf(LogPriority::Warn, kTag, "no sprite frame named '%s'; the sprite is unchanged", frameName.c_str());
    return false;
  }
  if (!setSpriteFrame(frame)) return false;
  mFrameName = frameName;
  return true;
}

bool Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return false;
  Ref<SpriteFrame> keep(frame);  // the old frame may be the only holder of the new one's texture
  mFrame = frame;
  mFrameName = frame->name();
  mTexture = frame->texture();
  mRotated = frame->rotated();
  mRect = frame->rectInPoints();
  // Uses the original size rather than the size of mRect, so the two can differ while a frame is
  // shown.
  setContentSize(frame->originalSizeInPoints());
  return true;
}

void Sprite::setTexture(Texture* texture) {
  // Clearing mFrame below may release the frame that holds this texture; keep holds it until
  // mTexture does.
  Ref<Texture> keep(texture);
  mFrame = nullptr;
  mFrameName.clear();
  mTexture = texture;
  mRotated = false;
  // A null texture gives an empty rectangle and so a content size of (0, 0).
  Size size = texture ? texture->sizeInPoints() : Size();
  setTextureRect(Rect(Vec2(0, 0), size));
}

std::string Sprite::getImagePath() const {
  return mTexture ? mTexture->key() : std::string();
}

void Sprite::setTextureRect(const Rect& rectInPoints) {
  mRect = rectInPoints;
  setContentSize(rectInPoints.size);
}

}  // namespace engine
