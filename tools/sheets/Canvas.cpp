// Canvas: every shape is a point test sampled 16 times per pixel, which keeps each shape a few lines
// and its edges smooth at both sheet scales.
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/Image.h"

namespace sheets {
namespace {

// Rasterises shapes given in points into a straight-alpha RGBA pixel buffer. Most shapes supply a
// bounding box and a point test to fill, which counts the samples that hit in each pixel and
// passes the share to blendPixel; glow and draw skip the sampling and call blendPixel directly.
// Since blendPixel lays colour over what the buffer already holds, later calls cover earlier ones.
// Taking the picture with image comes last, because it gives the buffer away.
constexpr int kSamples = 4;  // per pixel side

bool inRoundRect(float x, float y, float x0, float y0, float x1, float y1, float radius) {
  if (x < x0 || y < y0 || x >= x1 || y >= y1) return false;
  // Limiting the radius to half the shorter side keeps the clamp bounds below from crossing: a 10
  // x 4 box with radius 5 gets r = 2.
  const float r = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
  // The nearest point of the box shrunk by r; away from the corners it differs from the sample on
  // one axis at most, so only corners are cut.
  const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

float distanceToSegment(float px, float py, float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float length2 = dx * dx + dy * dy;
  // A segment of no length takes t = 0 instead of dividing by zero, so a line with equal ends
  // becomes a round dot.
  const float t = length2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0f, 1.0f) : 0.0f;
  const float ex = x0 + t * dx - px, ey = y0 + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

Rgba colour(uint32_t rgb, uint8_t alpha) {
  return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
}

Rgba blend(Rgba a, Rgba b, float t) {
  auto mixed = [t](uint8_t x, uint8_t y) {
    return uint8_t(std::lround(x + (y - x) * std::clamp(t, 0.0f, 1.0f)));
  };
  return {mixed(a.r, b.r), mixed(a.g, b.g), mixed(a.b, b.b), mixed(a.a, b.a)};
}

// Starts fully transparent.
Canvas::Canvas(int width, int height, float scale)
    : mWidth(width), mHeight(height), mScale(scale), mData(size_t(width) * size_t(height) * 4, 0) {}

void Canvas::blendPixel(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || coverage <= 0) return;
  uint8_t* p = &mData[(size_t(y) * size_t(mWidth) + size_t(x)) * 4];
  const float sa = float(c.a) / 255.0f * coverage, da = float(p[3]) / 255.0f;
  // Source-over for straight alpha: colours are weighted by alpha, then divided by the total.
  // Half-covered opaque white on an empty pixel stays 255 with alpha 128; on opaque black it gives
  // 128 with alpha 255.
  const float outA = sa + da * (1 - sa);
  if (outA <= 0) return;
  auto channel = [&](uint8_t s, uint8_t d) {
    return uint8_t(std::lround((float(s) * sa + float(d) * da * (1 - sa)) / outA));
  };
  p[0] = channel(c.r, p[0]);
  p[1] = channel(c.g, p[1]);
  p[2] = channel(c.b, p[2]);
  p[3] = uint8_t(std::lround(outA * 255));
}

void Canvas::fill(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                  Rgba c) {
  // Rounding outwards visits partly covered edge pixels too, and clipping to the canvas bounds the
  // work for shapes that overhang it.
  const int px0 = std::max(0, int(std::floor(x0 * mScale))), py0 = std::max(0, int(std::floor(y0 * mScale)));
  const int px1 = std::min(mWidth, int(std::ceil(x1 * mScale))),
            py1 = std::min(mHeight, int(std::ceil(y1 * mScale)));
  for (int y = py0; y < py1; ++y) {
    for (int x = px0; x < px1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel, converted back to points for the
          // test.
          const float fx = (float(x) + (float(sx) + 0.5f) / kSamples) / mScale;
          const float fy = (float(y) + (float(sy) + 0.5f) / kSamples) / mScale;
          hits += inside(fx, fy) ? 1 : 0;
        }
      }
      // One blend per pixel and call, so a translucent shape never doubles up on itself, while
      // separate overlapping calls do.
      blendPixel(x, y, c, float(hits) / float(kSamples * kSamples));
    }
  }
}

void Canvas::circle(float cx, float cy, float radius, Rgba c) {
  fill(
      cx - radius, cy - radius, cx + radius, cy + radius,
      [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; }, c);
}

