// One frame of a scene whose sprites each run a move and a fade; and loading a 100-node layout file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/layout/LayoutReader.h"
#include "engine/resources/Files.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

void BM_FrameWith100MovingFadingSprites(benchmark::State& state) {
  Clock::useManual(1.7e9);
  auto& rt = Runtime::instance();
  rt.reset();
  rt.setView(View::create(View::kDefaultTitle, Size(640, 1136)));
  Scene* scene = Scene::create();
  for (int i = 0; i < 100; ++i) {
    Sprite* s = Sprite::create();
    s->setContentSize(Size(40, 60));
    // A grid of ten columns: sprite 37 starts at (210, 120).
    s->setPosition(float(i % 10) * 30, float(i / 10) * 40);
    // Long enough that no action ends while the benchmark runs.
    s->runAction(act::glideTo(1e6f, Vec2(300, 500)));
    // Both actions run side by side on the sprite, 200 in the whole scene. At 0.025 s a step, 1e6
    // s would take 40 million frames.
    s->runAction(act::fadeAway(1e6f));
    scene->addChild(s);
  }
  rt.runWithScene(scene);
  // Done once outside the loop, so that the cost of entering is not counted as a frame.
  rt.step(0.025f);  // the scene enters
  for (auto _ : state) rt.step(0.025f);
  // Leaves no running scene behind for the next benchmark in this process.
  rt.reset();
}
BENCHMARK(BM_FrameWith100MovingFadingSprites);

// The root layer and its 99 children make the 100 nodes, with 33 children of each of the three
// classes.
std::string writeLayoutOf100Nodes() {
  std::string body = R"({"version": 1, "root": {"class": "Layer", "children": [)";
  for (int i = 0; i < 99; ++i) {
    if (i) body += ",";
    // Must hold the longest entry: snprintf would cut a longer one short and leave the JSON
    // broken.
    char node[256];
    if (i % 3 == 0) {
      std::snprintf(node, sizeof node,
                    R"({"class": "SolidLayer", "tag": %d, "position": [%d, %d], "size": [20, 20], "color": "#336699"})",
                    i, i, i * 2);
    } else if (i % 3 == 1) {
      std::snprintf(node, sizeof node,
                    R"({"class": "TextLabel", "tag": %d, "position": [%d, %d], "text": "label %d", "fontSize": 14})", i,
                    i, i * 2, i);
    } else {
      std::snprintf(node, sizeof node, R"({"class": "Node", "tag": %d, "position": [%d, %d], "size": [10, 10]})", i,
                    i, i * 2);
    }
    body += node;
  }
  body += "]}}";
  auto path = std::filesystem::temp_directory_path() / "bench-layout-100.ccbi";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(body.data(), 1, body.size(), f);
  std::fclose(f);
  return path.string();
}

void BM_LoadLayoutOf100Nodes(benchmark::State& state) {
  // Written once before the loop, so making the file is not timed.
  std::string path = writeLayoutOf100Nodes();
  for (auto _ : state) {
    Node* root = LayoutReader::readNode(path, nullptr);
    benchmark::DoNotOptimize(root);
    // Drained in every round, so that pooled objects do not pile up over the run. The measured
    // time therefore includes the draining.
    ReleasePool::instance().drain();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLayoutOf100Nodes);

}  // namespace
