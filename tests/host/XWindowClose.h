// Closing an X window as a window manager's close button does; apart, as Xlib's macros clash with
// GoogleTest's names.
#pragma once

#include <string>

namespace host {

/// Sends WM_DELETE_WINDOW to `window` on `display` (":N"); false when the display does not open.
bool closeXWindow(const std::string& display, unsigned long window);

}  // namespace host
