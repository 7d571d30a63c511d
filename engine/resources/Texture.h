// A decoded picture known by the full path it was read from.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/resources/Image.h"

namespace engine {

/// A picture ready for sprites: the image's pixels under a key (the full path of its file).
class Texture : public Object {
 public:
  /// A texture over an image (retained); autoreleased, null when the image is null.
  static Texture* create(Image* image, const std::string& key);

  /// The full path the picture was read from (or the name it was registered under).
  const std::string& key() const { return mKey; }
  int pixelWidth() const;
  int pixelHeight() const;
  /// Pixel size divided by the content scale at the time of the call.
  Size sizeInPoints() const;
  Image* image() const { return mImage.get(); }

 private:
  Texture() = default;

  Ref<Image> mImage;
  std::string mKey;
};

}  // namespace engine
