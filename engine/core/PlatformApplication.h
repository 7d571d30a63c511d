// The application base the host calls at fixed moments: launch, background, foreground.
#pragma once

#include "engine/device/Device.h"

namespace engine {

/// Bits of the drawing surface an application asks for; kept, but nothing draws with them headless.
struct GLContextAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
  bool operator==(const GLContextAttributes&) const = default;
};

/// The one application: the host creates it, then calls setGLContextAttributes() and launch()
/// once (start() does both), and enterBackground()/enterForeground() as the app moves.
/// Constructing an instance registers it as the shared application.
class PlatformApplication {
 public:
  PlatformApplication();
  virtual ~PlatformApplication();
  PlatformApplication(const PlatformApplication&) = delete;
  PlatformApplication& operator=(const PlatformApplication&) = delete;

  /// The registered application, or null.
  static PlatformApplication* shared();

  /// Launching has finished: set up the view, paths and the first scene; answers success.
  virtual bool launch() = 0;
  /// The usual name of the launch call-in; runs launch().
  virtual bool applicationDidFinishLaunching() { return launch(); }
  virtual void enterBackground() = 0;
  virtual void enterForeground() = 0;
  /// Before the view exists: an application states its surface bits with setContextAttributes.
  virtual void setGLContextAttributes() {}

  /// The platform this build targets.
  Platform targetPlatform() const { return Device::platform(); }

  /// What the host does at start: binds the game thread, asks for the surface bits, launches.
  bool start();

  /// Accepted and kept; nothing draws with them.
  static void setContextAttributes(const GLContextAttributes& attributes);
  static GLContextAttributes contextAttributes();
};

}  // namespace engine
