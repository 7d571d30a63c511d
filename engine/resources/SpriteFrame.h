// A named rectangle of a texture: one picture of a sprite sheet.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/resources/Texture.h"

namespace engine {

/// A picture inside a texture. The rectangle's origin is its top-left corner in the texture's
/// pixels (y down) and its size is the picture as shown. NOTE: a rotated frame is stored turned
/// 90 degrees clockwise, so it covers height x width pixels of the texture.
class SpriteFrame : public Object {
 public:
  /// A frame over a texture (retained); autoreleased, null when the texture is null.
  static SpriteFrame* create(const std::string& name, Texture* texture, Rect rectInPixels, bool rotated,
                             Vec2 offsetInPixels, Size originalSizeInPixels);
  /// A frame showing the whole texture, unrotated, named after its key; autoreleased, null without texture.
  static SpriteFrame* createWithTexture(Texture* texture);

  const std::string& name() const { return mName; }
  Texture* texture() const { return mTexture.get(); }
  Rect rectInPixels() const { return mRect; }
  bool rotated() const { return mRotated; }
  /// Offset of the trimmed picture's centre from the untrimmed picture's centre (y up).
  Vec2 offsetInPixels() const { return mOffset; }
  /// Size of the picture before trimming.
  Size originalSizeInPixels() const { return mOriginalSize; }

  /// The rectangle divided by the content scale.
  Rect rectInPoints() const;
  Vec2 offsetInPoints() const;
  Size originalSizeInPoints() const;

  /// The texture area the frame covers (width and height swapped when rotated).
  Rect textureAreaInPixels() const;

 private:
  SpriteFrame() = default;

  std::string mName;
  Ref<Texture> mTexture;
  Rect mRect;
  bool mRotated = false;
  Vec2 mOffset;
  Size mOriginalSize;
};

}  // namespace engine
