// Pictures of the host's screen: the running scene drawn at the view's frame size, saved as PNG files.
#pragma once

#include <string>

namespace engine {
class Image;
}

namespace host {

/// The running scene as the frame shows it: frame-size pixels, the design scaled by the view's scale and
/// centred (show-all), black bars around it. Autoreleased; null with a log line when no scene runs or the
/// frame has no size.
engine::Image* captureScreen();

/// Saves captureScreen() as an opaque PNG file at path, replacing it whole. False with a log line when no
/// scene runs or the file cannot be written.
bool writeScreenshot(const std::string& path);

/// Saves a picture taken earlier with captureScreen() the same way.
bool saveScreenshot(const engine::Image& picture, const std::string& path);

}  // namespace host
