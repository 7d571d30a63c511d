// Scanline drawing of affine-mapped rectangles: the row spans, fills, and where pictures are sampled
// nearest or bilinear (their shader is in PictureShader.h).
#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/PictureShader.h"
#include "engine/render/PixelLanes.h"
#include "engine/render/SampledPictures.h"
#include "engine/resources/Image.h"

namespace engine {
namespace {

using namespace render_detail;

// x' = a x + c y + tx, y' = b x + d y + ty, in doubles so long spans do not drift.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

Affine fromTransform(const AffineTransform& t) {
  return {t.a, t.b, t.c, t.d, t.tx, t.ty};
}

// first, then second.
Affine compose(const Affine& first, const Affine& second) {
  return {first.a * second.a + first.b * second.c,
          first.a * second.b + first.b * second.d,
          first.c * second.a + first.d * second.c,
          first.c * second.b + first.d * second.d,
          first.tx * second.a + first.ty * second.c + second.tx,
          first.tx * second.b + first.ty * second.d + second.ty};
}

bool invert(const Affine& m, Affine& out) {
  const double det = m.a * m.d - m.b * m.c;
  if (std::fabs(det) < 1e-12 || !std::isfinite(det)) return false;
  const double k = 1.0 / det;
  out = {k * m.d, -k * m.b, -k * m.c, k * m.a, k * (m.c * m.ty - m.d * m.tx), k * (m.b * m.tx - m.a * m.ty)};
  return true;
}

// Draws every pixel whose centre maps into the unit square of `rect`, row by row; the shader gets each
// run of pixels with the unit coordinates (s across, t up) of its first pixel and their step along x.
template <class Shader>
void rasterize(Image& target, const PixelBox& clip, const AffineTransform& toPixels, const Rect& rect,
               Shader& shader) {
  if (!(rect.size.width > 0) || !(rect.size.height > 0)) return;
  const Affine unitToLocal{rect.size.width, 0, 0, rect.size.height, rect.origin.x, rect.origin.y};
  Affine pixelToUnit;
  if (!invert(compose(unitToLocal, fromTransform(toPixels)), pixelToUnit)) return;
  const PixelBox box = PixelBox::around(toPixels.apply(rect)).intersect(clip);
  if (box.empty()) return;

  const double ds = pixelToUnit.a, dt = pixelToUnit.b;
  // Per-row edges are estimates, settled below pixel by pixel, so reciprocals do for divisions.
  const double perS = std::fabs(ds) < 1e-12 ? 0 : 1 / ds, perT = std::fabs(dt) < 1e-12 ? 0 : 1 / dt;
  // The run of pixels of one row whose centres lie inside; (0, 0) when none.
  auto runOf = [&](double s0, double t0) -> std::pair<int, int> {
    double lo = box.x0, hi = box.x1;
    for (auto [v0, per] : {std::pair{s0, perS}, std::pair{t0, perT}}) {
      if (per == 0) {
        if (v0 < 0 || v0 >= 1) return {0, 0};
        continue;
      }
      const double e0 = -v0 * per, e1 = (1 - v0) * per;
      lo = std::max(lo, std::min(e0, e1));
      hi = std::min(hi, std::max(e0, e1));
    }
    if (lo > hi) return {0, 0};
    int xa = std::max(box.x0, int(floorToInt(lo)) - 1);
    int xb = std::min(box.x1, int(ceilToInt(hi)) + 2);
    auto inside = [&](int x) {
      const double s = s0 + ds * x, t = t0 + dt * x;
      return s >= 0 && s < 1 && t >= 0 && t < 1;
    };
    while (xa < xb && !inside(xa)) ++xa;
    while (xb > xa && !inside(xb - 1)) --xb;
    return {xa, xb};
  };
  // Unturned, every row's run is the same where t lies inside: found once, not per row.
  const bool upright = pixelToUnit.b == 0 && pixelToUnit.c == 0;
  const double sRow = pixelToUnit.a * 0.5 + pixelToUnit.tx;
  const std::pair<int, int> uprightRun = upright ? runOf(sRow, 0.5) : std::pair{0, 0};
  uint8_t* pixels = target.pixels().data();
  const int width = target.width();
  for (int y = box.y0; y < box.y1; ++y) {
    const double yc = y + 0.5;
    // Unit coordinates of the centre of pixel x = 0 on this row.
    const double s0 = pixelToUnit.a * 0.5 + pixelToUnit.c * yc + pixelToUnit.tx;
    const double t0 = pixelToUnit.b * 0.5 + pixelToUnit.d * yc + pixelToUnit.ty;
    if (upright && !(t0 >= 0 && t0 < 1)) continue;
    const auto [xa, xb] = upright ? uprightRun : runOf(s0, t0);
    if (xa >= xb) continue;
    shader.span(pixels + (size_t(y) * size_t(width) + size_t(xa)) * 4, xb - xa, s0 + ds * xa, t0 + dt * xa,
                ds, dt);
  }
}

struct FillShader {
  Lanes colour;  // premultiplied
  void span(uint8_t* dst, int count, double, double, double, double) const {
    if (alphaOf(colour) == 255) {
      // Whole blocks of pixels a copy, so the stores are wide.
      constexpr int kBlock = 16;
      uint8_t block[kBlock * 4];
      for (int i = 0; i < kBlock; ++i) storePixel(block + i * 4, gather(colour));
      for (; count >= kBlock; count -= kBlock, dst += sizeof block) std::memcpy(dst, block, sizeof block);
      std::memcpy(dst, block, size_t(count) * 4);
      return;
    }
    for (int i = 0; i < count; ++i, dst += 4) blendOver(dst, colour);
  }
};

TexelMap texelMapOf(const ImagePart& p) {
  const Rect part = (p.part.size.width > 0 && p.part.size.height > 0) ? p.part : Rect(Vec2(), p.size);
  // Picture pixel (px, py), y down, of unit (s, t), t up: px = part.x + s' w, py = part.y + (1 - t') h.
  double px0 = part.origin.x, pxs = part.size.width, py0 = part.origin.y + part.size.height,
         pyt = -part.size.height;
  if (p.flipX) {
    px0 += pxs;
    pxs = -pxs;
  }
  if (p.flipY) {
    py0 += pyt;
    pyt = -pyt;
  }
  TexelMap m{};
  if (!p.rotated) {
    m = {p.origin.x + px0, pxs, 0, p.origin.y + py0, 0, pyt, 0, 0, 0, 0};
    m.minX = int(std::floor(p.origin.x + part.getMinX()));
    m.maxX = int(std::ceil(p.origin.x + part.getMaxX())) - 1;
    m.minY = int(std::floor(p.origin.y + part.getMinY()));
    m.maxY = int(std::ceil(p.origin.y + part.getMaxY())) - 1;
  } else {
    // Turned clockwise: picture (px, py) is stored at (height - py, px) of the area.
    const double h = p.size.height;
    m = {p.origin.x + h - py0, 0, -pyt, p.origin.y + px0, pxs, 0, 0, 0, 0, 0};
    m.minX = int(std::floor(p.origin.x + h - part.getMaxY()));
    m.maxX = int(std::ceil(p.origin.x + h - part.getMinY())) - 1;
    m.minY = int(std::floor(p.origin.y + part.getMinX()));
    m.maxY = int(std::ceil(p.origin.y + part.getMaxX())) - 1;
  }
  return m;
}

void clampBox(TexelMap& m, int width, int height) {
  m.minX = std::clamp(m.minX, 0, width - 1);
  m.maxX = std::clamp(m.maxX, m.minX, width - 1);
  m.minY = std::clamp(m.minY, 0, height - 1);
  m.maxY = std::clamp(m.maxY, m.minY, height - 1);
}

bool near(double v, double target) {
  return std::fabs(v - target) < 1e-3;
}

// One picture pixel per image pixel and no turn other than by quarters: nearest copies exactly.
bool isPixelAligned(const TexelMap& m, const Affine& pixelToUnit) {
  const double xx = m.xs * pixelToUnit.a + m.xt * pixelToUnit.b,
               yx = m.ys * pixelToUnit.a + m.yt * pixelToUnit.b;
  const double xy = m.xs * pixelToUnit.c + m.xt * pixelToUnit.d,
               yy = m.ys * pixelToUnit.c + m.yt * pixelToUnit.d;
  const bool straight = near(std::fabs(xx), 1) && near(yx, 0) && near(xy, 0) && near(std::fabs(yy), 1);
  const bool turned = near(xx, 0) && near(std::fabs(yx), 1) && near(std::fabs(xy), 1) && near(yy, 0);
  return straight || turned;
}

bool useNearest(Sampling sampling, const TexelMap& m, const AffineTransform& toPixels, const Rect& rect) {
  switch (sampling) {
    case Sampling::Nearest:
      return true;
    case Sampling::Bilinear:
      return false;
    case Sampling::Auto:
      break;
  }
  const Affine unitToLocal{rect.size.width, 0, 0, rect.size.height, rect.origin.x, rect.origin.y};
  Affine pixelToUnit;
  if (!invert(compose(unitToLocal, fromTransform(toPixels)), pixelToUnit)) return true;
  return isPixelAligned(m, pixelToUnit);
}

// Records what a bilinear picture shader would draw, row by row, instead of drawing it.
struct RecordingShader {
  const PictureShader<4>& shader;
  SampledPicture& into;
  const uint8_t* pixels;
  int width;

