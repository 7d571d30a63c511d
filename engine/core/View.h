// The game view: frame size in pixels, design resolution and the show-all placement between them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

/// How a design resolution is placed inside the frame.
enum class ResolutionPolicy {
  /// The whole design shows, uniformly scaled, letterboxed and centred.
  ShowAll,
};

/// The frame (the device surface, in pixels) and the design space the game lays out in (points).
///
/// Frame pixel coordinates have their origin top left with y down, as a touch screen gives them;
/// design points have their origin bottom left with y up.
class View : public Object {
 public:
  static constexpr const char* kDefaultTitle = "My Game";

  /// An autoreleased view with the title and a frame of frameSize pixels.
  static View* create(const std::string& title, Size frameSize = Size());
  bool init(const std::string& title, Size frameSize);

  const std::string& title() const { return mTitle; }
  void setTitle(const std::string& title) { mTitle = title; }

  Size frameSize() const { return mFrameSize; }
  /// A size with a negative or non-finite side is refused with a log line.
  void setFrameSize(Size pixels);

  /// Sets the design resolution; a side that is not positive is refused with a log line.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  bool hasDesignResolution() const { return mHasDesign; }
  /// The design size; (0, 0) until one is set.
  Size designResolutionSize() const { return mDesignSize; }
  ResolutionPolicy resolutionPolicy() const { return mPolicy; }

  /// Pixels per design point (1 until a design resolution is set).
  float scaleX() const;
  float scaleY() const;
  /// The letterboxed area the design occupies, in frame pixels (origin top left).
  Rect viewportInFrame() const;
  /// Frame pixels (origin top left, y down) → design points (origin bottom left, y up).
  Vec2 frameToDesign(Vec2 framePixel) const;
  /// Design points → frame pixels (origin top left, y down).
  Vec2 designToFrame(Vec2 designPoint) const;
  /// A design rectangle (its bottom-left corner and size, in points) → the same rectangle in frame
  /// pixels (its top-left corner and size), for native views laid over the game. Computed as exact
  /// fractions in double, so a value that is whole on paper comes out whole and survives an int cast
  /// (a 30-point height at 1024 / 480 is 64 pixels, never 63.99…). Null while the frame or the design
  /// has an empty side.
  std::optional<Rect> designRectToFrame(Vec2 origin, Size size) const;

  /// The part of the design space that shows: the design itself under show-all, the frame before.
  Vec2 getVisibleOrigin() const;
  Size getVisibleSize() const;

  /// Called after every change of frame or design size (the runtime keeps the window size in step).
  void setChangeHandler(std::function<void()> handler) { mOnChange = std::move(handler); }

 private:
  float scale() const;
  void changed();

  std::string mTitle;
  Size mFrameSize;
  Size mDesignSize;
  bool mHasDesign = false;
  ResolutionPolicy mPolicy = ResolutionPolicy::ShowAll;
  std::function<void()> mOnChange;
};

}  // namespace engine
