// SpriteFrame: a rectangle of a texture, in pixels and in points.
#include "engine/resources/SpriteFrame.h"

#include "engine/log/Log.h"
#include "engine/resources/ContentScale.h"

namespace engine {

// Builds frames over a texture and converts their stored pixel values to points. createWithTexture
// goes through create even for a null texture, so that case is logged and refused in one place.
// The point getters read the content scale on every call, so their answers follow a change of
// scale while the stored pixels stay as given.
SpriteFrame* SpriteFrame::create(const std::string& name, Texture* texture, Rect rectInPixels, bool rotated,
                                 Vec2 offsetInPixels, Size originalSizeInPixels) {
  if (!texture) {
    logf(LogPriority::Error, "SpriteFrame", "no texture for frame %s", name.c_str());
    return nullptr;
  }
  auto* frame = new SpriteFrame();
  frame->mName = name;
  frame->mTexture = texture;
  frame->mRect = rectInPixels;
  frame->mRotated = rotated;
  frame->mOffset = offsetInPixels;
  frame->mOriginalSize = originalSizeInPixels;
  frame->autorelease();
  return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
  if (!texture) return create("", nullptr, {}, false, {}, {});
  const Size size(static_cast<float>(texture->pixelWidth()), static_cast<float>(texture->pixelHeight()));
  return create(texture->key(), texture, Rect({0, 0}, size), false, {}, size);
}

Rect SpriteFrame::rectInPoints() const {
  const float scale = contentScale();
  // At a scale of 2, a 32 by 16 rectangle at (8, 4) becomes 16 by 8 at (4, 2).
  return {mRect.origin.x / scale, mRect.origin.y / scale, mRect.size.width / scale,
          mRect.size.height / scale};
}

Vec2 SpriteFrame::offsetInPoints() const {
  return mOffset * (1.0f / contentScale());
}

Size SpriteFrame::originalSizeInPoints() const {
  const float scale = contentScale();
  return {mOriginalSize.width / scale, mOriginalSize.height / scale};
}

Rect SpriteFrame::textureAreaInPixels() const {
  if (!mRotated) return mRect;
  // Only the size turns; the origin stays the top-left corner of the covered area.
  return {mRect.origin, Size(mRect.size.height, mRect.size.width)};
}

}  // namespace engine
