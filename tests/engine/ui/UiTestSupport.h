// Shared pieces of the widget tests: a running scene on the manual clock, real input, real files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/core/Clock.h"
#include "engine/core/InputRouter.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Window.h"
#include "support/FileRootsGuard.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace engine::uitest {

constexpr float kFrame = 0.025f;

using testsupport::LogCapture;

/// A fresh folder, removed with its contents at the end of the scope.
class TempFolder : public testsupport::TempFolder {
 public:
  TempFolder() : testsupport::TempFolder("ui-test") {}

  /// A width × height PNG of one colour.
  std::string writePng(const std::string& name, int width, int height) const {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 200);
    Ref<Image> image = Image::createWithPixels(width, height, rgba);
    EXPECT_TRUE(image && image->savePng(file(name), true)) << name;
    return file(name);
  }
};

/// A sprite sheet "ui.plist" over "ui.png" (32 × 16): "ui_box" 12 × 12 at (0, 0), "ui_wide" 20 × 10 at (12,
/// 0).
inline void writeSheet(const TempFolder& folder) {
  folder.writePng("ui.png", 32, 16);
  folder.write("ui.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>ui_box</key>
    <dict>
      <key>frame</key><string>{{0,0},{12,12}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{12,12}</string>
    </dict>
    <key>ui_wide</key>
    <dict>
      <key>frame</key><string>{{12,0},{20,10}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{20,10}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>size</key><string>{32,16}</string>
    <key>textureFileName</key><string>ui.png</string>
  </dict>
</dict>
</plist>
)");
}

/// A fresh runtime on the manual clock with a running 320 × 480 scene; every case must leave no
/// object behind. Touches go through the real input router, one frame per phase.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::useManual(1700000000.0);
    Runtime::instance().reset();
    InputRouter::instance().reset();
    setWindowSize(Size(320, 480));
    setContentScale(1);
    Files::instance().setAssetRoot(temp.path());
    Files::instance().setSearchPaths({});
    Files::instance().setResolutionOrder({});
    FrameAtlas::instance().removeAll();
    TextureStore::instance().removeAll();
    mLive = Object::liveCount();
    scene = Scene::create();
    Runtime::instance().runWithScene(scene);
    step();
  }

  void TearDown() override {
    scene = nullptr;
    Runtime::instance().reset();
    InputRouter::instance().reset();
    ReleasePool::instance().drain();
    FrameAtlas::instance().removeAll();
    TextureStore::instance().removeAll();
    EXPECT_EQ(Object::liveCount(), mLive) << "objects left alive";
    Clock::useReal();
  }

  static void step(float seconds = kFrame) { Runtime::instance().step(seconds); }
  /// Steps whole frames until `seconds` have passed.
  static void run(float seconds) {
    int frames = int(seconds / kFrame + 0.5f);
    Runtime::instance().stepFrames(frames, kFrame);
  }

  static void down(Vec2 p, int id = 1) {
    InputRouter::instance().touchesBegan({{id, p}});
    step();
  }
  static void move(Vec2 p, int id = 1) {
    InputRouter::instance().touchesMoved({{id, p}});
    step();
  }
  static void up(Vec2 p, int id = 1) {
    InputRouter::instance().touchesEnded({{id, p}});
    step();
  }
  static void cancel(Vec2 p, int id = 1) {
    InputRouter::instance().touchesCancelled({{id, p}});
    step();
  }
  static void tap(Vec2 p) {
    down(p);
    up(p);
  }
  /// Down at `from`, moves in `steps` even steps to `to`, up there.
  static void drag(Vec2 from, Vec2 to, int steps = 4) {
    down(from);
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)));
    up(to);
  }

  /// A group listener on a window-sized layer under everything, counting the touches it hears.
  struct Behind {
    int began = 0;
    int ended = 0;
  };
  Behind* listenBehind() {
    Layer* layer = Layer::create();
    scene->addChild(layer, -100);
    GroupTouchListener* listener = GroupTouchListener::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches) {
      behind.began += int(touches.size());
    };
    listener->onTouchesEnded = [this](const std::vector<Touch*>& touches) {
      behind.ended += int(touches.size());
    };
    layer->addListener(listener);
    return &behind;
  }

  TempFolder temp;
  Ref<Scene> scene;
  Behind behind;

 private:
  testsupport::FileRootsGuard mFileRoots;
  long mLive = 0;
};

}  // namespace engine::uitest
