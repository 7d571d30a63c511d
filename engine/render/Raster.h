// Pixel drawing into RGBA images: affine-mapped rectangles filled with a colour, a picture or a coverage
// mask.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Image;

/// Whole pixels [x0, x1) x [y0, y1) of an image; origin top left, y down.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  PixelBox intersect(const PixelBox& other) const;
  /// The pixels whose centres may lie inside a rectangle given in pixel coordinates.
  static PixelBox around(const Rect& pixelRect);
};

/// 8-bit coverage, width x height values, rows top to bottom (text is drawn through one).
struct AlphaMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;
};

/// A picture inside an image and the part of it to show.
struct ImagePart {
  const Image* image = nullptr;
  /// Top-left corner of the picture's stored area in the image, in pixels.
  Vec2 origin;
  /// The picture's size as shown, in pixels. NOTE: a rotated picture covers height x width pixels.
  Size size;
  /// Stored turned 90 degrees clockwise, as sprite sheets keep rotated frames.
  bool rotated = false;
  /// The part shown, in the picture's pixels (origin top left, y down); an empty rectangle is all of it.
  Rect part;
  bool flipX = false;
  bool flipY = false;
};

/// How picture pixels are read.
enum class Sampling {
  /// Nearest when one picture pixel lands on one image pixel without rotation, bilinear otherwise.
  Auto,
  Nearest,
  Bilinear,
};

/// What is multiplied into everything drawn: a colour (white leaves pictures as they are) and an opacity.
struct Paint {
  Color3B color = Color3B::WHITE;
  uint8_t opacity = 255;
};

/// Draws rectangles mapped by an affine transform into an image, "source over" blended (straight alpha
/// in the image, as Image keeps it), limited to a clip box. A pixel is drawn when its centre lies in the
/// mapped rectangle (left and bottom edges included), so rectangles that share an edge never both draw
/// a pixel. No edge smoothing.
class Raster {
 public:
  Raster(Image& target, const PixelBox& clip);

  const PixelBox& clip() const { return mClip; }
  void setClip(const PixelBox& clip);

  /// Fills `rect` (in the space `toPixels` maps from) with the paint's colour at its opacity.
  void fill(const AffineTransform& toPixels, const Rect& rect, const Paint& paint);
  /// Maps the picture part onto `rect`: its top-left corner on the rectangle's top-left (y up).
  void image(const AffineTransform& toPixels, const Rect& rect, const ImagePart& part, const Paint& paint,
             Sampling sampling = Sampling::Auto);
  /// Maps the mask onto `rect`, drawing the paint's colour where it covers.
  void mask(const AffineTransform& toPixels, const Rect& rect, const AlphaMask& mask, const Paint& paint,
            Sampling sampling = Sampling::Auto);

 private:
  Image& mTarget;
  PixelBox mClip;
};

}  // namespace engine
