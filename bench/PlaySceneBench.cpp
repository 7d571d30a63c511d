// The play screen with a full Pyramid table on a 640 x 1136 frame: one frame (the engine's update
// step and the software render of the whole screen; goal: under 4 ms), and a tap on a card to the
// frame that shows its move (goal: that very frame).
#include "Classes/screens/PlayScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/Games.h"
#include "Classes/cardgame/TCard.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "bench/PhoneFrame.h"
#include "engine/base/Object.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/scene/Listener.h"

namespace {

using bench_support::kFrameHeight;
using bench_support::kFrameWidth;
constexpr float kFrame = 0.025f;

// A running play screen for a Pyramid deal, past its opening deal and begin step.
struct LivePlayScreen {
  PlayScene* screen = nullptr;
  engine::Scene* scene = nullptr;

  LivePlayScreen() {
    bench_support::setUpPhoneFrame("play-bench");
    engine::Runtime& rt = engine::Runtime::instance();
    PlayScene::resetStaticState();
    PlayScene::gameId = Constant::GAME_ID_SOLITAIRE;
    PlayScene::gameId2 = Games::GAME_TYPE_PYRAMID;
    scene = PlayScene::createScene();
    if (scene == nullptr) return;
    rt.runWithScene(scene);
    screen = PlayScene::getCurrentScene();
    settle(4);
  }
  ~LivePlayScreen() { engine::Runtime::instance().reset(); }
  static void settle(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) engine::Runtime::instance().step(kFrame);
  }
  CardGame* game() const { return screen != nullptr ? screen->mGameLogic->mCardGame : nullptr; }
  void frame() const {
    engine::Runtime::instance().step(kFrame);
    engine::Image* image = engine::Renderer::render(scene, kFrameWidth, kFrameHeight, 2.0f);
    benchmark::DoNotOptimize(image);
    engine::ReleasePool::instance().drain();
  }
  void tap(engine::Vec2 at) const {
    screen->onTouchesBegan({engine::Touch::create(0, at)});
    screen->onTouchesEnded({engine::Touch::create(0, at)});
  }
};

void BM_PlayScreenFrame_FullPyramid(benchmark::State& state) {
  LivePlayScreen live;
  if (live.game() == nullptr || live.game()->allCards.size() < 52) {
    state.SkipWithError("the play screen did not deal");
    return;
  }
  for (auto _ : state) live.frame();
}
BENCHMARK(BM_PlayScreenFrame_FullPyramid)->Unit(benchmark::kMillisecond);

// A tap on the stock's top card draws it to the waste: the frame after the tap already shows it on
// its way. The draw is undone, out of the timing, before the next tap.
void BM_TapToFrameShowingTheMove(benchmark::State& state) {
  LivePlayScreen live;
  CardGame* game = live.game();
  if (game == nullptr || game->leftoverCards.empty()) {
    state.SkipWithError("the play screen did not deal");
    return;
  }
  int shown = 0;
  int taps = 0;
  for (auto _ : state) {
    TCard* card = game->leftoverCards.back();
    const engine::Vec2 home = card->getPosition();
    live.tap(game->playArea()->convertToWorldSpace(home));
    live.frame();
    state.PauseTiming();
    ++taps;
    if (card->getPosition() != home) ++shown;
    LivePlayScreen::settle(0.5f);
    live.screen->mGameLogic->onUndo();
    LivePlayScreen::settle(0.5f);
    state.ResumeTiming();
  }
  state.counters["move_in_first_frame"] = taps > 0 ? double(shown) / taps : 0;
}
BENCHMARK(BM_TapToFrameShowingTheMove)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
