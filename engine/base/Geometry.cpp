// Rectangle union and affine transform arithmetic.
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

// Computes bounding rectangles from minimum and maximum edges, and combines and inverts affine
// transforms. An empty rectangle still counts in a union: a default one joined with (5, 5, 1, 1)
// gives (0, 0, 6, 6).
Rect Rect::unionWith(const Rect& r) const {
  float minX = std::min(getMinX(), r.getMinX());
  float minY = std::min(getMinY(), r.getMinY());
  float maxX = std::max(getMaxX(), r.getMaxX());
  float maxY = std::max(getMaxY(), r.getMaxY());
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The result is the upright box around the four mapped corners, so a rotated rectangle usually
// grows.
Rect AffineTransform::apply(const Rect& r) const {
  Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
               apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Order matters: doubling and then moving by 10 takes x = 3 to 16, the reverse to 26.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
  return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
          c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::inverse() const {
  float det = a * d - b * c;
  // A transform that flattens the plane has no inverse; callers get the identity with no other
  // sign of it.
  if (det == 0) return identity();
  float k = 1.0f / det;
  return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

}  // namespace engine
