// closeXWindow: one client message through Xlib.
#include "XWindowClose.h"

#include <X11/Xlib.h>

namespace host {

bool closeXWindow(const std::string& display, unsigned long window) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  // The close is only a request: the program receives it as an event and can finish its own
  // closing steps.
  e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // Success means the request was formed, not that the window acted on it.
  const bool sent = XSendEvent(x, window, False, NoEventMask, &e) != 0;
  XFlush(x);
  XCloseDisplay(x);
  return sent;
}

}  // namespace host
