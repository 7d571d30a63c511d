// The app's start from the top screen to the first game playing, in process on the manual clock:
// cold (a fresh writable folder: the preference file is made and the deal database copied) and warm
// (the same folder again). Goals: cold under 500 ms, warm under 200 ms (the splash's fixed half
// second of frames is not counted: the clock is stepped, not waited on).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/controller/GameLogicBase.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PlayScene.h"
#include "engine/base/Object.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"
#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 0.025f;

fs::path benchFolder() {
  return fs::temp_directory_path() / "solitaire-start-bench";
}

void prepareEngine(const fs::path& writable) {
  engine::Clock::useManual(1.7e9);
  engine::Runtime& rt = engine::Runtime::instance();
  rt.reset();
  engine::View* view = engine::View::create(engine::View::kDefaultTitle, engine::Size(640, 1136));
  view->setDesignResolutionSize(320, 568, engine::ResolutionPolicy::ShowAll);
  rt.setView(view);
  engine::Device::setPlatform(engine::Platform::Android);
  engine::Files& files = engine::Files::instance();
  files.setAssetRoot(SOLITAIRE_ASSETS_DIR);
  files.setSearchPaths({"Published", "Published-and", fs::path(PACKAGED_DEAL_DB).parent_path().string()});
  files.setResolutionOrder({"resources"});
  fs::create_directories(writable);
  files.setWritablePath(writable.string() + "/");
  // Every run starts as a process does: no sheet or picture loaded yet, no step of the flow taken.
  engine::FrameAtlas::instance().removeAll();
  engine::TextureStore::instance().removeAll();
  MyHelpers::resetPopupsAndToasts();
  AppliTopScene::sGoneRestore = false;
  AppliTopScene::sGonePageTutorial = false;
  PlayScene::resetStaticState();
  CardGame::resetStaticState();
  GameUser::getInstance()->userId.clear();
}

// Opens the preferences and the deal database, then runs the top screen until the first game plays.
// Answers false when no game came to play.
bool startToFirstGame(const fs::path& writable) {
  engine::KeyValueStore::instance().clear();
  if (!engine::KeyValueStore::instance().open((writable / "UserDefault.xml").string())) return false;
  DatabaseManager::getInstance()->setup();
  engine::Runtime& rt = engine::Runtime::instance();
  rt.runWithScene(AppliTopScene::createScene());
  for (int frame = 0; frame < 200; ++frame) {
    rt.step(kFrame);
    PlayScene* play = PlayScene::getCurrentScene();
    if (play != nullptr && play->mGameLogic != nullptr && play->mGameLogic->mPlaying) {
      MyUserDefault::getInstance()->synchronize();
      return true;
    }
  }
  return false;
}

// Only errors reach the console; the flow's own lines would drown the figures.
void quietLog() {
  engine::setLogSink([](engine::LogPriority priority, const std::string& tag, const std::string& text) {
    if (priority == engine::LogPriority::Error)
      std::fprintf(stderr, "%s/%s: %s\n", engine::logPriorityName(priority), tag.c_str(), text.c_str());
  });
}

void finish() {
  engine::Runtime::instance().reset();
  engine::ReleasePool::instance().drain();
  engine::KeyValueStore::instance().clear();
}

// One timed start to the first game; the set-up before it (`fresh`: no writable folder yet) and the
// tear-down after it are not timed.
void timedStart(benchmark::State& state, const fs::path& writable, bool fresh) {
  state.PauseTiming();
  if (fresh) fs::remove_all(writable);
  prepareEngine(writable);
  state.ResumeTiming();
  if (!startToFirstGame(writable)) state.SkipWithError("no game came to play");
  state.PauseTiming();
  finish();
  state.ResumeTiming();
}

void BM_ColdStartToFirstGame(benchmark::State& state) {
  quietLog();
  for (auto _ : state) timedStart(state, benchFolder() / "cold", true);
  fs::remove_all(benchFolder());
}
BENCHMARK(BM_ColdStartToFirstGame)->Unit(benchmark::kMillisecond);

void BM_WarmStartToFirstGame(benchmark::State& state) {
  quietLog();
  const fs::path writable = benchFolder() / "warm";
  fs::remove_all(writable);
  prepareEngine(writable);
  const bool first = startToFirstGame(writable);
  finish();
  if (!first) state.SkipWithError("no game came to play");
  for (auto _ : state) timedStart(state, writable, false);
  fs::remove_all(benchFolder());
}
BENCHMARK(BM_WarmStartToFirstGame)->Unit(benchmark::kMillisecond);

}  // namespace
