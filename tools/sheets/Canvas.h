// A small anti-aliased drawing surface for the generated pictures: shapes in points (y runs down),
// covered by 4 x 4 samples per pixel and laid over what is there, straight alpha.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Image;
}

namespace sheets {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

/// 0xRRGGBB with an alpha.
Rgba colour(uint32_t rgb, uint8_t alpha = 255);
/// a to b by t (0 to 1), alpha included.
Rgba blend(Rgba a, Rgba b, float t);

class Canvas {
 public:
  Canvas(int width, int height, float scale);
  int width() const { return mWidth; }
  int height() const { return mHeight; }
  float scale() const { return mScale; }

  /// Covers the points inside the box (x0, y0)-(x1, y1) for which `inside` holds.
  void fill(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside, Rgba c);
  void circle(float cx, float cy, float radius, Rgba c);
  void ring(float cx, float cy, float radius, float lineWidth, Rgba c);
  void roundRect(float x0, float y0, float x1, float y1, float radius, Rgba c);
  void roundRectRing(float x0, float y0, float x1, float y1, float radius, float lineWidth, Rgba c);
  /// A stroke with round ends.
  void line(float x0, float y0, float x1, float y1, float lineWidth, Rgba c);
  /// A stroke along the circle from angle a0 to a1 (radians, clockwise on screen from the right).
  void arc(float cx, float cy, float radius, float lineWidth, float a0, float a1, Rgba c);
  /// A convex or concave polygon (even-odd rule), points as x, y pairs.
  void polygon(const std::vector<float>& xy, Rgba c);
  /// A glow: colour c at the middle fading to nothing at `radius`.
  void glow(float cx, float cy, float radius, Rgba c);
  /// Another picture laid over this one with its top left corner at pixel (x, y).
  void draw(const engine::Image& image, int x, int y);

  /// The picture; autoreleased. The canvas is empty afterwards.
  engine::Image* image();

 private:
  void blendPixel(int x, int y, Rgba c, float coverage);
  int mWidth, mHeight;
  float mScale;
  std::vector<uint8_t> mData;
};

}  // namespace sheets
