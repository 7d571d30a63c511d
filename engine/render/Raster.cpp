// Scanline drawing of affine-mapped rectangles: row spans, the samplers and the source-over blend.
#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

#include "engine/render/PixelLanes.h"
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

// The paint applied to premultiplied lanes.
class PaintMul {
 public:
  explicit PaintMul(const Paint& p) : mR(p.color.r), mG(p.color.g), mB(p.color.b), mOpacity(p.opacity) {
    if (p.color != Color3B::WHITE) {
      mKind = Kind::Tinted;
    } else if (p.opacity != 255) {
      mKind = Kind::Faded;
    }
  }
  bool plain() const { return mKind == Kind::Plain; }
  [[gnu::always_inline]] inline Lanes apply(Lanes x) const {
    switch (mKind) {
      case Kind::Plain:
        return x;
      case Kind::Faded:
        return scale255(x, mOpacity);
      case Kind::Tinted:
        break;
    }
    auto lane = [x](int i) { return uint32_t(x >> (16 * i)) & 0xFF; };
    const Lanes r = div255(div255(lane(0) * mR) * mOpacity), g = div255(div255(lane(1) * mG) * mOpacity),
                b = div255(div255(lane(2) * mB) * mOpacity), a = div255(lane(3) * mOpacity);
    return r | g << 16 | b << 32 | a << kAlphaShift;
  }

 private:
  enum class Kind { Plain, Faded, Tinted };
  uint32_t mR, mG, mB, mOpacity;
  Kind mKind = Kind::Plain;
};

// Floor and ceiling without a library call (the baseline x86-64 has no rounding instruction), for
// values well inside the range of int64_t.
inline int64_t floorToInt(double v) {
  const int64_t i = int64_t(v);
  return i - int64_t(double(i) > v);
}

