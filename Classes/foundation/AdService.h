// The advert service: native adverts of the platform laid over the game view, known by int handles.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"

/// The opaque id of one native advert as the platform returned it; 0 means none.
using AdHandle = int;

/// Static operations; positions are design-space rectangles (lower-left corner and size).
/// A missing Java method gives a null handle on creation and no action otherwise.
class AdService {
 public:
  /// The standard banner; creating it also remembers its position.
  static constexpr const char* AD_BANNER = "";
  static constexpr const char* AD_ICON = "icon";
  static constexpr const char* AD_RECTANGLE = "rectangle";

  /// Hears about the advert wall (the play screen derives it).
  class AdEventListener {
   public:
    virtual ~AdEventListener() {}
    virtual void onViewWallPresented() {}
    virtual void onViewWallDismissed() {}
  };

  /// Told when a full-screen advert opens or closes over the screen on top.
  class MyInterstitialDelegate {
   public:
    virtual void onInterstitialPresent() = 0;
    virtual void onInterstitialDismiss() = 0;

   protected:
    ~MyInterstitialDelegate() = default;
  };

  /// The advert wall's handle, stored by the screens that start it.
  static AdHandle wallHandle;

  /// A new advert of `unit` spanning from the left edge; a banner's position is remembered first.
  static AdHandle createAd(const char* unit, engine::Vec2 position, engine::Size size);
  /// The house advert; the design width goes last.
  static AdHandle createMyCorpAd(const char* unit, engine::Vec2 position, engine::Size size);
  /// Moves an advert (the handle is passed on untested) and remembers the banner position.
  static void moveAd(AdHandle handle, engine::Vec2 position, engine::Size size);
  /// Nothing for a null handle.
  static void showAd(AdHandle handle, bool visible);
  static void removeAd(AdHandle handle);
  /// The same as removeAd.
  static void hideAd(AdHandle handle);
  static AdHandle startWall();
  static void showWall(AdHandle handle);
  static void showInterstitialAd(bool flag);
  static AdHandle startRectangleAd();
  /// Keeps the converted x (no forcing to the left edge).
  static void showRectangleAd(AdHandle handle, engine::Vec2 position, engine::Size size);
  static void setBannerAdUse(bool use);
  static void addAdEventListener(AdEventListener* listener) { (void)listener; }
  static void removeAdEventListener(AdEventListener* listener) { (void)listener; }

  /// One icon advert per rectangle (design rectangles); the last handle.
  static AdHandle createIconAd(const char* unit, const std::vector<engine::Rect>& rects, bool flag);
  static AdHandle createIconAdWall(const char* unit, engine::Vec2 position, engine::Size size);
  /// The position last given to a banner creation or a move.
  static engine::Vec2 getBannerOrigin();
  static void initAdAndAny() {}
  static bool isBackgroundAd() { return false; }

  /// Forgets the banner origin and the wall handle (tests).
  static void resetState();

 private:
  AdService() = delete;
};
