// The desktop host's start-up and frame loop.
#include "host/Host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Classes/app/NativeStart.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/screens/AppliTopScene.h"
#include "engine/base/Object.h"
#include "engine/core/Clock.h"
#include "engine/core/GameThread.h"
#include "engine/core/InputRouter.h"
#include "engine/core/PlatformApplication.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/FontMetrics.h"
#include "engine/resources/Files.h"
#include "engine/resources/Image.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "host/JavaDesktop.h"
#include "host/Screenshot.h"

namespace host {
namespace {

constexpr double kHostFrameInterval = 0.025;

void prepareFolders(const HostOptions& o, HostReport* report) {
  namespace fs = std::filesystem;
  std::string writable = o.writablePath.empty() ? defaultWritablePath() : o.writablePath;
  std::error_code ec;
  fs::create_directories(writable, ec);
  if (ec)
    engine::logf(engine::LogPriority::Error, "host", "cannot create %s: %s", writable.c_str(),
                 ec.message().c_str());
  auto& files = engine::Files::instance();
  files.setAssetRoot(fs::absolute(o.assetRoot).string());
  files.setSearchPaths({"Published", "Published-and"});
  files.setResolutionOrder({"resources"});
  files.setWritablePath(fs::absolute(writable).string());
  report->writablePath = files.writablePath();
  report->preferenceFile = report->writablePath + "UserDefault.xml";
  engine::KeyValueStore::instance().open(report->preferenceFile);
}

// Starts the app as the phone's glue does: the native start hook creates the application object,
// then the engine launches it (view with the frame size, design size, paths, splash).
engine::PlatformApplication* startApp(const HostOptions& o, HostReport* report) {
  engine::Device::setLanguage(o.language == "ja" ? engine::Language::Japanese : engine::Language::English);
  engine::Device::setPlatform(engine::Platform::Android);
  report->settingsLoaded = Constant::loadSettings(o.settingsFile);
  // Labels are drawn with the font's metrics, so they must be sized by them too, from the first screen on.
  if (engine::installFontMeasurer()) report->labelFont = engine::Font::instance().path();

  auto& runtime = engine::Runtime::instance();
  runtime.setView(engine::View::create(engine::View::kDefaultTitle, o.frameSize));
  nativeStartHook(nullptr);
  engine::PlatformApplication* app = engine::PlatformApplication::shared();
  if (app == nullptr) {
    engine::log(engine::LogPriority::Error, "host",
                "the start hook made no application; running an empty scene");
    runtime.setFrameInterval(kHostFrameInterval);
    runtime.runWithScene(engine::Scene::create());
    return nullptr;
  }
  app->start();
  return app;
}

// The top screen is the last child of the running scene once the splash has handed over.
bool topScreenShown() {
  engine::Scene* scene = engine::Runtime::instance().runningScene();
  if (scene == nullptr || scene->getChildrenCount() == 0) return false;
  return dynamic_cast<AppliTopScene*>(scene->getChildren().back()) != nullptr;
}

const char* eventName(HostEvent::Kind kind) {
  switch (kind) {
    case HostEvent::Kind::Background:
      return "background";
    case HostEvent::Kind::Foreground:
      return "foreground";
    case HostEvent::Kind::Back:
      return "back";
  }
  return "";
}

void playEvent(engine::PlatformApplication* app, const HostEvent& event, double elapsed, HostReport* report) {
  char line[96];
  std::snprintf(line, sizeof line, "%.3f s: %s", elapsed, eventName(event.kind));
  report->events.push_back(line);
  switch (event.kind) {
    case HostEvent::Kind::Background:
      if (app != nullptr) app->enterBackground();
      return;
    case HostEvent::Kind::Foreground:
      if (app != nullptr) app->enterForeground();
      return;
    case HostEvent::Kind::Back:
      // The keyboard's road: the next frame gives it to the front-most layer that hears keys, which
      // hands it to the one back-key delivery the Java side's export uses too.
      engine::InputRouter::instance().keyPressed(engine::KeyCode::Back);
      engine::InputRouter::instance().keyReleased(engine::KeyCode::Back);
      return;
  }
}

// NOTE: the top screen has drawn nothing yet at the hand-over, so a run that stops there shows the
// splash's last frame (`splash`, null otherwise) instead of an empty screen.
void writeRequestedScreenshot(const std::string& file, const engine::Image* splash, HostReport* report) {
  report->screenshotOfSplash = splash != nullptr;
  report->screenshotWritten = splash != nullptr ? saveScreenshot(*splash, file) : writeScreenshot(file);
}

}  // namespace

std::string defaultWritablePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/solitaire-host/";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/solitaire-host/";
}

HostReport runHost(const HostOptions& o) {
  HostReport report;
  engine::Clock::useReal();
  engine::GameThread::bindToCurrentThread();
  prepareFolders(o, &report);
  // The Java side answers as a desktop can: dialogs said yes to, the cloud backup in a file.
  JavaDesktop java(AlertAnswer::Yes, report.writablePath + "desktop-cloud-backup.json");
  java.install();
  engine::PlatformApplication* app = startApp(o, &report);

  auto& runtime = engine::Runtime::instance();
  const double start = engine::Clock::monotonic();
  double last = start;
  double elapsed = 0;
  size_t nextEvent = 0;
  bool stoppedAtHandOver = false;
  engine::Ref<engine::Image> splashPicture;  // the latest frame of the splash, when a screenshot is asked
  while (!runtime.hasEnded() && engine::Clock::monotonic() - start < o.seconds) {
    double now = engine::Clock::monotonic();
    double dt = o.fast ? runtime.frameInterval() : now - last;
    // A slow background frame rate must not carry a fast run past the time of its next event.
    if (o.fast && nextEvent < o.events.size() && o.events[nextEvent].at > elapsed + 1e-9) {
      dt = std::min(dt, o.events[nextEvent].at - elapsed);
    }
    last = now;
    runtime.step(float(dt));
    elapsed += dt;
    // NOTE: a small allowance, so a time that is a whole number of frames is not one frame late.
    for (; nextEvent < o.events.size() && elapsed + 1e-9 >= o.events[nextEvent].at; ++nextEvent) {
      playEvent(app, o.events[nextEvent], elapsed, &report);
    }
    if (!report.topScreenReached && topScreenShown()) {
      report.topScreenReached = true;
      report.topScreenAt = elapsed;
    }
    // The top screen is not built yet: the run ends at the hand-over once every event has played.
    if (report.topScreenReached && nextEvent == o.events.size()) {
      stoppedAtHandOver = true;
      break;
    }
    if (!report.topScreenReached && !o.screenshotFile.empty()) splashPicture = captureScreen();
    if (!o.fast) {
      double wait = runtime.frameInterval() - (engine::Clock::monotonic() - now);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
  report.frames = long(runtime.frameCount());
  report.seconds = engine::Clock::monotonic() - start;
  report.sceneRunning = runtime.runningScene() != nullptr;
  report.ended = runtime.hasEnded();
  if (!o.screenshotFile.empty()) {
    writeRequestedScreenshot(o.screenshotFile, stoppedAtHandOver ? splashPicture.get() : nullptr, &report);
  }
  MyUserDefault::getInstance()->synchronize();
  engine::KeyValueStore::instance().flush();
  // The pictures taken after the last frame (the screenshots) were autoreleased, and no frame
  // drains them any more.
  engine::ReleasePool::instance().drain();
  return report;
}

}  // namespace host
