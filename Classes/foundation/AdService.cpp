// The advert service over the Java side's advert helpers.
#include "AdService.h"

#include <cstring>

#include "MyOSService.h"
#include "MyOSServiceMethods.h"
#include "engine/jni/JavaCall.h"

using engine::JavaCall;

// Forwards advert requests to the Java side through JavaCall and hands back its int handles, with
// 0 standing in when a creating call yields no value. Requests that carry a place on the screen
// first go through nativeRect, which turns a scene rectangle into whole native pixels. The state
// kept here is the last banner position, in scene units, and the wall handle.
AdHandle AdService::wallHandle = 0;

namespace {

engine::Vec2 gBannerOrigin;

struct PixelRect {
  int x, y, w, h;
};

PixelRect nativeRect(engine::Vec2 position, engine::Size size) {
  const engine::Rect r = MyOSService::convertScenePointSize2NativeRect(position, size);
  // The casts cut off fractions, so a converted width of 319.9 is sent as 319.
  return {static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), static_cast<int>(r.size.width),
          static_cast<int>(r.size.height)};
}

bool isBanner(const char* unit) {
  // The null test must come first, because strcmp on a null pointer is undefined. The match is by
  // content, so a copy of the banner unit's text counts too.
  return unit != nullptr && std::strcmp(unit, AdService::AD_BANNER) == 0;
}

}  // namespace

AdHandle AdService::createAd(const char* unit, engine::Vec2 position, engine::Size size) {
  // Stored before the Java call, so the origin changes even when creation then fails and returns
  // 0.
  if (isBanner(unit)) gBannerOrigin = position;
  const PixelRect r = nativeRect(position, size);
  // The converted x is dropped and 0 sent in its place, while the width stays the converted one.
  return JavaCall::callInt(JavaMethods::createAd, {unit, 0, r.y, r.w, r.h}).value_or(0);
}

AdHandle AdService::createMyCorpAd(const char* unit, engine::Vec2 position, engine::Size size) {
  const PixelRect r = nativeRect(position, size);
  // The last argument is the unconverted width: a size.width of 320.5 goes out as 320, beside r.w
  // in native pixels.
  return JavaCall::callInt(JavaMethods::createMyCorpAd,
                           {unit, 0, r.y, r.w, r.h, static_cast<int>(size.width)})
      .value_or(0);
}

void AdService::moveAd(AdHandle handle, engine::Vec2 position, engine::Size size) {
  // The handle is not checked against a unit, so moving an advert of another kind also sets this
  // origin.
  gBannerOrigin = position;
  const PixelRect r = nativeRect(position, size);
  JavaCall::callVoid(JavaMethods::moveAd, {handle, 0, r.y, r.w, r.h});
}

void AdService::showAd(AdHandle handle, bool visible) {
  // A failed creation gives 0, so callers may pass its result on without testing it.
  if (handle == 0) return;
  JavaCall::callVoid(JavaMethods::showAd, {handle, visible});
}

void AdService::removeAd(AdHandle handle) {
  if (handle == 0) return;
  JavaCall::callVoid(JavaMethods::removeAd, {handle});
}

void AdService::hideAd(AdHandle handle) {
  removeAd(handle);
}

AdHandle AdService::startWall() {
  // The handle is only returned; wallHandle changes when the caller stores it there.
  return JavaCall::callInt(JavaMethods::startWall).value_or(0);
}

void AdService::showWall(AdHandle handle) {
  JavaCall::callVoid(JavaMethods::showWall, {handle});
}

void AdService::showInterstitialAd(bool flag) {
  JavaCall::callVoid(JavaMethods::showInterstitial, {flag});
}

AdHandle AdService::startRectangleAd() {
  return JavaCall::callInt(JavaMethods::createRectangleAd).value_or(0);
}

void AdService::showRectangleAd(AdHandle handle, engine::Vec2 position, engine::Size size) {
  const PixelRect r = nativeRect(position, size);
  JavaCall::callVoid(JavaMethods::showRectangleAd, {handle, r.x, r.y, r.w, r.h});
}

void AdService::setBannerAdUse(bool use) {
  JavaCall::callVoid(JavaMethods::setBannerAdUse, {use});
}

AdHandle AdService::createIconAd(const char* unit, const std::vector<engine::Rect>& rects, bool flag) {
  AdHandle last = 0;
  const int count = static_cast<int>(rects.size());
  for (const engine::Rect& rect : rects) {
    const PixelRect r = nativeRect(rect.origin, rect.size);
    // Each call carries the full number of icons. Handles 7, 8 and 9 for three rectangles give 9,
    // and an empty list makes no call and gives 0.
    last = JavaCall::callInt(JavaMethods::createIconAdAdd, {unit, r.x, r.y, r.w, r.h, count, flag ? 1 : 0})
               .value_or(0);
  }
  return last;
}

AdHandle AdService::createIconAdWall(const char* unit, engine::Vec2 position, engine::Size size) {
  const PixelRect r = nativeRect(position, size);
  return JavaCall::callInt(JavaMethods::createIconAdWall, {unit, r.x, r.y, r.w, r.h}).value_or(0);
}

engine::Vec2 AdService::getBannerOrigin() {
  return gBannerOrigin;
}

void AdService::resetState() {
  // Only the values held here are cleared. No Java call is made, so adverts already created stay
  // as they are.
  gBannerOrigin = engine::Vec2();
  wallHandle = 0;
}
