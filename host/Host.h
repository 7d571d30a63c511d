// The desktop host: sets the engine up as a phone would, runs the app's start-up, drives frames.
#pragma once

#include <string>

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
};

/// Prepares the engine (assets, writable folder, preferences, settings, view), starts the app,
/// runs frames for the options' seconds and reports what happened.
HostReport runHost(const HostOptions& options);

/// The writable folder the host uses when none is given.
std::string defaultWritablePath();

}  // namespace host
