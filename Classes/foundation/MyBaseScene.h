// The base of every screen and popup layer: the back key, the double-tap guard, the shared advert
// handles and the hooks through which the app and the native bridge reach the screen on top.
#pragma once

#include <string>

#include "AdService.h"
#include "engine/scene/Node.h"

/// A screen or popup layer. Concrete screens override only the hooks they need.
class MyBaseScene : public engine::Layer {
 public:
  /// Seconds two accepted clicks of one layer must lie apart.
  static constexpr double kClickGuardSeconds = 0.5;

  /// The shared advert handles (0: none); whichever screen removes them clears them for all.
  static AdHandle sAdhandle;

  /// The last child of the scene when it is a screen (the layer the app's steps and the platform
  /// talk to), else null.
  static MyBaseScene* lastChildScreen(engine::Scene* scene);
  static AdHandle sIconAd;
  static AdHandle sIconAdWall;

  /// Layer set-up plus the keyboard listener that hands the back key to onBackKey.
  bool init() override;
  /// Entering the running scene: creates the adverts and starts a backup the help page asked for.
  void onEnter() override;
  /// Leaving it: removes the icon adverts, keeps the banner.
  void onExit() override;

  /// The app came back to the foreground: the adverts are created again 0.2 s later.
  virtual void onAppEnterForeground();
  /// The app went to the background: every advert goes, the banner too.
  virtual void onAppEnterBackground();
  /// A native screen of the platform closed over the game view.
  virtual void onGameViewActivated() {}
  /// A native screen of the platform opened over the game view.
  virtual void onGameViewDeactivated() {}
  /// The back key, on the game thread: closes the popup on screen (by its own rule), or goes back
  /// one scene with the OK sound.
  virtual void onBackKey();
  /// The analytics screen name this screen reports again when it is back on top (the app returned
  /// to the foreground, a full-screen advert closed); empty, the default: it reports none.
  virtual std::string analyticsScreenName() const { return {}; }
  /// True for a screen that shows a native view over the game view (no popup may go over it).
  virtual bool isExistNativeView() { return false; }
  /// Landscape support; never triggered in this app.
  virtual bool isSupportLandscale() { return false; }
  virtual void screenSizeChanged() {}
  /// Creates this screen's adverts; nothing by default.
  virtual void createAd() {}
  /// Removes the icon adverts, and the banner too when `withBanner` is true.
  virtual void removeAllAd(bool withBanner);

  /// True when the click must be ignored: it came less than 0.5 s after the last accepted click of
  /// this layer. Ignored clicks do not move the guard.
  bool ignoreClick();
  /// Removes the icon and icon-wall adverts and clears their handles.
  void removeIconAd();
  /// Covers what lies above and below `node`'s frame with black layers added to `parent`.
  void hideTopAndBottom(engine::Node* node, engine::Node* parent);

 protected:
  /// While a popup is on screen, hands the back key to the front popup (or closes it when this is the
  /// front one) and answers true; false when no popup is on screen.
  bool backKeyToPopup();
  /// Monotonic seconds of the last accepted click; 0 before the first.
  double mLastClickTime = 0;
};
