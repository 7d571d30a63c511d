// solitaire-host: runs the app on Linux, headless or in a window, and prints what happened.
#include <cstdio>
#include <string>
#include <vector>

#include "host/Host.h"

namespace {

// Milliseconds of a figure, or "-" when the run did not get there.
std::string milliseconds(double seconds) {
  // A negative time marks a stage the run never reached.
  if (seconds < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.0f ms", seconds * 1000);
  return text;
}

void printStart(const host::HostReport& r) {
  std::printf(
      "start: %s, first screen drawn %s, top screen %s, first game playing %s after the host started\n",
      r.coldStart ? "cold (no preferences yet)" : "warm (preferences kept from an earlier run)",
      milliseconds(r.firstScreenSeconds).c_str(), milliseconds(r.topScreenSeconds).c_str(),
      milliseconds(r.gamePlayingSeconds).c_str());
  std::printf("deal database copy: %s\n",
              r.databaseCopied ? "in the writable folder" : "not made (the game plays generated deals)");
  // With no touches the worst figures describe nothing, so the line is left out.
  if (r.touches > 0) {
    std::printf(
        "touches: %ld dispatched; from a touch to the frame showing it at most %.1f ms, %lu frame(s)\n",
        r.touches, r.worstTouchMilliseconds, r.worstTouchFrames);
  }
}

void printWindow(const host::HostReport& r) {
  std::printf("window: %s window 0x%lx, open %.0f ms after the host started, sound device %.0f ms\n",
              r.videoDriver.c_str(), r.windowId, r.windowOpenSeconds * 1000, r.soundOpenSeconds * 1000);
  // An empty driver name stands for no sound, and soundError then gives the reason.
  if (r.soundDriver.empty()) {
    std::printf("sound: none (%s)\n", r.soundError.c_str());
  } else {
    std::printf("sound: through SDL's %s driver\n", r.soundDriver.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own name, argv[0], is left out.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help is looked for before parsing, so it is answered even beside arguments the parser would
  // reject. It goes to stdout with exit code 0, whereas a usage error goes to stderr.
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
    // Code 2 stands for bad arguments; 1 is kept for a window that did not open or a screenshot
    // that was not written.
    return 2;
  }
  const bool window = options->mode == host::HostMode::Window;
  if (window) {
    std::printf("solitaire-host: frame %.0fx%.0f, language %s, in a window %s\n", options->frameSize.width,
                options->frameSize.height, options->language.c_str(),
                options->secondsGiven ? "for the seconds given" : "until it is closed");
  } else {
    std::printf("solitaire-host: frame %.0fx%.0f, language %s, %.1f s of frames\n", options->frameSize.width,
                options->frameSize.height, options->language.c_str(), options->seconds);
  }
  // Output to a pipe or file is buffered, so without the flush this line could stay unseen until
  // long after the run has begun.
  std::fflush(stdout);
  host::HostReport r = host::runHost(*options);
  // This comes before the report because the figures of a run without its window would mislead.
  // Headless runs never open one, so they are not held to it.
  if (window && !r.windowOpened) {
    std::fprintf(stderr, "solitaire-host: no window (%s)\n", r.windowError.c_str());
    return 1;
  }
  if (window) printWindow(r);
  std::printf("settings: %s (%s)\n", r.settingsLoaded ? "loaded" : "not loaded",
              options->settingsFile.c_str());
  std::printf("writable folder: %s\n", r.writablePath.c_str());
  std::printf("preferences: %s\n", r.preferenceFile.c_str());
  if (r.labelFont.empty()) {
    std::printf("labels: default measure (no font file)\n");
  } else {
    std::printf("labels: measured with the font %s\n", r.labelFont.c_str());
  }
  // A run of zero seconds prints a rate of 0.0 instead of dividing by zero. Otherwise 120 frames
  // in 2 seconds print as 60.0 per second.
  std::printf("frames run: %ld in %.2f s (%.1f per second)\n", r.frames, r.seconds,
              r.seconds > 0 ? r.frames / r.seconds : 0.0);
  std::printf("scene running at the end: %s%s\n", r.sceneRunning ? "yes" : "no",
              r.ended ? " (app ended)" : "");
  printStart(r);
  for (const std::string& event : r.events) std::printf("event %s\n", event.c_str());
  // Not reaching the top screen is only reported and does not change the exit code, since a short
  // run may end during the splash.
  if (r.topScreenReached) {
    std::printf("splash handed over to the top screen at %.3f s\n", r.topScreenAt);
  } else {
    std::printf("top screen not reached (the splash was still showing)\n");
  }
  if (r.gamePlaying) {
    std::printf("first game playing at %.3f s%s\n", r.gamePlayingAt,
                r.stoppedAtFirstGame ? "; the run stops here" : "");
  }
  // The screenshot is checked last so that the whole report is printed even when writing it
  // failed. Only a screenshot that was asked for can turn the exit code into 1.
  if (!options->screenshotFile.empty()) {
    std::printf("screenshot: %s %s\n", options->screenshotFile.c_str(),
                r.screenshotWritten ? "written" : "NOT written");
    if (!r.screenshotWritten) return 1;
  }
  return 0;
}
