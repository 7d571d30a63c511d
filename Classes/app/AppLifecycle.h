// The application object: launch set-up (view, design size, search paths, resolution folder, first
// screen) and the fixed background and foreground sequences, plus the interstitial pause hooks.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/PlatformApplication.h"

/// The one application; the native start hook creates it and it is never deleted.
class AppLifecycle : public engine::PlatformApplication {
 public:
  /// Design size of the short screen and of the tall one (height / width of 1.6375 and more).
  static constexpr float kDesignWidth = 320;
  static constexpr float kShortDesignHeight = 480;
  static constexpr float kTallDesignHeight = 568;
  static constexpr float kTallRatio = 1.6375f;
  /// Frames per second the game runs at.
  static constexpr double kFrameInterval = 0.025;

  /// Seconds (MyHelpers::getCurrentTime) of the last launch or return to the foreground.
  static double appActiveTime;
  /// The frame size seen at launch, in pixels.
  static engine::Size originalScreenSize;

  /// Connects the Java side's events (music stop, full-screen advert opened / closed) to their work.
  AppLifecycle();
  ~AppLifecycle() override = default;

  /// Red, green, blue, alpha 8 bits, depth 24, stencil 8.
  void setGLContextAttributes() override;
  /// Sets up the view and the asset lookup for the frame size, connects the ranking to the deal
  /// database, shows the first screen; always true.
  bool launch() override;
  /// Stops the frame loop; the first call after a return also saves and notifies (once).
  void enterBackground() override;
  /// Restarts the frame loop and resumes the game or the top screen's music.
  void enterForeground() override;
  /// Never called: a change of frame size after launch is not handled.
  void screenSizeChanged(int width, int height);

  /// Stores the time of coming to the front.
  static void onForeground();
  /// Pauses and saves a running game (else stops the music).
  static void pauseApp();
  /// Tells the screen on top that the app runs again; resumes a running game or the top music.
  static void restoreApp();
  /// A full-screen advert opened / closed (from the native bridge, on the game thread).
  static void afterInterstitialPresent();
  static void afterInterstitialDismiss();
  /// Hands the Java side's events to their work: the music stop to Sound, the full-screen advert
  /// hooks to the two above. The bridge delivers them on the game thread. Replaces earlier handlers.
  static void connectPlatformEvents();

  /// True between the first background step and the next return.
  bool isInBackground() const { return mInBackground; }

  /// What launch chose for a frame size; the launch table in one place.
  struct LaunchChoice {
    engine::Size designSize;
    engine::Size resourceSize;
    const char* resolutionFolder;
    float contentScale;
  };
  /// `highResolution` is true on an iPhone or iPad target, or when the frame is at least 540 wide and
  /// the device is not an old one.
  static LaunchChoice chooseLaunch(engine::Size frame, bool highResolution);

 private:
  bool mInBackground = false;
};
