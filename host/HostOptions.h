// The desktop host's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace host {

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
};

/// Parses argv; on a bad argument answers nullopt and fills `error`.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error);

std::string hostUsage();

}  // namespace host
