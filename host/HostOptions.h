// The desktop host's command line and its scripted input.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace host {

class HostFrame;

/// An event the host plays at a moment of the run (seconds of frames since start).
///
/// Touches are in design points (origin bottom left, y up), what the game's listeners receive. A tap
/// presses at `from` and releases there `hold` seconds later (0: on the next frame); a drag presses at
/// `from`, moves in a straight line to `to` over `hold` seconds, one move a frame, and releases there.
struct HostEvent {
  enum class Kind { Background, Foreground, Back, Tap, Drag, Screenshot };
  Kind kind;
  double at;
  engine::Vec2 from{};
  engine::Vec2 to{};
  double hold = 0;
  /// The PNG file of a screenshot.
  std::string file{};
  bool operator==(const HostEvent&) const = default;
};

/// Seconds a drag takes when its line gives none.
constexpr double kDefaultDragSeconds = 0.25;

/// Whether the host shows a window (mouse, keyboard, sound) or runs without one.
enum class HostMode { Headless, Window };

struct HostOptions {
  std::string assetRoot = "assets";
  std::string settingsFile = "config/settings.example.json";
  /// The folder of the packaged data the build makes (the deal database "solitaire.db"), looked up
  /// after the app's own asset folders; empty: none.
  std::string packagedDataFolder = SOLITAIRE_PACKAGED_DATA_DIR;
  /// Empty: a folder under $XDG_DATA_HOME (or ~/.local/share).
  std::string writablePath;
  engine::Size frameSize{640, 1136};
  std::string language = "en";
  HostMode mode = HostMode::Headless;
  /// How long to run; in a window the run goes on until the window is closed unless it was given.
  double seconds = 3.0;
  bool secondsGiven = false;
  /// Run frames back to back instead of keeping the frame interval in real time (headless only).
  bool fast = false;
  /// The engine's clock moves only with the frames stepped (fast runs of in-process callers), so play
  /// time and everything timed follow the frames, and --seconds counts seconds of frames.
  bool manualClock = false;
  /// A PNG file to write with a picture of the screen once the frames have run; empty: none.
  std::string screenshotFile;
  /// Scripted events in time order (options and script lines; the same time keeps the order given).
  std::vector<HostEvent> events;
  /// For in-process callers (tests): called after every frame with what it may do before the next
  /// one; answers whether the run goes on. Headless, a run with it ends when it answers false or at
  /// the seconds, not once the first game plays. Empty: none (the command line has no such hook).
  std::function<bool(HostFrame& frame)> eachFrame;
};

/// Parses argv; on a bad argument answers nullopt and fills `error`. --script reads its file here.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error);

/// Parses the text of a script file, one event a line (an event option without its dashes:
/// "tap 100,200@1.5", "# comment"), appending to `events`. On a bad line answers false and fills
/// `error` with "NAME:LINE: ...".
bool parseScript(const std::string& text, const std::string& name, std::vector<HostEvent>* events,
                 std::string* error);

std::string hostUsage();

}  // namespace host
