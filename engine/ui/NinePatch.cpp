// Nine-slice sprites: picture lookup (frame or image file), cap insets and the preferred size.
#include "engine/ui/NinePatch.h"

#include <algorithm>
#include <cctype>

#include "engine/log/Log.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureStore.h"

namespace engine {

namespace {

constexpr const char* kTag = "NinePatch";

bool namesImageFile(const std::string& name) {
  if (!name.empty() && name[0] == '/') return true;
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return tail == ".png";
}

template <class Init>
NinePatch* made(Init init) {
  auto* patch = new NinePatch();
  if (!init(patch)) {
    delete patch;
    return nullptr;
  }
  patch->autorelease();
  return patch;
}

}  // namespace

NinePatch::NinePatch() = default;
NinePatch::~NinePatch() = default;

NinePatch* NinePatch::create(const std::string& fileOrFrame) {
  return createAutoreleased<NinePatch>(fileOrFrame);
}

NinePatch* NinePatch::create() {
  return createAutoreleased<NinePatch>();
}

NinePatch* NinePatch::createWithSpriteFrameName(const std::string& frameName) {
  SpriteFrame* frame = FrameAtlas::instance().frame(frameName);
  if (!frame) {
    log(LogPriority::Warn, kTag, "no frame " + frameName);
    return nullptr;
  }
  return createWithSpriteFrame(frame);
}

NinePatch* NinePatch::createWithSpriteFrame(SpriteFrame* frame) {
  return made([frame](NinePatch* p) { return p->initWithSpriteFrame(frame); });
}

NinePatch* NinePatch::createWithFile(const std::string& path) {
  Texture* texture = TextureStore::instance().add(path);
  if (!texture) {
    log(LogPriority::Warn, kTag, "no image " + path);
    return nullptr;
  }
  return createWithTexture(texture);
}

NinePatch* NinePatch::createWithTexture(Texture* texture) {
  return made([texture](NinePatch* p) { return p->initWithTexture(texture); });
}

bool NinePatch::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

bool NinePatch::init(const std::string& fileOrFrame) {
  if (namesImageFile(fileOrFrame)) {
    Texture* texture = TextureStore::instance().add(fileOrFrame);
    if (!texture) log(LogPriority::Warn, kTag, "no image " + fileOrFrame);
    return texture && initWithTexture(texture);
  }
  SpriteFrame* frame = FrameAtlas::instance().frame(fileOrFrame);
  if (!frame) log(LogPriority::Warn, kTag, "no frame " + fileOrFrame);
  return frame && initWithSpriteFrame(frame);
}

bool NinePatch::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame || !init()) return false;
  showPicture(frame, frame->texture(), frame->rectInPoints().size);
  return true;
}

bool NinePatch::initWithTexture(Texture* texture) {
  if (!texture || !init()) return false;
  showPicture(nullptr, texture, texture->sizeInPoints());
  return true;
}

bool NinePatch::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return false;
  Size preferred = getContentSize();
  showPicture(frame, frame->texture(), frame->rectInPoints().size);
  setContentSize(preferred);
  return true;
}

void NinePatch::showPicture(SpriteFrame* frame, Texture* texture, const Size& size) {
  mFrame = frame;
  mTexture = texture;
  mFrameName = frame ? frame->name() : std::string();
  mOriginalSize = size;
  mCapInsets = defaultInsets();
  setContentSize(size);
}

std::string NinePatch::getImagePath() const {
  return mTexture ? mTexture->key() : std::string();
}

Rect NinePatch::getTextureRect() const {
  if (mFrame) return mFrame->rectInPoints();
  return Rect(Vec2(), mOriginalSize);
}

bool NinePatch::isTextureRectRotated() const {
  return mFrame && mFrame->rotated();
}

Rect NinePatch::defaultInsets() const {
  float w = mOriginalSize.width / 3;
  float h = mOriginalSize.height / 3;
  return Rect(w, h, w, h);
}

void NinePatch::setCapInsets(const Rect& insets) {
  if (insets.size.width <= 0 || insets.size.height <= 0) {
    mCapInsets = defaultInsets();
    return;
  }
  Rect picture(Vec2(), mOriginalSize);
  float minX = std::clamp(insets.getMinX(), 0.0f, picture.getMaxX());
  float minY = std::clamp(insets.getMinY(), 0.0f, picture.getMaxY());
  float maxX = std::clamp(insets.getMaxX(), minX, picture.getMaxX());
  float maxY = std::clamp(insets.getMaxY(), minY, picture.getMaxY());
  Rect clipped(minX, minY, maxX - minX, maxY - minY);
  if (!(clipped == insets)) log(LogPriority::Warn, kTag, "cap insets reach outside the picture; clipped");
  mCapInsets = clipped;
}

}  // namespace engine
