// Shared set-up of the scene-file, sprite and sound tests: an asset tree of their own, empty picture
// caches, a fresh director on the manual clock, and small pictures and sheets written on demand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FoundationTestSupport.h"
#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/base/Value.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Node.h"
#include "engine/storage/Plist.h"
#include "support/FileRootsGuard.h"

namespace foundation_test {

/// One frame of a generated sheet: its name and size in pixels.
struct FrameSize {
  std::string name;
  int width;
  int height;
};

/// A test whose file lookup points at a fresh asset tree ("Published" under a temporary folder, no
/// resolution folders, a writable folder beside it), with empty picture caches and a fresh director
/// on the manual clock. Everything is put back at the end.
class AssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(folder.path());
    files.setSearchPaths({"Published"});
    files.setResolutionOrder({});
    files.setWritablePath(folder.file("writable"));
    engine::Clock::useManual(1704132245.0);
    engine::Runtime::instance().reset();
    clearCaches();
  }

  void TearDown() override {
    engine::Runtime::instance().reset();
    clearCaches();
    engine::Clock::useReal();
  }

  static void clearCaches() {
    engine::ReleasePool::instance().drain();
    engine::FrameAtlas::instance().removeAll();
    engine::TextureStore::instance().removeAll();
  }

  /// A solid PNG at `path` (relative paths under the temporary folder); answers the full path.
  std::string writePng(const std::string& path, int width, int height,
                       engine::Color4B colour = engine::Color4B(200, 40, 40, 255)) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width * height * 4));
    for (int i = 0; i < width * height; ++i) {
      rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    }
    const std::string full = path.front() == '/' ? path : folder.file(path);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    engine::Image* image = engine::Image::createWithPixels(width, height, std::move(rgba));
    EXPECT_TRUE(image != nullptr && image->savePng(full, true)) << full;
    return full;
  }

  /// A sheet "Published/<plistName>" with its image beside it, the frames laid left to right.
  /// Answers the full path of the description.
  std::string writeSheet(const std::string& plistName, const std::vector<FrameSize>& frames) {
    const std::string imageName = plistName.substr(0, plistName.rfind(".plist")) + ".png";
    engine::VarMap frameDicts;
    int x = 0;
    int height = 1;
    for (const FrameSize& f : frames) {
      const std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
      engine::VarMap dict;
      dict["frame"] = "{{" + std::to_string(x) + ",0}," + size + "}";
      dict["offset"] = "{0,0}";
      dict["rotated"] = false;
      dict["sourceSize"] = size;
      frameDicts[f.name] = dict;
      x += f.width;
      height = std::max(height, f.height);
    }
    engine::VarMap metadata;
    metadata["format"] = 2;
    metadata["textureFileName"] = imageName;
    engine::VarMap root;
    root["frames"] = frameDicts;
    root["metadata"] = metadata;
    writePng("Published/" + imageName, std::max(x, 1), height);
    return folder.write("Published/" + plistName, engine::Plist::serialize(engine::Var(root)));
  }

  /// Runs a fresh scene and steps one frame so that it is the running scene.
  engine::Scene* startScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Runtime::instance().runWithScene(scene);
    engine::Runtime::instance().step(kFrame);
    return scene;
  }

  /// One frame; exact in binary, so sums of frames hit the durations exactly.
  static constexpr float kFrame = 0.125f;

  TempDir folder;

 private:
  engine::testsupport::FileRootsGuard mFileRoots;
};

}  // namespace foundation_test