void Canvas::ring(float cx, float cy, float radius, float lineWidth, Rgba c) {
  // The stroke lies wholly inside `radius`; a lineWidth of radius or more leaves a full disc.
  const float inner = std::max(0.0f, radius - lineWidth);
  fill(
      cx - radius, cy - radius, cx + radius, cy + radius,
      [=](float x, float y) {
        const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d2 <= radius * radius && d2 >= inner * inner;
      },
      c);
}

void Canvas::roundRect(float x0, float y0, float x1, float y1, float radius, Rgba c) {
  fill(
      x0, y0, x1, y1, [=](float x, float y) { return inRoundRect(x, y, x0, y0, x1, y1, radius); }, c);
}

void Canvas::roundRectRing(float x0, float y0, float x1, float y1, float radius, float lineWidth, Rgba c) {
  const float w = lineWidth;
  fill(
      x0, y0, x1, y1,
      [=](float x, float y) {
        // When the stroke is wider than half the box, the inner box is empty and the shape comes
        // out solid.
        return inRoundRect(x, y, x0, y0, x1, y1, radius) &&
               !inRoundRect(x, y, x0 + w, y0 + w, x1 - w, y1 - w, std::max(0.0f, radius - w));
      },
      c);
}

void Canvas::line(float x0, float y0, float x1, float y1, float lineWidth, Rgba c) {
  const float h = lineWidth / 2;
  fill(
      std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h,
      [=](float x, float y) { return distanceToSegment(x, y, x0, y0, x1, y1) <= h; }, c);
}

void Canvas::arc(float cx, float cy, float radius, float lineWidth, float a0, float a1, Rgba c) {
  const float h = lineWidth / 2, outer = radius + h;
  constexpr float kTurn = 6.2831853f;
  fill(
      cx - outer, cy - outer, cx + outer, cy + outer,
      [=](float x, float y) {
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        if (std::fabs(d - radius) > h) return false;
        float angle = std::atan2(y - cy, x - cx) - a0;
        // Wraps the angle past a0 into one turn, so arcs may cross atan2's jump at pi. With a0 = 3
        // and a1 = 4, a point at -2.5 gives -5.5, wrapped to about 0.78, which is inside.
        angle -= kTurn * std::floor(angle / kTurn);
        return angle <= a1 - a0;
      },
      c);
}

void Canvas::polygon(const std::vector<float>& xy, Rgba c) {
  // Fewer than three points enclose nothing.
  if (xy.size() < 6) return;
  float x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    x0 = std::min(x0, xy[i]);
    x1 = std::max(x1, xy[i]);
    y0 = std::min(y0, xy[i + 1]);
    y1 = std::max(y1, xy[i + 1]);
  }
  fill(
      x0, y0, x1, y1,
      [&xy](float x, float y) {
        bool in = false;
        const size_t n = xy.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
          const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
          // Counts edges crossed to the right of the point. The first comparison also rejects
          // level edges, so yj - yi is never zero in the division.
          if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
      },
      c);
}

void Canvas::glow(float cx, float cy, float radius, Rgba c) {
  const int px0 = std::max(0, int((cx - radius) * mScale)), py0 = std::max(0, int((cy - radius) * mScale));
  const int px1 = std::min(mWidth, int(std::ceil((cx + radius) * mScale)));
  const int py1 = std::min(mHeight, int(std::ceil((cy + radius) * mScale)));
  for (int y = py0; y < py1; ++y) {
    for (int x = px0; x < px1; ++x) {
      const float fx = (float(x) + 0.5f) / mScale - cx, fy = (float(y) + 0.5f) / mScale - cy;
      const float t = 1 - std::sqrt(fx * fx + fy * fy) / radius;
      // Squaring makes the fade steeper near the middle: halfway out the coverage is 0.25.
      if (t > 0) blendPixel(x, y, c, t * t);
    }
  }
}

void Canvas::draw(const engine::Image& image, int x, int y) {
  const std::vector<uint8_t>& src = image.rgba();
  for (int sy = 0; sy < image.height(); ++sy) {
    for (int sx = 0; sx < image.width(); ++sx) {
      const uint8_t* p = &src[(size_t(sy) * size_t(image.width()) + size_t(sx)) * 4];
      // Image pixels map one to one, without `scale`; parts beyond the canvas are dropped by
      // blendPixel.
      blendPixel(x + sx, y + sy, Rgba{p[0], p[1], p[2], p[3]}, 1.0f);
    }
  }
}

// Call once, after all drawing: mWidth and mHeight keep their values though the pixels have moved
// out.
engine::Image* Canvas::image() {
  return engine::Image::createWithPixels(mWidth, mHeight, std::move(mData));
}

}  // namespace sheets
