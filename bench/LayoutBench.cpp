// Reading a 100-node scene-layout file into a node tree.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/layout/LayoutReader.h"
#include "engine/scene/Node.h"

namespace {

using namespace engine;

std::string writeLayoutOf100Nodes() {
  // The root is the hundredth node; the loop adds the other 99.
  std::string body = R"({"version": 1, "root": {"class": "Layer", "children": [)";
  for (int i = 0; i < 99; ++i) {
    if (i) body += ",";
    char node[256];
    // The remainder picks the class, so the three alternate: child 4 is a TextLabel at (4, 8)
    // reading "label 4".
    if (i % 3 == 0) {
      std::snprintf(
          node, sizeof node,
          R"({"class": "SolidLayer", "tag": %d, "position": [%d, %d], "size": [20, 20], "color": "#336699"})",
          i, i, i * 2);
    } else if (i % 3 == 1) {
      std::snprintf(
          node, sizeof node,
          R"({"class": "TextLabel", "tag": %d, "position": [%d, %d], "text": "label %d", "fontSize": 14})", i,
          i, i * 2, i);
    } else {
      std::snprintf(node, sizeof node,
                    R"({"class": "Node", "tag": %d, "position": [%d, %d], "size": [10, 10]})", i, i, i * 2);
    }
    body += node;
  }
  body += "]}}";
  auto path = std::filesystem::temp_directory_path() / "bench-layout-100.ccbi";
  // The name is fixed, and "wb" replaces whatever an earlier run left there.
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(body.data(), 1, body.size(), f);
  std::fclose(f);
  return path.string();
}

void BM_LoadLayoutOf100Nodes(benchmark::State& state) {
  std::string path = writeLayoutOf100Nodes();
  for (auto _ : state) {
    Node* root = LayoutReader::readNode(path, nullptr);
    benchmark::DoNotOptimize(root);
    // Part of the timed work: without it, objects waiting in the pool would add up from one round
    // to the next.
    ReleasePool::instance().drain();
  }
  // Removed only after the last round, since every round reads the file by its path.
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLayoutOf100Nodes);

}  // namespace
