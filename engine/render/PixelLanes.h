// Pixel arithmetic for the raster's inner loops: one RGBA pixel spread into four 16-bit lanes of a 64-bit
// word, so a channel-wise multiply, interpolation or blend is one integer operation for all four channels.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render_detail {

// NOTE: a pixel's bytes are R, G, B, A in memory; read as one little-endian word, R is the low byte.
static_assert(std::endian::native == std::endian::little, "pixel words assume a little-endian machine");

/// Four lanes (R, G, B, A from the low end), each holding 0..65535 during a computation and 0..255 at rest.
using Lanes = uint64_t;

inline constexpr Lanes kLowBytes = 0x00FF00FF00FF00FFull;
inline constexpr Lanes kHalf = 0x0080008000800080ull;
inline constexpr Lanes kOnes = 0x0001000100010001ull;
inline constexpr int kAlphaShift = 48;

/// The rounded quotient by 255 of a value up to 65535 (exact for products of two bytes).
inline uint32_t div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline uint32_t loadPixel(const uint8_t* p) {
  uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

inline void storePixel(uint8_t* p, uint32_t word) {
  std::memcpy(p, &word, 4);
}

inline Lanes spread(uint32_t word) {
  Lanes x = word;
  x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
  return (x | (x << 8)) & kLowBytes;
}

inline uint32_t gather(Lanes x) {
  x &= kLowBytes;
  x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
  return uint32_t(x | (x >> 16));
}

inline uint32_t alphaOf(Lanes x) {
  return uint32_t(x >> kAlphaShift);
}

/// Every lane times k / 255, rounded as div255 rounds; lanes and k at most 255.
inline Lanes scale255(Lanes x, uint32_t k) {
  x = x * k + kHalf;
  return ((x + ((x >> 8) & kLowBytes)) >> 8) & kLowBytes;
}

/// A straight-alpha pixel word as premultiplied lanes.
inline Lanes premultiplied(uint32_t word) {
  const uint32_t a = word >> 24;
  if (a == 255) return spread(word);
  const Lanes colour = scale255(spread(word), a) & ~(Lanes(0xFF) << kAlphaShift);
  return colour | (Lanes(a) << kAlphaShift);
}

/// The lanes a weight w (0..256) of the way from x to y, rounded; lanes at most 255.
inline Lanes lerp(Lanes x, Lanes y, uint32_t w) {
  return ((x * (256 - w) + y * w + kHalf) >> 8) & kLowBytes;
}

/// Four texels weighted by wx across and wy down (each 0..255 of 256): down first, then across, each
/// step rounded.
inline Lanes bilinear(Lanes topLeft, Lanes topRight, Lanes bottomLeft, Lanes bottomRight, uint32_t wx,
                      uint32_t wy) {
  return lerp(lerp(topLeft, bottomLeft, wy), lerp(topRight, bottomRight, wy), wx);
}

#if defined(__SSE2__)
namespace vector {

// One pixel's lanes, as in Lanes, in the low half of an SSE2 register.
inline __m128i scale255(__m128i x, __m128i k) {
  x = _mm_add_epi16(_mm_mullo_epi16(x, k), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Both columns of two rows at once: down, then across, each step rounded as lerp rounds.
inline __m128i bilinearOpaque(uint64_t top, uint64_t bottom, uint32_t wx, uint32_t wy) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const __m128i upper = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(top)), zero);
  const __m128i lower = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(bottom)), zero);
  // No lane passes 255 * 256 + 128, so 16-bit lanes hold every step.
  const __m128i down =
      _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, _mm_set1_epi16(int16_t(256 - wy))),
                                                 _mm_mullo_epi16(lower, _mm_set1_epi16(int16_t(wy)))),
                                   half),
                     8);
  const int16_t left = int16_t(256 - wx), right = int16_t(wx);
  const __m128i weighted =
      _mm_mullo_epi16(down, _mm_set_epi16(right, right, right, right, left, left, left, left));
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), half), 8);
}

}  // namespace vector
#endif

/// The same for opaque pixels given as pairs of words (left in the low half) of two rows: one vector
/// operation for both columns where the machine has SSE2, with the same rounding.
inline Lanes bilinearOpaque(uint64_t top, uint64_t bottom, uint32_t wx, uint32_t wy) {
#if defined(__SSE2__)
  return Lanes(_mm_cvtsi128_si64(vector::bilinearOpaque(top, bottom, wx, wy)));
#else
  return bilinear(spread(uint32_t(top)), spread(uint32_t(top >> 32)), spread(uint32_t(bottom)),
                  spread(uint32_t(bottom >> 32)), wx, wy);
#endif
}

/// The most common turned picture pixel in one go where the machine has SSE2: opaque texels mixed,
/// faded by `opacity`, "source over" an opaque pixel, exactly as bilinearOpaque, scale255 and blendOver
/// would. False, with nothing drawn, where it does not apply (a see-through destination, or no SSE2).
inline bool bilinearOpaqueOverOpaque(uint8_t* dst, uint64_t top, uint64_t bottom, uint32_t wx, uint32_t wy,
                                     uint32_t opacity) {
#if defined(__SSE2__)
  const uint32_t below = loadPixel(dst);
  if ((below >> 24) != 255) return false;
  __m128i source = vector::bilinearOpaque(top, bottom, wx, wy);
  if (opacity != 255) source = vector::scale255(source, _mm_set1_epi16(int16_t(opacity)));
  // What shows of the pixel below: its lanes times 255 minus the source's alpha (lane 3).
  const __m128i inverse =
      _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3)));
  const __m128i kept =
      vector::scale255(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(below)), _mm_setzero_si128()), inverse);
  const __m128i out = _mm_add_epi16(source, kept);
  storePixel(dst, uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(out, out))));
  return true;
#else
  (void)dst, (void)top, (void)bottom, (void)wx, (void)wy, (void)opacity;
  return false;
#endif
}

/// Premultiplied lanes "source over" a straight-alpha destination pixel.
[[gnu::always_inline]] inline void blendOver(uint8_t* dst, Lanes src) {
  const uint32_t a = alphaOf(src);
  if (a == 0) return;
  if (a == 255) {
    storePixel(dst, gather(src));
    return;
  }
  const uint32_t below = loadPixel(dst);
  const uint32_t da = below >> 24;
  if (da == 255) {
    // Premultiplied channels never exceed their alpha, so no lane passes 255.
    storePixel(dst, gather(src + scale255(spread(below), 255 - a)));
    return;
  }
  // A see-through destination: the result's colour is weighted by each side's share of its alpha.
  const uint32_t kept = div255(da * (255 - a));
  const uint32_t outA = a + kept, half = outA / 2;
  auto channel = [&](int i) {
    const uint32_t s = uint32_t(src >> (16 * i)) & 0xFF, d = dst[i];
    return uint8_t(std::min<uint32_t>(255, (s * 255 + d * kept + half) / outA));
  };
  const uint8_t out[4] = {channel(0), channel(1), channel(2), uint8_t(std::min<uint32_t>(255, outA))};
  std::memcpy(dst, out, 4);
}

}  // namespace engine::render_detail
