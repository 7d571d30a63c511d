// Window: an SDL window with a streaming texture of the frame, drawn into the letterbox each frame.
#include "host/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cmath>
#include <cstdlib>

#include "engine/resources/Image.h"

namespace host {

std::unique_ptr<Window> Window::open(const std::string& title, engine::Size frame, std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *why = std::string("SDL video does not start: ") + SDL_GetError();
    return nullptr;
  }
  // NOTE: with no display SDL falls back to drivers that show nothing; a person asked for a window,
  // so those count only when SDL_VIDEODRIVER names them.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // The subsystem is shut down by hand here because there is no Window yet whose destructor would
  // do it.
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    *why = "SDL video does not start: no display (SDL found only its " + driver +
           " driver; DISPLAY and WAYLAND_DISPLAY name none)";
    return nullptr;
  }
  // From here on an early return destroys w, and its destructor releases whatever was created and
  // shuts the subsystem down. Each failure below fills in why first, while SDL's error text still
  // belongs to the call that failed.
  std::unique_ptr<Window> w(new Window());
  w->mFrame = frame;
  SDL_Rect usable{};
  engine::Size screen;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) screen = engine::Size(float(usable.w), float(usable.h));
  const engine::Size start = initialWindowSize(frame, screen);
  w->mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                int(start.width), int(start.height), SDL_WINDOW_RESIZABLE);
  if (w->mWindow == nullptr) {
    *why = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  // Smooth scaling: the frame is mostly shown smaller than it is.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // SDL reads the scaling hint when a texture is created, so the hint has to be set before the
  // texture is made.
  w->mRenderer = SDL_CreateRenderer(w->mWindow, -1, 0);
  if (w->mRenderer != nullptr) {
    w->mTexture = SDL_CreateTexture(w->mRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                    int(std::lround(frame.width)), int(std::lround(frame.height)));
  }
  // The texture is also null when no renderer could be made, so this one test covers both
  // failures.
  if (w->mTexture == nullptr) {
    *why = std::string("no way to draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  return w;
}

Window::~Window() {
  // A texture belongs to its renderer and the renderer to its window, so they go in that order.
  // Any of them may be null after open gave up halfway. The last call pairs with the
  // SDL_InitSubSystem in open.
  if (mTexture) SDL_DestroyTexture(mTexture);
  if (mRenderer) SDL_DestroyRenderer(mRenderer);
  if (mWindow) SDL_DestroyWindow(mWindow);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::present(const engine::Image& picture) {
  int texW = 0, texH = 0;
  SDL_QueryTexture(mTexture, nullptr, nullptr, &texW, &texH);
  // The upload reads texW * texH * 4 bytes from the picture, so its size has to match. A picture
  // of another size is not uploaded, and the texture's earlier content is shown again.
  if (picture.width() == texW && picture.height() == texH) {
    // NOTE: ABGR8888 is RGBA byte order on little-endian machines, the order the renderer writes.
    SDL_UpdateTexture(mTexture, nullptr, picture.rgba().data(), texW * 4);
  }
  int outW = 0, outH = 0;
  // The renderer's output is measured in pixels, which can differ from the window points
  // placement() uses for the mouse, so the letterbox is worked out separately here.
  SDL_GetRendererOutputSize(mRenderer, &outW, &outH);
  const Letterbox box = fitFrame(mFrame, engine::Size(float(outW), float(outH)));
  const SDL_Rect target{int(std::lround(box.origin.x)), int(std::lround(box.origin.y)),
                        int(std::lround(box.size.width)), int(std::lround(box.size.height))};
  SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
  // Clearing paints the whole window black; what the copy does not cover remains as the bars.
  SDL_RenderClear(mRenderer);
  SDL_RenderCopy(mRenderer, mTexture, nullptr, &target);
  SDL_RenderPresent(mRenderer);
}

void Window::mouse(TouchPhase phase, int x, int y, const WindowInput& input) {
  const engine::Vec2 at{float(x), float(y)};
  switch (phase) {
    case TouchPhase::Began:
      // mPressed is set only by a press on the frame, so after a press in a bar the moves and the
      // release are dropped as well. Once a press is accepted, its moves and release are passed on
      // even from outside the frame, so the app is not left with a touch held down.
      if (mPressed || !onFrame(placement(), at)) return;
      mPressed = true;
      break;
    case TouchPhase::Moved:
      if (!mPressed) return;
      break;
    case TouchPhase::Ended:
      if (!mPressed) return;
      mPressed = false;
      break;
  }
  input.mouse(phase, at);
}

void Window::pollEvents(const WindowInput& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) mouse(TouchPhase::Began, e.button.x, e.button.y, input);
        break;
      case SDL_MOUSEMOTION:
        mouse(TouchPhase::Moved, e.motion.x, e.motion.y, input);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) mouse(TouchPhase::Ended, e.button.x, e.button.y, input);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const SDL_Keycode key = e.key.keysym.sym;
        // Holding a key sends repeated key-down events; only the first is reported, so each press
        // is matched by one release.
        if ((key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) && e.key.repeat == 0) {
          input.back(e.type == SDL_KEYDOWN);
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) input.hidden();
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) input.shown();
        // SDL normally follows the closing of the last window with SDL_QUIT, so closed can be
        // called twice for one click and has to tolerate that.
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) input.closed();
        break;
      case SDL_QUIT:
        input.closed();
        break;
      default:
        break;
    }
  }
}

void Window::setTitle(const std::string& title) {
  SDL_SetWindowTitle(mWindow, title.c_str());
}

Letterbox Window::placement() const {
  // Worked out from the current size on each call, so a resize needs no stored state to be
  // updated.
  return fitFrame(mFrame, size());
}

engine::Size Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(mWindow, &w, &h);
  return engine::Size(float(w), float(h));
}

unsigned long Window::nativeId() const {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills in the rest of info, which is uninitialised until
  // then.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(mWindow, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  // The x11 member has meaning only if the window really runs on X11; a build with X11 support may
  // still be using another driver.
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
  return 0;
}

std::string Window::driver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

}  // namespace host
