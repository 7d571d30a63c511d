// The desktop host: sets the engine up as a phone would, runs the app's start-up, drives frames.
#pragma once

#include <string>
#include <vector>

#include "host/HostOptions.h"

namespace host {

struct HostReport {
  long frames = 0;
  double seconds = 0;
  bool settingsLoaded = false;
  bool sceneRunning = false;
  bool ended = false;
  std::string writablePath;
  std::string preferenceFile;
  /// Whether the screenshot asked for was written (false when none was asked for).
  bool screenshotWritten = false;
  /// Whether the screenshot shows the splash's last frame (a run that stops at the hand-over).
  bool screenshotOfSplash = false;
  /// Whether the splash handed over to the top screen, and when (seconds of frames since start).
  bool topScreenReached = false;
  double topScreenAt = 0;
  /// One line per background or foreground step played ("0.500 s: background").
  std::vector<std::string> events;
  /// The font file labels are measured with; "" when they keep the default measure (no font file).
  std::string labelFont;
};

/// Prepares the engine (assets, writable folder, preferences, settings, view), starts the app through
/// the native start hook, runs frames for the options' seconds (playing the background and foreground
/// events) until the top screen is reached, writes the screenshot asked for, and reports what happened.
HostReport runHost(const HostOptions& options);

/// The writable folder the host uses when none is given.
std::string defaultWritablePath();

}  // namespace host
