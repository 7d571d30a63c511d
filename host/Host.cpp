// The desktop host's start-up and frame loop.
#include "host/Host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "Classes/app/NativeStart.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/controller/GameLogicBase.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PlayScene.h"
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
#include "host/ScriptPlayer.h"
#include "host/SdlAudio.h"
#include "host/TouchFeed.h"
#include "host/Window.h"

namespace host {
namespace {

constexpr double kHostFrameInterval = 0.025;
constexpr const char* kWindowTitle = "Solitaire";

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
  report->coldStart = !fs::exists(report->preferenceFile);
  engine::KeyValueStore::instance().open(report->preferenceFile);
}

// The packaged data the build makes (the deal database) lies outside the asset folder; on a phone it
// is in the app's assets. Looked up after the app's own search paths.
void addPackagedDataPath(const HostOptions& o) {
  if (o.packagedDataFolder.empty()) return;
  auto& files = engine::Files::instance();
  std::vector<std::string> paths = files.getSearchPaths();
  paths.push_back(std::filesystem::absolute(o.packagedDataFolder).string());
  files.setSearchPaths(paths);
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
  addPackagedDataPath(o);
  return app;
}

// The top screen is the last child of the running scene once the splash has handed over.
bool topScreenShown() {
  return AppliTopScene::isTopScene(engine::Runtime::instance().runningScene());
}

// A play screen runs whose controller plays its game.
bool gamePlaying() {
  engine::Scene* scene = engine::Runtime::instance().runningScene();
  if (scene == nullptr || scene->getChildrenCount() == 0) return false;
  auto* play = dynamic_cast<PlayScene*>(scene->getChildren().back());
  return play != nullptr && play->mGameLogic != nullptr && play->mGameLogic->mPlaying;
}

// One run of frames: the script, the window and sound when asked for, the pictures and the report.
class Run : public HostFrame {
 public:
  Run(const HostOptions& o, HostReport* report, double hostStart, const JavaDesktop& java)
      : mOptions(o), mReport(*report), mJava(java), mScript(o.events), mHostStart(hostStart) {}

  /// In window mode, the window and the sound; false when the window does not open.
  bool openWindow();
  void setApp(engine::PlatformApplication* app) { mApp = app; }
  void loop();
  /// The picture the screen shows now; null with a log line when there is none.
  engine::Image* shownPicture();
  const TouchFeed& touches() const { return mTouches; }

  // What the in-process hook may do between frames.
  double elapsed() const override { return mElapsed; }
  long frames() const override { return long(engine::Runtime::instance().frameCount()); }
  void touch(TouchPhase phase, int id, engine::Vec2 design) override {
    mTouches.send(phase, id, design, "", mElapsed, engine::Clock::monotonic());
  }
  void play(const HostEvent& event) override { playEvent(event); }

 private:
  void frame(double dt);
  void playEvent(const HostEvent& event);
  void note(const char* what);
  WindowInput inputs();

  const HostOptions& mOptions;
  HostReport& mReport;
  // Its web views are drawn over the scene, as a phone lays them over the game's view.
  const JavaDesktop& mJava;
  engine::PlatformApplication* mApp = nullptr;
  /// Notes when the top screen first shows and when a game first plays, in frames and in time.
  void noteMilestones();

