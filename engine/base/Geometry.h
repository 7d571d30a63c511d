// Points, sizes, rectangles and 2D affine transforms in design points (origin bottom left, y up).
#pragma once

#include <cmath>

namespace engine {

// Provides small float value types for layout: a rectangle is built from a point and a size, and
// an affine transform maps points directly and rectangles through their corners. Operations return
// new values and leave their operands unchanged. Equality compares floats exactly, so computed
// results that differ by rounding are unequal.
struct Vec2 {
  float x = 0;
  float y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
  constexpr bool operator==(const Vec2&) const = default;
  // hypot avoids the overflow that squaring large differences could cause.
  float distance(Vec2 o) const { return std::hypot(x - o.x, y - o.y); }
  float length() const { return std::hypot(x, y); }
};

struct Size {
  float width = 0;
  float height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size&) const = default;
};

// Sizes are not normalised: with a width of -4 the maximum x lies below the minimum, and
// containsPoint accepts no point.
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr bool operator==(const Rect&) const = default;

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMidX() const { return origin.x + size.width / 2; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr float getMidY() const { return origin.y + size.height / 2; }
  /// Edges included, as hit tests expect.
  constexpr bool containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // Tests for a gap on either axis and negates it, so touching edges count: (0, 0, 10, 10) meets
  // (10, 0, 5, 5).
  constexpr bool intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  /// Smallest rectangle holding both.
  Rect unionWith(const Rect& r) const;
};

/// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  // The defaults form the identity, which identity() relies on.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  // (a, b) is where the x axis goes and (c, d) the y axis: with a=0, b=1, c=-1, d=0, (1, 0) maps
  // to (0, 1).
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Rect apply(const Rect& r) const;
  /// this then `then`: the result maps p to then.apply(this->apply(p)).
  AffineTransform concat(const AffineTransform& then) const;
  AffineTransform inverse() const;
};

}  // namespace engine
