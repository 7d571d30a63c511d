// Where the frame shows in the window, and back: show-all letterboxing from frame pixels to window
// pixels, and window points to design points through it and the view. Pure, so it is tested alone.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class View;
}

namespace host {

/// The frame uniformly scaled to fit the window, centred; bars fill the rest.
struct Letterbox {
  float scale = 1;
  /// The frame's top-left corner in window pixels (origin top left, y down).
  engine::Vec2 origin;
  /// The frame's size in window pixels.
  engine::Size size;
  bool operator==(const Letterbox&) const = default;
};

/// Show-all placement of `frame` in `window`; scale 1 at the origin for an empty frame or window.
Letterbox fitFrame(engine::Size frame, engine::Size window);

/// A window point → a frame pixel, clamped to the frame (a point in a bar maps to the nearest edge).
engine::Vec2 windowToFrame(const Letterbox& box, engine::Size frame, engine::Vec2 window);
/// Whether a window point falls on the frame rather than in a bar.
bool onFrame(const Letterbox& box, engine::Vec2 window);
/// A window point → design points (origin bottom left, y up), through the letterbox and the view.
engine::Vec2 windowToDesign(const Letterbox& box, const engine::View& view, engine::Vec2 window);

/// The window size to open with: the frame at scale 1, or scaled down uniformly to fit `usable` (the
/// screen's usable area) with a margin, in whole pixels.
engine::Size initialWindowSize(engine::Size frame, engine::Size usable);

}  // namespace host
