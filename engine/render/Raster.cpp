// Scanline drawing of affine-mapped rectangles: row spans, the samplers and the source-over blend.
#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/resources/Image.h"

namespace engine {
namespace {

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

inline uint32_t div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// A premultiplied source pixel over a straight-alpha destination pixel.
[[gnu::always_inline]] inline void blend(uint8_t* dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a == 0) return;
  if (a >= 255) {
    dst[0] = uint8_t(r);
    dst[1] = uint8_t(g);
    dst[2] = uint8_t(b);
    dst[3] = 255;
    return;
  }
  const uint32_t inverse = 255 - a;
  const uint32_t da = dst[3];
  if (da == 255) {
    dst[0] = uint8_t(std::min<uint32_t>(255, r + div255(dst[0] * inverse)));
    dst[1] = uint8_t(std::min<uint32_t>(255, g + div255(dst[1] * inverse)));
    dst[2] = uint8_t(std::min<uint32_t>(255, b + div255(dst[2] * inverse)));
    return;
  }
  const uint32_t kept = div255(da * inverse);  // the destination's share of the result's alpha
  const uint32_t outA = a + kept;
  const uint32_t half = outA / 2;
  dst[0] = uint8_t(std::min<uint32_t>(255, (r * 255 + dst[0] * kept + half) / outA));
  dst[1] = uint8_t(std::min<uint32_t>(255, (g * 255 + dst[1] * kept + half) / outA));
  dst[2] = uint8_t(std::min<uint32_t>(255, (b * 255 + dst[2] * kept + half) / outA));
  dst[3] = uint8_t(std::min<uint32_t>(255, outA));
}

// The paint applied to a premultiplied colour.
struct PaintMul {
  uint32_t r, g, b, opacity;
  bool plain;
  explicit PaintMul(const Paint& p)
      : r(p.color.r),
        g(p.color.g),
        b(p.color.b),
        opacity(p.opacity),
        plain(p.color == Color3B::WHITE && p.opacity == 255) {}
  [[gnu::always_inline]] inline void put(uint8_t* dst, uint32_t pr, uint32_t pg, uint32_t pb,
                                         uint32_t pa) const {
    if (!plain) {
      pr = div255(div255(pr * r) * opacity);
      pg = div255(div255(pg * g) * opacity);
      pb = div255(div255(pb * b) * opacity);
      pa = div255(pa * opacity);
    }
    blend(dst, pr, pg, pb, pa);
  }
};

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
  uint8_t* pixels = target.pixels().data();
  const int width = target.width();
  for (int y = box.y0; y < box.y1; ++y) {
    const double yc = y + 0.5;
    // Unit coordinates of the centre of pixel x = 0 on this row.
    const double s0 = pixelToUnit.a * 0.5 + pixelToUnit.c * yc + pixelToUnit.tx;
    const double t0 = pixelToUnit.b * 0.5 + pixelToUnit.d * yc + pixelToUnit.ty;
    double lo = box.x0, hi = box.x1;
    bool empty = false;
    for (auto [v0, dv] : {std::pair{s0, ds}, std::pair{t0, dt}}) {
      if (std::fabs(dv) < 1e-12) {
        empty = empty || v0 < 0 || v0 >= 1;
        continue;
      }
      const double e0 = -v0 / dv, e1 = (1 - v0) / dv;
      lo = std::max(lo, std::min(e0, e1));
      hi = std::min(hi, std::max(e0, e1));
    }
    if (empty || lo > hi) continue;
    int xa = std::max(box.x0, int(std::floor(lo)) - 1);
    int xb = std::min(box.x1, int(std::ceil(hi)) + 2);
    auto inside = [&](int x) {
      const double s = s0 + ds * x, t = t0 + dt * x;
      return s >= 0 && s < 1 && t >= 0 && t < 1;
    };
    while (xa < xb && !inside(xa)) ++xa;
    while (xb > xa && !inside(xb - 1)) --xb;
    if (xa >= xb) continue;
    shader.span(pixels + (size_t(y) * size_t(width) + size_t(xa)) * 4, xb - xa, s0 + ds * xa, t0 + dt * xa,
                ds, dt);
  }
}

