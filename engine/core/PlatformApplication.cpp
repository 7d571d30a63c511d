// The shared application registration and the host's start sequence.
#include "engine/core/PlatformApplication.h"

#include <atomic>
#include <mutex>

#include "engine/core/GameThread.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Holds the process-wide application pointer, which construction sets and destruction clears, and
// the surface bits guarded by a mutex, while start() binds the calling thread as the game thread
// before it runs the application's own hooks.
std::atomic<PlatformApplication*> gShared{nullptr};
std::mutex gAttributesLock;
GLContextAttributes gAttributes;
}  // namespace

PlatformApplication::PlatformApplication() {
  PlatformApplication* previous = gShared.exchange(this);
  if (previous) log(LogPriority::Warn, "PlatformApplication", "a second application replaces the shared one");
}

PlatformApplication::~PlatformApplication() {
  PlatformApplication* self = this;
  // Clears the pointer only while it still names this object. If A is built and then B, destroying
  // A leaves B registered.
  gShared.compare_exchange_strong(self, nullptr);
}

PlatformApplication* PlatformApplication::shared() {
  return gShared.load();
}

bool PlatformApplication::start() {
  GameThread::bindToCurrentThread();
  // Runs before the launch hook, so the surface bits are already stored if launching creates the
  // view.
  setGLContextAttributes();
  return applicationDidFinishLaunching();
}

void PlatformApplication::setContextAttributes(const GLContextAttributes& attributes) {
  std::lock_guard<std::mutex> guard(gAttributesLock);
  gAttributes = attributes;
}

GLContextAttributes PlatformApplication::contextAttributes() {
  std::lock_guard<std::mutex> guard(gAttributesLock);
  return gAttributes;
}

}  // namespace engine