  void span(uint8_t* dst, int count, double s, double t, double ds, double dt) const {
    const size_t index = size_t(dst - pixels) / 4;
    shader.sampleBilinear(into.addRow(int(index / size_t(width)), int(index % size_t(width)), count), count,
                          s, t, ds, dt);
  }
};

// A scaled or turned picture drawn again where it was drawn before is drawn from its kept samples; false
// when it is to be sampled now (first seen, too large, or not keyable).
bool drawKept(Image& target, const PixelBox& clip, const AffineTransform& toPixels, const Rect& rect,
              const ImagePart& part, const PictureShader<4>& shader) {
  const PixelBox box = PixelBox::around(toPixels.apply(rect)).intersect(clip);
  if (box.empty() || (long long)(box.x1 - box.x0) * (box.y1 - box.y0) > SampledPictures::kMaxPicturePixels) {
    return false;
  }
  SampleKey key;
  if (!SampleKey::make(toPixels, rect, part, clip, key)) return false;
  SampledPictures& kept = SampledPictures::forThisThread();
  SampledPictures::Found found;
  SampledPicture& picture = kept.lookup(key, found);
  if (found == SampledPictures::Found::New) return false;
  if (found == SampledPictures::Found::Seen) {
    RecordingShader recorder{shader, picture, target.pixels().data(), target.width()};
    rasterize(target, clip, toPixels, rect, recorder);
    kept.built(picture);
  }
  drawSampled(target, picture, shader.paint);
  return true;
}

}  // namespace

PixelBox PixelBox::intersect(const PixelBox& o) const {
  PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  if (r.empty()) return PixelBox{};
  return r;
}

PixelBox PixelBox::around(const Rect& r) {
  static constexpr double kLimit = 1 << 24;  // far beyond any image, and safe to convert to int
  auto lowEdge = [](double v) { return int(std::clamp(std::floor(v - 0.5), -kLimit, kLimit)); };
  auto highEdge = [](double v) { return int(std::clamp(std::ceil(v + 0.5), -kLimit, kLimit)); };
  if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width) ||
      !std::isfinite(r.size.height)) {
    return PixelBox{};
  }
  return PixelBox{lowEdge(r.getMinX()), lowEdge(r.getMinY()), highEdge(r.getMaxX()), highEdge(r.getMaxY())};
}