struct FillShader {
  uint32_t r, g, b, a;
  void span(uint8_t* dst, int count, double, double, double, double) const {
    if (a >= 255) {
      const uint8_t pixel[4] = {uint8_t(r), uint8_t(g), uint8_t(b), 255};
      for (int i = 0; i < count; ++i, dst += 4) std::memcpy(dst, pixel, 4);
      return;
    }
    for (int i = 0; i < count; ++i, dst += 4) blend(dst, r, g, b, a);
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

// Reads a picture (4 channels) or a mask (1 channel) through a texel map.
template <int Channels>
struct Sampler {
  const uint8_t* data;
  int stride;  // pixels per row
  TexelMap map;

  // Premultiplied value of one texel; a mask gives its coverage as alpha with white colour.
  inline void texel(int x, int y, uint32_t& r, uint32_t& g, uint32_t& b, uint32_t& a) const {
    const uint8_t* p = data + (size_t(y) * size_t(stride) + size_t(x)) * Channels;
    if constexpr (Channels == 1) {
      r = g = b = a = p[0];
    } else {
      a = p[3];
      if (a == 255) {
        r = p[0], g = p[1], b = p[2];
      } else {
        r = div255(p[0] * a), g = div255(p[1] * a), b = div255(p[2] * a);
      }
    }
  }
  inline void nearest(double tx, double ty, uint32_t& r, uint32_t& g, uint32_t& b, uint32_t& a) const {
    const int x = std::clamp(int(std::floor(tx)), map.minX, map.maxX);
    const int y = std::clamp(int(std::floor(ty)), map.minY, map.maxY);
    texel(x, y, r, g, b, a);
  }
  inline void bilinear(double tx, double ty, uint32_t& r, uint32_t& g, uint32_t& b, uint32_t& a) const {
    const double fx = tx - 0.5, fy = ty - 0.5;
    const double flx = std::floor(fx), fly = std::floor(fy);
    const uint32_t wx = uint32_t((fx - flx) * 256), wy = uint32_t((fy - fly) * 256);
    const int x0 = std::clamp(int(flx), map.minX, map.maxX),
              x1 = std::clamp(int(flx) + 1, map.minX, map.maxX);
    const int y0 = std::clamp(int(fly), map.minY, map.maxY),
              y1 = std::clamp(int(fly) + 1, map.minY, map.maxY);
    const uint32_t w[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
    const int xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    uint32_t sr = 0, sg = 0, sb = 0, sa = 0;
    for (int i = 0; i < 4; ++i) {
      uint32_t tr, tg, tb, ta;
      texel(xs[i], ys[i], tr, tg, tb, ta);
      sr += w[i] * tr, sg += w[i] * tg, sb += w[i] * tb, sa += w[i] * ta;
    }
    r = (sr + 32768) >> 16, g = (sg + 32768) >> 16, b = (sb + 32768) >> 16, a = (sa + 32768) >> 16;
  }
};

// Texel positions in 32.32 fixed point: nearest sampling steps along a span with integer adds only.
constexpr double kFixedOne = 4294967296.0;

inline int64_t toFixed(double v) {
  return int64_t(std::floor(v * kFixedOne));
}

inline int fixedFloor(int64_t v) {
  return int(v >> 32);  // arithmetic shift: rounds toward minus infinity
}

template <int Channels>
struct PictureShader {
  Sampler<Channels> sampler;
  PaintMul paint;
  bool nearest;

  void span(uint8_t* dst, int count, double s, double t, double ds, double dt) const {
    const TexelMap& m = sampler.map;
    double tx = m.x0 + m.xs * s + m.xt * t, ty = m.y0 + m.ys * s + m.yt * t;
    const double dtx = m.xs * ds + m.xt * dt, dty = m.ys * ds + m.yt * dt;
    if (nearest) {
      spanNearest(dst, count, tx, ty, dtx, dty);
      return;
    }
    for (int i = 0; i < count; ++i, dst += 4, tx += dtx, ty += dty) {
      uint32_t r, g, b, a;
      sampler.bilinear(tx, ty, r, g, b, a);
      paint.put(dst, r, g, b, a);
    }
  }

  void spanNearest(uint8_t* dst, int count, double tx, double ty, double dtx, double dty) const {
    const TexelMap& m = sampler.map;
    int64_t fx = toFixed(tx), fy = toFixed(ty);
    const int64_t stepX = int64_t(std::llround(dtx * kFixedOne)),
                  stepY = int64_t(std::llround(dty * kFixedOne));
    // The texels are a line, so the span stays inside the clamp box when both of its ends do.
    const int64_t lastX = fx + stepX * (count - 1), lastY = fy + stepY * (count - 1);
    const bool inside = std::min(fixedFloor(fx), fixedFloor(lastX)) >= m.minX &&
                        std::max(fixedFloor(fx), fixedFloor(lastX)) <= m.maxX &&
                        std::min(fixedFloor(fy), fixedFloor(lastY)) >= m.minY &&
                        std::max(fixedFloor(fy), fixedFloor(lastY)) <= m.maxY;
    if (inside && stepY == 0 && stepX == int64_t(kFixedOne) && Channels == 4 && paint.plain) {
      copyRow(dst, count, fixedFloor(fx), fixedFloor(fy));
      return;
    }
    for (int i = 0; i < count; ++i, dst += 4, fx += stepX, fy += stepY) {
      int x = fixedFloor(fx), y = fixedFloor(fy);
      if (!inside) {
        x = std::clamp(x, m.minX, m.maxX);
        y = std::clamp(y, m.minY, m.maxY);
      }
      uint32_t r, g, b, a;
      sampler.texel(x, y, r, g, b, a);
      paint.put(dst, r, g, b, a);
    }
  }

  // One picture pixel per image pixel, untinted: opaque texels are copied as they are.
  void copyRow(uint8_t* dst, int count, int x, int y) const {
    const uint8_t* src = sampler.data + (size_t(y) * size_t(sampler.stride) + size_t(x)) * Channels;
    for (int i = 0; i < count; ++i, dst += 4, src += 4) {
      if (src[3] == 255) {
        std::memcpy(dst, src, 4);
      } else if (src[3] != 0) {
        const uint32_t a = src[3];
        blend(dst, div255(src[0] * a), div255(src[1] * a), div255(src[2] * a), a);
      }
    }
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
  FillShader shader{div255(paint.color.r * a), div255(paint.color.g * a), div255(paint.color.b * a), a};
  if (a == 0) return;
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
