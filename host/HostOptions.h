// The desktop host's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace host {

/// An event the host plays at a moment of the run (seconds of frames since start): a lifecycle step
/// or a press of the back key.
struct HostEvent {
  enum class Kind { Background, Foreground, Back };
  Kind kind;
  double at;
  bool operator==(const HostEvent&) const = default;
};

struct HostOptions {
  std::string assetRoot = "assets";
  std::string settingsFile = "config/settings.example.json";
  /// Empty: a folder under $XDG_DATA_HOME (or ~/.local/share).
  std::string writablePath;
  engine::Size frameSize{640, 1136};
  std::string language = "en";
  double seconds = 3.0;
  /// Run frames back to back instead of keeping the frame interval in real time.
  bool fast = false;
  /// A PNG file to write with a picture of the screen once the frames have run; empty: none.
  std::string screenshotFile;
  /// Background and foreground steps and back-key presses to play, in time order (--background T,
  /// --foreground T, --back T).
  std::vector<HostEvent> events;
};

/// Parses argv; on a bad argument answers nullopt and fills `error`.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error);

std::string hostUsage();

}  // namespace host
