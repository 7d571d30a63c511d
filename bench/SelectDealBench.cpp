// The deal chooser on the packaged deal database at 640 x 1136: laying out one page of 100 squares
// with its cleared marks read from the database (goal: under 5 ms, also when its page picture must be
// decoded again), and one frame of the page slide with the software render of the whole screen
// (goal: under 4 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/SelectDealScene.h"
#include "bench/PhoneFrame.h"
#include "engine/base/Object.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureStore.h"

namespace {

using bench_support::kFrameHeight;
using bench_support::kFrameWidth;
constexpr float kFrame = 0.025f;

// A running deal chooser for Pyramid, with some deals of its first pages cleared.
struct LiveChooser {
  SelectDealScene* chooser = nullptr;

  LiveChooser() {
    bench_support::setUpPhoneFrame("select-deal-bench");
    engine::Runtime& rt = engine::Runtime::instance();
    DatabaseManager* db = DatabaseManager::getInstance();
    db->resetDB();
    for (int deal = 0; deal < 300; deal += 3) {
      const auto ids = db->getServerDealIdFromIndex(Games::GAME_TYPE_PYRAMID, deal);
      db->updatePlayedAndClearedFromId(Games::GAME_TYPE_PYRAMID, ids.first, true, true);
    }
    rt.runWithScene(engine::Scene::create());
    AppliTopScene::toSolitaireDealList(Games::GAME_TYPE_PYRAMID);
    settle(0.5f);
    chooser = SelectDealScene::sCurrentScene;
  }
  ~LiveChooser() { engine::Runtime::instance().reset(); }
  /// False, with the benchmark marked as failed, when the chooser did not open.
  bool opened(benchmark::State& state) const {
    if (chooser != nullptr) return true;
    state.SkipWithError("no deal chooser");
    return false;
  }
  /// Lays out a page as a page change does.
  void buildPage(int page) const {
    chooser->mPage = page;
    chooser->updatePage(chooser->buttonArea, 0);
    // The marks and the page picture run at the next step, as on screen.
    engine::Runtime::instance().step(0);
  }
  static void settle(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) engine::Runtime::instance().step(kFrame);
  }
  void frame() const {
    engine::Runtime::instance().step(kFrame);
    engine::Image* image =
        engine::Renderer::render(engine::Runtime::instance().runningScene(), kFrameWidth, kFrameHeight, 2.0f);
    benchmark::DoNotOptimize(image);
    engine::ReleasePool::instance().drain();
  }
};

void BM_BuildPage(benchmark::State& state) {
  LiveChooser live;
  if (!live.opened(state)) return;
  int page = 0;
  for (auto _ : state) {
    live.buildPage(page);
    page = (page + 1) % 3;
  }
}
BENCHMARK(BM_BuildPage)->Unit(benchmark::kMillisecond);

// The same for a page whose picture has left the texture cache (a page not seen lately, or the
// chooser opened afresh): its page picture is read and decoded again.
void BM_BuildPageNotSeenLately(benchmark::State& state) {
  LiveChooser live;
  if (!live.opened(state)) return;
  int page = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::ReleasePool::instance().drain();
    engine::TextureStore::instance().removeUnused();
    state.ResumeTiming();
    live.buildPage(page);
    page = (page + 1) % 10;
  }
}
BENCHMARK(BM_BuildPageNotSeenLately)->Unit(benchmark::kMillisecond);

void BM_PageFlickFrame(benchmark::State& state) {
  LiveChooser live;
  if (!live.opened(state)) return;
  bool toNext = true;
  for (auto _ : state) {
    state.PauseTiming();
    live.chooser->mPage = toNext ? 1 : 0;
    live.chooser->updatePageWithAnime(toNext);
    toNext = !toNext;
    state.ResumeTiming();
    // The frames of the slide out and in (0.3 s).
    for (int i = 0; i < 12; ++i) live.frame();
  }
  state.counters["frame_ms"] = benchmark::Counter(12 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageFlickFrame)->Unit(benchmark::kMillisecond);

}  // namespace