  ScriptPlayer mScript;
  TouchFeed mTouches;
  double mHostStart;
  double mElapsed = 0;
  bool mClosing = false;
  std::unique_ptr<Window> mWindow;
  std::unique_ptr<SdlAudio> mAudio;
  bool mWantPictures = false;
};

// The mouse's touch id: apart from the scripted gestures' ids, which count from 1.
constexpr int kMouseTouchId = 100;

void Run::note(const char* what) {
  char line[160];
  std::snprintf(line, sizeof line, "%.3f s: %s", mElapsed, what);
  mReport.events.push_back(line);
}

engine::Image* Run::shownPicture() {
  engine::Image* picture = captureScreen();
  const engine::View* view = engine::Runtime::instance().view();
  if (picture == nullptr || view == nullptr) return picture;
  const float scale = view->designToFrame(engine::Vec2(1, 0)).x - view->designToFrame(engine::Vec2(0, 0)).x;
  mJava.drawWebViews(*picture, scale);
  return picture;
}

void Run::playEvent(const HostEvent& event) {
  switch (event.kind) {
    case HostEvent::Kind::Background:
      note("background");
      if (mApp != nullptr) mApp->enterBackground();
      return;
    case HostEvent::Kind::Foreground:
      note("foreground");
      if (mApp != nullptr) mApp->enterForeground();
      return;
    case HostEvent::Kind::Back:
      note("back");
      // Between frames, on the game thread: the one back-key delivery the keyboard and the Java
      // side's export use too.
      MyHelpers::deliverBackKey();
      return;
    case HostEvent::Kind::Screenshot: {
      engine::Image* picture = shownPicture();
      const bool written = picture != nullptr && saveScreenshot(*picture, event.file);
      note(("screenshot " + event.file + (written ? " written" : " NOT written")).c_str());
      return;
    }
    case HostEvent::Kind::Tap:
    case HostEvent::Kind::Drag:
      return;  // the script player turns these into touches
  }
}

WindowInput Run::inputs() {
  WindowInput in;
  in.mouse = [this](TouchPhase phase, engine::Vec2 at) {
    const engine::View* view = engine::Runtime::instance().view();
    if (view == nullptr) return;
    char origin[64];
    std::snprintf(origin, sizeof origin, "mouse at window (%.0f, %.0f)", double(at.x), double(at.y));
    mTouches.send(phase, kMouseTouchId, windowToDesign(mWindow->placement(), *view, at), origin, mElapsed,
                  engine::Clock::monotonic());
  };
  in.back = [this](bool pressed) {
    auto& router = engine::InputRouter::instance();
    if (pressed) {
      router.keyPressed(engine::KeyCode::Back);
      return;
    }
    note("key -> back");
    router.keyReleased(engine::KeyCode::Back);
  };
  in.hidden = [this] { playEvent(HostEvent{HostEvent::Kind::Background, mElapsed}); };
  in.shown = [this] { playEvent(HostEvent{HostEvent::Kind::Foreground, mElapsed}); };
  in.closed = [this] { mClosing = true; };
  return in;
}

bool Run::openWindow() {
  mWantPictures = !mOptions.screenshotFile.empty() ||
                  std::any_of(mOptions.events.begin(), mOptions.events.end(),
                              [](const HostEvent& e) { return e.kind == HostEvent::Kind::Screenshot; });
  if (mOptions.mode != HostMode::Window) return true;
  mWindow = Window::open(kWindowTitle, mOptions.frameSize, &mReport.windowError);
  if (!mWindow) return false;
  mReport.windowOpened = true;
  mReport.windowOpenSeconds = engine::Clock::monotonic() - mHostStart;
  mReport.windowId = mWindow->nativeId();
  mReport.videoDriver = mWindow->driver();
  mWantPictures = true;
  mAudio = SdlAudio::open(&mReport.soundError);
  mReport.soundOpenSeconds = engine::Clock::monotonic() - mHostStart;
  if (mAudio) {
    mReport.soundDriver = mAudio->driver();
  } else {
    engine::logf(engine::LogPriority::Info, "host", "silent: %s", mReport.soundError.c_str());
  }
  return true;
}

void Run::frame(double dt) {
  if (mWindow) mWindow->pollEvents(inputs());
  auto& runtime = engine::Runtime::instance();
  runtime.step(float(dt));
  mElapsed += dt;
  noteMilestones();
  const bool first = mReport.firstScreenSeconds < 0;
  engine::Image* picture = mWantPictures || first ? shownPicture() : nullptr;
  if (mWindow && picture) mWindow->present(*picture);
  if (first) mReport.firstScreenSeconds = engine::Clock::monotonic() - mHostStart;
  mTouches.frameShown(runtime.frameCount(), engine::Clock::monotonic());
  for (std::string& line : mTouches.takeLines()) mReport.events.push_back(std::move(line));
  ScriptOutput out;
  out.touch = [this](TouchPhase phase, int id, engine::Vec2 design) {
    mTouches.send(phase, id, design, "", mElapsed, engine::Clock::monotonic());
  };
  out.event = [this](const HostEvent& e) { playEvent(e); };
  mScript.advance(mElapsed, out);
}

void Run::noteMilestones() {
  const double now = engine::Clock::monotonic() - mHostStart;
  if (!mReport.topScreenReached && topScreenShown()) {
    mReport.topScreenReached = true;
    mReport.topScreenAt = mElapsed;
    mReport.topScreenSeconds = now;
  }
  if (mReport.topScreenReached && !mReport.gamePlaying && gamePlaying()) {
    mReport.gamePlaying = true;
    mReport.gamePlayingAt = mElapsed;
    mReport.gamePlayingSeconds = now;
  }
}

void Run::loop() {
  auto& runtime = engine::Runtime::instance();
  const bool timed = mOptions.mode == HostMode::Headless || mOptions.secondsGiven;
  const bool fast = mOptions.fast && mOptions.mode == HostMode::Headless;
  const double start = engine::Clock::monotonic();
  double last = start;
  while (!runtime.hasEnded() && !(timed && engine::Clock::monotonic() - start >= mOptions.seconds)) {
    const double now = engine::Clock::monotonic();
    double dt = fast ? runtime.frameInterval() : now - last;
    // A slow background frame rate must not carry a fast run past the time of its next event.
    const double due = mScript.nextDue(mElapsed);
    if (fast && due > mElapsed + 1e-9) dt = std::min(dt, due - mElapsed);
    last = now;
    frame(dt);
    if (mClosing) {
      // As a phone does with an app swiped away: through the background steps, then the end.
      note("window closed: background, then the app ends");
      if (mApp != nullptr) mApp->enterBackground();
      mReport.windowClosed = true;
      return;
    }
    // An in-process caller decides when its run ends.
    if (mOptions.eachFrame && !mOptions.eachFrame(*this)) return;
    // Headless, the run ends once the first game plays and every event has played.
    if (!mOptions.eachFrame && mOptions.mode == HostMode::Headless && mReport.gamePlaying &&
        mScript.finished() && engine::InputRouter::instance().pendingEvents() == 0) {
      mReport.stoppedAtFirstGame = true;
      return;
    }
    if (!fast) {
      const double wait = runtime.frameInterval() - (engine::Clock::monotonic() - now);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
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
  if (o.manualClock) engine::Clock::useManual(engine::Clock::now());
  const double hostStart = engine::Clock::monotonic();
  engine::GameThread::bindToCurrentThread();
  prepareFolders(o, &report);
  // The Java side answers as a desktop can: dialogs said yes to, the cloud backup in a file.
  JavaDesktop java(AlertAnswer::Yes, report.writablePath + "desktop-cloud-backup.json");
  java.install();
  Run run(o, &report, hostStart, java);
  if (!run.openWindow()) return report;
  run.setApp(startApp(o, &report));
  run.loop();

  auto& runtime = engine::Runtime::instance();
  report.frames = long(runtime.frameCount());
  report.seconds = engine::Clock::monotonic() - hostStart;
  report.sceneRunning = runtime.runningScene() != nullptr;
  report.ended = runtime.hasEnded();
  report.touches = run.touches().dispatched();
  report.worstTouchMilliseconds = run.touches().worstMilliseconds();
  report.worstTouchFrames = run.touches().worstFrames();
  if (!o.screenshotFile.empty()) {
    engine::Image* picture = run.shownPicture();
    report.screenshotWritten = picture != nullptr && saveScreenshot(*picture, o.screenshotFile);
  }
  MyUserDefault::getInstance()->synchronize();
  engine::KeyValueStore::instance().flush();
  report.databaseCopied = std::filesystem::exists(DatabaseManager::writablePath(0));
  // The queues hold their screens: let them go while the engine still stands, not in the static
  // teardown after it (a toast still queued at the end kept the play screen alive until then).
  MyHelpers::resetPopupsAndToasts();
  // The pictures taken after the last frame (the screenshots) were autoreleased, and no frame
  // drains them any more.
  engine::ReleasePool::instance().drain();
  return report;
}

}  // namespace host
