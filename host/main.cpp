// solitaire-host: runs the app headless on Linux and prints what happened.
#include <cstdio>
#include <string>
#include <vector>

#include "host/Host.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(host::hostUsage().c_str(), stdout);
      return 0;
    }
  }
  std::string error;
  auto options = host::parseHostOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "solitaire-host: %s\n%s", error.c_str(), host::hostUsage().c_str());
    return 2;
  }
  std::printf("solitaire-host: frame %.0fx%.0f, language %s, %.1f s of frames\n", options->frameSize.width,
              options->frameSize.height, options->language.c_str(), options->seconds);
  host::HostReport r = host::runHost(*options);
  std::printf("settings: %s (%s)\n", r.settingsLoaded ? "loaded" : "not loaded", options->settingsFile.c_str());
  std::printf("writable folder: %s\n", r.writablePath.c_str());
  std::printf("preferences: %s\n", r.preferenceFile.c_str());
  if (r.labelFont.empty()) {
    std::printf("labels: default measure (no font file)\n");
  } else {
    std::printf("labels: measured with the font %s\n", r.labelFont.c_str());
  }
  std::printf("frames run: %ld in %.2f s (%.1f per second)\n", r.frames, r.seconds,
              r.seconds > 0 ? r.frames / r.seconds : 0.0);
  std::printf("scene running at the end: %s%s\n", r.sceneRunning ? "yes" : "no", r.ended ? " (app ended)" : "");
  for (const std::string& event : r.events) std::printf("event %s\n", event.c_str());
  if (r.topScreenReached) {
    std::printf("splash handed over to the top screen at %.3f s; the top screen is not built yet, so the run stops here\n",
                r.topScreenAt);
  } else {
    std::printf("top screen not reached (the splash was still showing)\n");
  }
  if (!options->screenshotFile.empty()) {
    std::printf("screenshot: %s %s%s\n", options->screenshotFile.c_str(),
                r.screenshotWritten ? "written" : "NOT written", r.screenshotOfSplash ? " (the splash)" : "");
    if (!r.screenshotWritten) return 1;
  }
  return 0;
}