inline int64_t ceilToInt(double v) {
  const int64_t i = int64_t(v);
  return i + int64_t(double(i) < v);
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

// Where a unit coordinate lands in a picture: texel = origin + along s + along t; clamped to a box.
struct TexelMap {
  double x0, xs, xt, y0, ys, yt;
  int minX, minY, maxX, maxY;  // inclusive clamp box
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

// Texel positions in 32.32 fixed point: samplers step along a span with integer adds only.
constexpr double kFixedOne = 4294967296.0;

inline int64_t toFixed(double v) {
  return floorToInt(v * kFixedOne);
}

inline int64_t fixedStep(double v) {
  return floorToInt(v * kFixedOne + 0.5);
}

inline int fixedFloor(int64_t v) {
  return int(v >> 32);  // arithmetic shift: rounds toward minus infinity
}

// The top 8 bits of the fraction: the weight of the next texel.
inline uint32_t fixedWeight(int64_t v) {
  return uint32_t(v >> 24) & 0xFF;
}

// Reads a picture (4 channels) or a mask (1 channel) through a texel map, as premultiplied lanes; a mask
// gives its coverage as white.
template <int Channels>
struct Sampler {
  const uint8_t* data;
  int stride;  // pixels per row
  TexelMap map;

  const uint8_t* at(int x, int y) const { return data + (size_t(y) * size_t(stride) + size_t(x)) * Channels; }

  Lanes texel(int x, int y) const {
    if constexpr (Channels == 1) {
      return Lanes(*at(x, y)) * kOnes;
    } else {
      return premultiplied(loadPixel(at(x, y)));
    }
  }

  // The texels at x0, x1 of rows y0, y1 weighted by wx across and wy down (each 0..255 of 256).
  Lanes bilinear(int x0, int x1, int y0, int y1, uint32_t wx, uint32_t wy) const {
    if constexpr (Channels == 1) {
      const uint8_t* top = at(0, y0);
      const uint8_t* bottom = at(0, y1);
      // Down first, then across, each step rounded, as for pictures.
      const uint32_t left = (top[x0] * (256 - wy) + bottom[x0] * wy + 128) >> 8,
                     right = (top[x1] * (256 - wy) + bottom[x1] * wy + 128) >> 8;
      return Lanes((left * (256 - wx) + right * wx + 128) >> 8) * kOnes;
    } else {
      // Each row's two texels as one word pair; side by side in the picture unless clamped to its edge.
      uint64_t top, bottom;
      if (x1 == x0 + 1) {
        std::memcpy(&top, at(x0, y0), 8);
        std::memcpy(&bottom, at(x0, y1), 8);
      } else {
        top = loadPixel(at(x0, y0)) | uint64_t(loadPixel(at(x1, y0))) << 32;
        bottom = loadPixel(at(x0, y1)) | uint64_t(loadPixel(at(x1, y1))) << 32;
      }
      constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
      if (((top | bottom) & kAlphas) == 0) return 0;
      if ((top & bottom & kAlphas) == kAlphas) return bilinearOpaque(top, bottom, wx, wy);
      return render_detail::bilinear(premultiplied(uint32_t(top)), premultiplied(uint32_t(top >> 32)),
                                     premultiplied(uint32_t(bottom)), premultiplied(uint32_t(bottom >> 32)),
                                     wx, wy);
    }
  }
};

template <int Channels>
struct PictureShader {
  Sampler<Channels> sampler;
  PaintMul paint;
  bool nearest;

  void span(uint8_t* dst, int count, double s, double t, double ds, double dt) const {
    const TexelMap& m = sampler.map;
    const double tx = m.x0 + m.xs * s + m.xt * t, ty = m.y0 + m.ys * s + m.yt * t;
    const double dtx = m.xs * ds + m.xt * dt, dty = m.ys * ds + m.yt * dt;
    if (nearest) {
      spanNearest(dst, count, tx, ty, dtx, dty);
      return;
    }
    spanBilinear(dst, count, tx, ty, dtx, dty);
  }

  // Texel centres sit at half-pixel positions: the texel left of and above the point weighs 1 - fraction.
  // Only the ends of a span reach past the picture's edge, so only they pay for clamping.
  void spanBilinear(uint8_t* dst, int count, double tx, double ty, double dtx, double dty) const {
    const int64_t fx = toFixed(tx - 0.5), fy = toFixed(ty - 0.5);
    const int64_t stepX = fixedStep(dtx), stepY = fixedStep(dty);
    const auto [first, last] = unclampedRange(fx, fy, stepX, stepY, count);
    bilinearRun<true>(dst, 0, first, fx, fy, stepX, stepY);
    bilinearRun<false>(dst, first, last, fx, fy, stepX, stepY);
    bilinearRun<true>(dst, std::max(first, last), count, fx, fy, stepX, stepY);
  }

  // The pixels [first, last) of a span whose four texels all lie inside the clamp box.
  std::pair<int, int> unclampedRange(int64_t fx, int64_t fy, int64_t stepX, int64_t stepY, int count) const {
    const TexelMap& m = sampler.map;
    const int64_t loX = int64_t(m.minX) << 32, hiX = int64_t(m.maxX) << 32;
    const int64_t loY = int64_t(m.minY) << 32, hiY = int64_t(m.maxY) << 32;
    auto inside = [&](int i) {
      const int64_t x = fx + stepX * i, y = fy + stepY * i;
      return x >= loX && x < hiX && y >= loY && y < hiY;
    };
    // Estimated in doubles, then settled exactly: the pixels inside are one run, as the texels are a line.
    double from = 0, to = count - 1;
    for (auto [f, step, lo, hi] : {std::tuple{fx, stepX, loX, hiX}, std::tuple{fy, stepY, loY, hiY}}) {
      if (step == 0) continue;
      const double a = double(lo - f) / double(step), b = double(hi - f) / double(step);
      from = std::max(from, double(ceilToInt(std::clamp(std::min(a, b), -1.0, double(count)))));
      to = std::min(to, double(floorToInt(std::clamp(std::max(a, b), -1.0, double(count)))));
    }
    if (!(from <= to)) return {0, 0};
    int first = int(from), last = int(to);
    while (first <= last && !inside(first)) ++first;
    while (last >= first && !inside(last)) --last;
    return {first, last + 1};
  }

  template <bool Clamped>
  void bilinearRun(uint8_t* dst, int from, int to, int64_t fx, int64_t fy, int64_t stepX,
                   int64_t stepY) const {
    const TexelMap& m = sampler.map;
    fx += stepX * from;
    fy += stepY * from;
    dst += size_t(from) * 4;
    for (int i = from; i < to; ++i, dst += 4, fx += stepX, fy += stepY) {
      const int x = fixedFloor(fx), y = fixedFloor(fy);
      Lanes texel;
      if constexpr (Clamped) {
        const int x0 = std::clamp(x, m.minX, m.maxX), x1 = std::clamp(x + 1, m.minX, m.maxX);
        const int y0 = std::clamp(y, m.minY, m.maxY), y1 = std::clamp(y + 1, m.minY, m.maxY);
        texel = sampler.bilinear(x0, x1, y0, y1, fixedWeight(fx), fixedWeight(fy));
      } else {
        texel = sampler.bilinear(x, x + 1, y, y + 1, fixedWeight(fx), fixedWeight(fy));
      }
      if (texel != 0) blendOver(dst, paint.apply(texel));
    }
  }

  void spanNearest(uint8_t* dst, int count, double tx, double ty, double dtx, double dty) const {
    const TexelMap& m = sampler.map;
    int64_t fx = toFixed(tx), fy = toFixed(ty);
    const int64_t stepX = fixedStep(dtx), stepY = fixedStep(dty);
    // The texels are a line, so the span stays inside the clamp box when both of its ends do.
    const int64_t lastX = fx + stepX * (count - 1), lastY = fy + stepY * (count - 1);
    const bool inside = std::min(fixedFloor(fx), fixedFloor(lastX)) >= m.minX &&
                        std::max(fixedFloor(fx), fixedFloor(lastX)) <= m.maxX &&
                        std::min(fixedFloor(fy), fixedFloor(lastY)) >= m.minY &&
                        std::max(fixedFloor(fy), fixedFloor(lastY)) <= m.maxY;
    if (inside && stepY == 0 && stepX == int64_t(kFixedOne)) {
      if constexpr (Channels == 4) {
        if (paint.plain()) {
          copyRow(dst, count, sampler.at(fixedFloor(fx), fixedFloor(fy)));
          return;
        }
      } else {
        coverRow(dst, count, sampler.at(fixedFloor(fx), fixedFloor(fy)));
        return;
      }
    }
    for (int i = 0; i < count; ++i, dst += 4, fx += stepX, fy += stepY) {
      int x = fixedFloor(fx), y = fixedFloor(fy);
      if (!inside) {
        x = std::clamp(x, m.minX, m.maxX);
        y = std::clamp(y, m.minY, m.maxY);
      }
      const Lanes texel = sampler.texel(x, y);
      if (texel != 0) blendOver(dst, paint.apply(texel));
    }
  }

  // One mask value per image pixel: text covers little of its box, so empty stretches are passed over
  // eight values at a time.
  void coverRow(uint8_t* dst, int count, const uint8_t* coverage) const {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
      uint64_t eight;
      std::memcpy(&eight, coverage + i, 8);
      if (eight == 0) continue;
      for (int k = i; k < i + 8; ++k) {
        if (coverage[k] != 0) blendOver(dst + size_t(k) * 4, paint.apply(Lanes(coverage[k]) * kOnes));
      }
    }
    for (; i < count; ++i) {
      if (coverage[i] != 0) blendOver(dst + size_t(i) * 4, paint.apply(Lanes(coverage[i]) * kOnes));
    }
  }

  // One picture pixel per image pixel, untinted: opaque texels are copied as they are, four at a time
  // where all four are.
  static void copyRow(uint8_t* dst, int count, const uint8_t* src) {
    constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
    // Most rows are opaque throughout: one look at all their alphas, then one copy.
    uint64_t all = ~uint64_t(0);
    for (int k = 0; k + 2 <= count; k += 2) {
      uint64_t pair;
      std::memcpy(&pair, src + size_t(k) * 4, 8);
      all &= pair;
    }
    if ((all & kAlphas) == kAlphas && (count % 2 == 0 || src[size_t(count) * 4 - 1] == 255)) {
      std::memcpy(dst, src, size_t(count) * 4);
      return;
    }
    int i = 0;
    for (; i + 4 <= count; i += 4, src += 16, dst += 16) {
      uint64_t pair[2];
      std::memcpy(pair, src, 16);
      if ((pair[0] & pair[1] & kAlphas) == kAlphas) {
        std::memcpy(dst, pair, 16);
        continue;
      }
      for (int k = 0; k < 4; ++k) blendOver(dst + k * 4, premultiplied(loadPixel(src + k * 4)));
    }
    for (; i < count; ++i, src += 4, dst += 4) blendOver(dst, premultiplied(loadPixel(src)));
  }
};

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
