// The desktop window: shows the frame's picture letterboxed to the window, and turns the mouse, the
// keyboard and the window's own events into what the host hands to the app.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "host/ScriptPlayer.h"
#include "host/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Image;
}

namespace host {

/// What the window reports, each when it happens.
struct WindowInput {
  /// The left button: press, move while held, release; at a window point (origin top left, y down).
  /// A press in a bar around the frame is ignored, with its moves and release.
  std::function<void(TouchPhase phase, engine::Vec2 window)> mouse;
  /// Escape or Backspace (or a keyboard's back key): pressed, then released.
  std::function<void(bool pressed)> back;
  /// Minimised, then shown again.
  std::function<void()> hidden;
  std::function<void()> shown;
  /// The close button.
  std::function<void()> closed;
};

class Window {
 public:
  /// Opens a resizable window for a frame of `frame` pixels, sized to fit the screen. Null when SDL's
  /// video does not start or no window opens, with the reason in `why`.
  static std::unique_ptr<Window> open(const std::string& title, engine::Size frame, std::string* why);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Shows a picture of the frame (frame-size RGBA), scaled to fit with black bars.
  void present(const engine::Image& picture);
  /// Handles every pending event of the window, calling `input`.
  void pollEvents(const WindowInput& input);
  void setTitle(const std::string& title);

  /// The frame's place in the window, in window points (where the mouse reports).
  Letterbox placement() const;
  /// The window's size in window points.
  engine::Size size() const;
  /// The X11 window id (0 elsewhere), for the log.
  unsigned long nativeId() const;
  /// The video driver SDL uses ("x11", "wayland"...).
  std::string driver() const;

 private:
  Window() = default;
  void mouse(TouchPhase phase, int x, int y, const WindowInput& input);

  SDL_Window* mWindow = nullptr;
  SDL_Renderer* mRenderer = nullptr;
  SDL_Texture* mTexture = nullptr;
  engine::Size mFrame;
  bool mPressed = false;
};

}  // namespace host
