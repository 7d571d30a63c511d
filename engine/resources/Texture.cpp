// Texture: an image under its key.
#include "engine/resources/Texture.h"

#include "engine/log/Log.h"
#include "engine/resources/ContentScale.h"

namespace engine {

// Wraps an image under a key and reports its size in pixels or points. Since create refuses a null
// image, the size methods use mImage without a check; any new way of making a texture must keep
// that rule.
Texture* Texture::create(Image* image, const std::string& key) {
  if (!image) {
    logf(LogPriority::Error, "Texture", "no image for texture %s", key.c_str());
    return nullptr;
  }
  auto* texture = new Texture();
  texture->mImage = image;
  texture->mKey = key;
  texture->autorelease();
  return texture;
}

int Texture::pixelWidth() const {
  return mImage->width();
}

int Texture::pixelHeight() const {
  return mImage->height();
}

Size Texture::sizeInPoints() const {
  const float scale = contentScale();
  return {static_cast<float>(pixelWidth()) / scale, static_cast<float>(pixelHeight()) / scale};
}

}  // namespace engine
