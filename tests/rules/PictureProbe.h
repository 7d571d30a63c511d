// Reading the colours of a table picture back: what lies at a scene point of the play area.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Classes/cardgame/TCard.h"
#include "engine/base/Geometry.h"
#include "engine/resources/Image.h"

namespace livetable {

/// The colour at a scene point of the play area (origin bottom left).
inline engine::Color4B colourAt(const engine::Image& image, engine::Vec2 p) {
  const int x = int(p.x), y = image.height() - 1 - int(p.y);
  const uint8_t* px = &image.rgba()[std::size_t((y * image.width() + x) * 4)];
  return engine::Color4B(px[0], px[1], px[2], px[3]);
}
/// The table's green background.
inline bool isFelt(engine::Color4B c) {
  return c.r == 20 && c.g == 110 && c.b == 60;
}
/// The blue card back.
inline bool isBack(engine::Color4B c) {
  return c.b > 150 && c.r < 100;
}
/// The white of a card face.
inline bool isFace(engine::Color4B c) {
  return c.r > 200 && c.g > 200 && c.b > 200;
}
/// The dark green inside an empty place's outline.
inline bool isSpot(engine::Color4B c) {
  return c.r == 10 && c.g == 80 && c.b == 40;
}
/// A point inside a card's upper part (the part the next card of a fan leaves free), clear of its
/// glyphs.
inline engine::Vec2 upperInside(const TCard* card) {
  const float w = float(TCard::mStandardWidth);
  return card->getPosition() + engine::Vec2(w * 0.25f, w * 0.5f);
}

}  // namespace livetable
