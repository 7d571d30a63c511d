// Show-all placement of the design resolution inside the frame.
#include "engine/core/View.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {

View* View::create(const std::string& title, Size frameSize) {
  return createAutoreleased<View>(title, frameSize);
}

bool View::init(const std::string& title, Size frameSize) {
  mTitle = title;
  setFrameSize(frameSize);
  return true;
}

void View::setFrameSize(Size pixels) {
  if (!std::isfinite(pixels.width) || !std::isfinite(pixels.height) || pixels.width < 0 ||
      pixels.height < 0) {
    logf(LogPriority::Error, "View", "frame size %f x %f refused", pixels.width, pixels.height);
    return;
  }
  mFrameSize = pixels;
  changed();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) {
    logf(LogPriority::Error, "View", "design resolution %f x %f refused", width, height);
    return;
  }
  mDesignSize = Size(width, height);
  mPolicy = policy;
  mHasDesign = true;
  changed();
}

float View::scale() const {
  if (!mHasDesign) return 1;
  switch (mPolicy) {
    case ResolutionPolicy::ShowAll: {
      float s = std::min(mFrameSize.width / mDesignSize.width, mFrameSize.height / mDesignSize.height);
      // NOTE: an empty frame has no placement; scale 1 keeps conversions finite.
      return s > 0 ? s : 1;
    }
  }
  return 1;
}

float View::scaleX() const {
  return scale();
}
float View::scaleY() const {
  return scale();
}

Rect View::viewportInFrame() const {
  if (!mHasDesign) return Rect(Vec2(), mFrameSize);
  float s = scale();
  Size shown(mDesignSize.width * s, mDesignSize.height * s);
  return Rect((mFrameSize.width - shown.width) / 2, (mFrameSize.height - shown.height) / 2, shown.width,
              shown.height);
}

Vec2 View::frameToDesign(Vec2 framePixel) const {
  Rect vp = viewportInFrame();
  float s = scale();
  // Pixels from the viewport's bottom edge, then into points.
  float fromBottom = vp.getMaxY() - framePixel.y;
  return Vec2((framePixel.x - vp.getMinX()) / s, fromBottom / s);
}

Vec2 View::designToFrame(Vec2 designPoint) const {
  Rect vp = viewportInFrame();
  float s = scale();
  return Vec2(vp.getMinX() + designPoint.x * s, vp.getMaxY() - designPoint.y * s);
}

Vec2 View::getVisibleOrigin() const {
  return Vec2();
}

Size View::getVisibleSize() const {
  return mHasDesign ? mDesignSize : mFrameSize;
}

void View::changed() {
  if (mOnChange) mOnChange();
}

}  // namespace engine
