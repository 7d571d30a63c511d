// The desktop host's start-up and frame loop.
#include "host/Host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyUserDefault.h"
#include "engine/core/Clock.h"
#include "engine/core/GameThread.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"

namespace host {
namespace {

constexpr double kHostFrameInterval = 0.025;

void prepareFolders(const HostOptions& o, HostReport* report) {
  namespace fs = std::filesystem;
  std::string writable = o.writablePath.empty() ? defaultWritablePath() : o.writablePath;
  std::error_code ec;
  fs::create_directories(writable, ec);
  if (ec) engine::logf(engine::LogPriority::Error, "host", "cannot create %s: %s", writable.c_str(), ec.message().c_str());
  auto& files = engine::Files::instance();
  files.setAssetRoot(fs::absolute(o.assetRoot).string());
  files.setSearchPaths({"Published", "Published-and"});
  files.setResolutionOrder({"resources"});
  files.setWritablePath(fs::absolute(writable).string());
  report->writablePath = files.writablePath();
  report->preferenceFile = report->writablePath + "UserDefault.xml";
  engine::KeyValueStore::instance().open(report->preferenceFile);
}

void startApp(const HostOptions& o, HostReport* report) {
  engine::Device::setLanguage(o.language == "ja" ? engine::Language::Japanese : engine::Language::English);
  report->settingsLoaded = Constant::loadSettings(o.settingsFile);
  MyUserDefault::getInstance()->synchronize();

  auto& runtime = engine::Runtime::instance();
  runtime.setView(engine::View::create(engine::View::kDefaultTitle, o.frameSize));
  runtime.setFrameInterval(kHostFrameInterval);
  runtime.runWithScene(engine::Scene::create());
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
  startApp(o, &report);

  auto& runtime = engine::Runtime::instance();
  const double start = engine::Clock::monotonic();
  double last = start;
  while (!runtime.hasEnded() && engine::Clock::monotonic() - start < o.seconds) {
    double now = engine::Clock::monotonic();
    double dt = o.fast ? runtime.frameInterval() : now - last;
    last = now;
    runtime.step(float(dt));
    if (!o.fast) {
      double wait = runtime.frameInterval() - (engine::Clock::monotonic() - now);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
  report.frames = long(runtime.frameCount());
  report.seconds = engine::Clock::monotonic() - start;
  report.sceneRunning = runtime.runningScene() != nullptr;
  report.ended = runtime.hasEnded();
  MyUserDefault::getInstance()->synchronize();
  engine::KeyValueStore::instance().flush();
  return report;
}

}  // namespace host
