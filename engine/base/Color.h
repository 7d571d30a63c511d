// Colours: 8-bit RGB, RGBA, and conversion from the 0xRRGGBB integers the game uses.
#pragma once

#include <cstdint>

namespace engine {

// Stores colours as plain 8-bit channels that can be used in constant expressions. Both types
// start as white, the second fully opaque. Packed integers enter and leave through the
// three-channel type, which is joined with an alpha to make the other, and rgb() drops that alpha
// again.
struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  /// From 0xRRGGBB.
  static constexpr Color3B fromRGB(uint32_t rgb) {
    // 0x3366CC gives 0x33, 0x66 and 0xCC; bits above the low 24 are ignored.
    return Color3B(uint8_t((rgb >> 16) & 0xFF), uint8_t((rgb >> 8) & 0xFF), uint8_t(rgb & 0xFF));
  }
  constexpr uint32_t toRGB() const { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }
  constexpr bool operator==(const Color3B&) const = default;

  static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
  constexpr Color3B rgb() const { return Color3B(r, g, b); }
  constexpr bool operator==(const Color4B&) const = default;
};

// Defined outside the struct because a type is incomplete inside its own body.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

}  // namespace engine
