// One game-thread step (hand-over queue, scheduler, actions; the scene update, nothing is drawn) of a scene
// whose sprites each run a move and a fade.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

void BM_UpdateStepWith100MovingFadingSprites(benchmark::State& state) {
  Clock::useManual(1.7e9);
  auto& rt = Runtime::instance();
  rt.reset();
  rt.setView(View::create(View::kDefaultTitle, Size(640, 1136)));
  Scene* scene = Scene::create();
  for (int i = 0; i < 100; ++i) {
    Sprite* s = Sprite::create();
    s->setContentSize(Size(40, 60));
    s->setPosition(float(i % 10) * 30, float(i / 10) * 40);
    // Long enough that no action ends while the benchmark runs.
    s->runAction(act::glideTo(1e6f, Vec2(300, 500)));
    s->runAction(act::fadeAway(1e6f));
    scene->addChild(s);
  }
  rt.runWithScene(scene);
  rt.step(0.025f);  // the scene enters
  for (auto _ : state) rt.step(0.025f);
  rt.reset();
}
BENCHMARK(BM_UpdateStepWith100MovingFadingSprites);

}  // namespace
