// WindowPlacement: the show-all arithmetic between the window, the frame and the design.
#include "host/WindowPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/View.h"

namespace host {
namespace {

// Room left around a window opened on a screen smaller than the frame (title bar, panels).
constexpr float kScreenShare = 0.9f;

}  // namespace

Letterbox fitFrame(engine::Size frame, engine::Size window) {
  // Sizes that are not positive would lead to a division by zero or a useless scale.
  if (frame.width <= 0 || frame.height <= 0 || window.width <= 0 || window.height <= 0) return {};
  Letterbox box;
  // The smaller ratio makes both sides fit. A 1000x2000 frame in an 800x800 window has ratios 0.8
  // and 0.4, so it shows at 400x800 with its corner at (200, 0).
  box.scale = std::min(window.width / frame.width, window.height / frame.height);
  box.size = engine::Size(frame.width * box.scale, frame.height * box.scale);
  box.origin = engine::Vec2((window.width - box.size.width) / 2, (window.height - box.size.height) / 2);
  return box;
}

engine::Vec2 windowToFrame(const Letterbox& box, engine::Size frame, engine::Vec2 window) {
  // The scale must not be zero. In that example window x 100 gives -250, which is clamped to 0.
  const float x = (window.x - box.origin.x) / box.scale;
  const float y = (window.y - box.origin.y) / box.scale;
  return engine::Vec2(std::clamp(x, 0.0f, frame.width), std::clamp(y, 0.0f, frame.height));
}

bool onFrame(const Letterbox& box, engine::Vec2 window) {
  // The right and bottom edges are excluded: there, x 200 is on the frame and x 600 is not.
  return window.x >= box.origin.x && window.y >= box.origin.y && window.x < box.origin.x + box.size.width &&
         window.y < box.origin.y + box.size.height;
}

engine::Vec2 windowToDesign(const Letterbox& box, const engine::View& view, engine::Vec2 window) {
  return view.frameToDesign(windowToFrame(box, view.frameSize(), window));
}

engine::Size initialWindowSize(engine::Size frame, engine::Size usable) {
  float scale = 1;
  if (usable.width > 0 && usable.height > 0) {
    // The 1 keeps the frame from being enlarged. For 1000x2000 on a usable 1920x1000 the smallest
    // is 0.45, giving 450x900.
    scale = std::min(
        {1.0f, usable.width * kScreenShare / frame.width, usable.height * kScreenShare / frame.height});
  }
  return engine::Size(std::max(1.0f, std::round(frame.width * scale)),
                      std::max(1.0f, std::round(frame.height * scale)));
}

}  // namespace host