Raster::Raster(Image& target, const PixelBox& clip) : mTarget(target) {
  setClip(clip);
}

void Raster::setClip(const PixelBox& clip) {
  mClip = clip.intersect(PixelBox{0, 0, mTarget.width(), mTarget.height()});
}

void Raster::fill(const AffineTransform& toPixels, const Rect& rect, const Paint& paint) {
  const uint32_t a = paint.opacity;
  if (a == 0) return;
  FillShader shader{premultiplied(uint32_t(paint.color.r) | uint32_t(paint.color.g) << 8 |
                                  uint32_t(paint.color.b) << 16 | a << 24)};
  rasterize(mTarget, mClip, toPixels, rect, shader);
}

void Raster::image(const AffineTransform& toPixels, const Rect& rect, const ImagePart& part,
                   const Paint& paint, Sampling sampling) {
  if (!part.image || part.image->width() <= 0 || part.image->height() <= 0 || paint.opacity == 0) return;
  TexelMap map = texelMapOf(part);
  clampBox(map, part.image->width(), part.image->height());
  PictureShader<4> shader{{part.image->rgba().data(), part.image->width(), map},
                          PaintMul(paint),
                          useNearest(sampling, map, toPixels, rect)};
  if (!shader.nearest && drawKept(mTarget, mClip, toPixels, rect, part, shader)) return;
  rasterize(mTarget, mClip, toPixels, rect, shader);
}

void Raster::mask(const AffineTransform& toPixels, const Rect& rect, const AlphaMask& mask,
                  const Paint& paint, Sampling sampling) {
  if (mask.width <= 0 || mask.height <= 0 || mask.alpha.size() != size_t(mask.width) * size_t(mask.height) ||
      paint.opacity == 0) {
    return;
  }
  ImagePart whole;
  whole.size = Size(float(mask.width), float(mask.height));
  TexelMap map = texelMapOf(whole);
  clampBox(map, mask.width, mask.height);
  PictureShader<1> shader{
      {mask.alpha.data(), mask.width, map}, PaintMul(paint), useNearest(sampling, map, toPixels, rect)};
  rasterize(mTarget, mClip, toPixels, rect, shader);
}

}  // namespace engine
