// The picture shader of the raster: reading a picture or a coverage mask along a span of image pixels,
// nearest or bilinear, in fixed point, through the paint, onto the image. Used by Raster.cpp only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

#include "engine/render/PixelLanes.h"
#include "engine/render/Raster.h"

namespace engine::render_detail {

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
  /// Untinted: at most an opacity to apply.
  bool fadeOnly() const { return mKind != Kind::Tinted; }
  uint32_t opacity() const { return mOpacity; }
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

// Where a unit coordinate lands in a picture: texel = origin + along s + along t; clamped to a box.
struct TexelMap {
  double x0, xs, xt, y0, ys, yt;
  int minX, minY, maxX, maxY;  // inclusive clamp box
};

// Texel positions in 32.32 fixed point: samplers step along a span with integer adds only.
inline constexpr double kFixedOne = 4294967296.0;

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
      uint64_t top, bottom;
      pairs(x0, x1, y0, y1, top, bottom);
      return mix(top, bottom, wx, wy);
    }
  }

  // Each row's two texels as one word pair (left in the low half); side by side in the picture unless
  // clamped to its edge.
  void pairs(int x0, int x1, int y0, int y1, uint64_t& top, uint64_t& bottom) const {
    if (x1 == x0 + 1) {
      std::memcpy(&top, at(x0, y0), 8);
      std::memcpy(&bottom, at(x0, y1), 8);
      return;
    }
    top = loadPixel(at(x0, y0)) | uint64_t(loadPixel(at(x1, y0))) << 32;
    bottom = loadPixel(at(x0, y1)) | uint64_t(loadPixel(at(x1, y1))) << 32;
  }

  static bool opaque(uint64_t top, uint64_t bottom) { return (top & bottom & kPairAlphas) == kPairAlphas; }

  static Lanes mix(uint64_t top, uint64_t bottom, uint32_t wx, uint32_t wy) {
    if (((top | bottom) & kPairAlphas) == 0) return 0;
    if (opaque(top, bottom)) return bilinearOpaque(top, bottom, wx, wy);
    return render_detail::bilinear(premultiplied(uint32_t(top)), premultiplied(uint32_t(top >> 32)),
                                   premultiplied(uint32_t(bottom)), premultiplied(uint32_t(bottom >> 32)), wx,
                                   wy);
  }

  static constexpr uint64_t kPairAlphas = 0xFF000000FF000000ull;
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

  // The corners of the texel square at (fx, fy), clamped where the span may reach past the edge.
  template <bool Clamped>
  void corners(int64_t fx, int64_t fy, int& x0, int& x1, int& y0, int& y1) const {
    const TexelMap& m = sampler.map;
    const int x = fixedFloor(fx), y = fixedFloor(fy);
    x0 = x, x1 = x + 1, y0 = y, y1 = y + 1;
    if constexpr (Clamped) {
      x0 = std::clamp(x0, m.minX, m.maxX), x1 = std::clamp(x1, m.minX, m.maxX);
      y0 = std::clamp(y0, m.minY, m.maxY), y1 = std::clamp(y1, m.minY, m.maxY);
    }
  }

  template <bool Clamped>
  void bilinearRun(uint8_t* dst, int from, int to, int64_t fx, int64_t fy, int64_t stepX,
                   int64_t stepY) const {
    fx += stepX * from;
    fy += stepY * from;
    dst += size_t(from) * 4;
    for (int i = from; i < to; ++i, dst += 4, fx += stepX, fy += stepY) {
      int x0, x1, y0, y1;
      corners<Clamped>(fx, fy, x0, x1, y0, y1);
      const uint32_t wx = fixedWeight(fx), wy = fixedWeight(fy);
      Lanes texel;
      if constexpr (Channels == 4) {
        uint64_t top, bottom;
        sampler.pairs(x0, x1, y0, y1, top, bottom);
        if (paint.fadeOnly() && sampler.opaque(top, bottom) &&
            bilinearOpaqueOverOpaque(dst, top, bottom, wx, wy, paint.opacity())) {
          continue;
        }
        texel = sampler.mix(top, bottom, wx, wy);
      } else {
        texel = sampler.bilinear(x0, x1, y0, y1, wx, wy);
      }
      if (texel != 0) blendOver(dst, paint.apply(texel));
    }
  }

  /// The premultiplied texels a bilinear span would draw (before the paint and the blend), one word
  /// per pixel, so a picture drawn again at the same place can be drawn from them.
  void sampleBilinear(uint32_t* out, int count, double s, double t, double ds, double dt) const {
    const TexelMap& m = sampler.map;
    const double tx = m.x0 + m.xs * s + m.xt * t, ty = m.y0 + m.ys * s + m.yt * t;
    const double dtx = m.xs * ds + m.xt * dt, dty = m.ys * ds + m.yt * dt;
    const int64_t fx = toFixed(tx - 0.5), fy = toFixed(ty - 0.5);
    const int64_t stepX = fixedStep(dtx), stepY = fixedStep(dty);
    const auto [first, last] = unclampedRange(fx, fy, stepX, stepY, count);
    sampleRun<true>(out, 0, first, fx, fy, stepX, stepY);
    sampleRun<false>(out, first, last, fx, fy, stepX, stepY);
    sampleRun<true>(out, std::max(first, last), count, fx, fy, stepX, stepY);
  }

  template <bool Clamped>
  void sampleRun(uint32_t* out, int from, int to, int64_t fx, int64_t fy, int64_t stepX,
                 int64_t stepY) const {
    static_assert(Channels == 4, "masks are drawn as they are");
    fx += stepX * from;
    fy += stepY * from;
    for (int i = from; i < to; ++i, fx += stepX, fy += stepY) {
      int x0, x1, y0, y1;
      corners<Clamped>(fx, fy, x0, x1, y0, y1);
      uint64_t top, bottom;
      sampler.pairs(x0, x1, y0, y1, top, bottom);
      out[i] = gather(sampler.mix(top, bottom, fixedWeight(fx), fixedWeight(fy)));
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

}  // namespace engine::render_detail
