// Shared set-up of the application-object tests: the packaged assets, a Java side that records every
// call, the preference store in a temporary folder, the audio engine's call log and a fresh director
// on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/MyBaseScene.h"
#include "engine/audio/Audio.h"
#include "engine/device/Device.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"
#include "engine/storage/KeyValueStore.h"
#include "foundation/FoundationTestSupport.h"
#include "foundation/JavaSideTestSupport.h"
#include "support/FileRootsGuard.h"

namespace app_test {

/// A screen layer that counts the app's hooks, and answers as an interstitial delegate.
class CountingScreen : public MyBaseScene, public AdService::MyInterstitialDelegate {
 public:
  static CountingScreen* create() { return engine::createAutoreleased<CountingScreen>(); }
  void onAppEnterBackground() override { ++backgrounds; }
  void onAppEnterForeground() override { ++foregrounds; }
  void onInterstitialPresent() override { ++presents; }
  void onInterstitialDismiss() override { ++dismisses; }
  int backgrounds = 0, foregrounds = 0, presents = 0, dismisses = 0;
};

class AppShellTest : public bridge_test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(SOLITAIRE_ASSETS_DIR);
    files.setSearchPaths({"Published", "Published-and"});
    files.setResolutionOrder({"resources"});
    files.setWritablePath(folder.file("writable"));
    engine::KeyValueStore::instance().clear();
    ASSERT_TRUE(engine::KeyValueStore::instance().open(folder.file("UserDefault.plist")));
    engine::Device::setPlatform(engine::Platform::Android);
    engine::Audio::reset();
    // Music plays only once the top screen's sound button has switched it on.
    options = GameOptions::restart();
    options->bgmEnabled = true;
  }
  void TearDown() override {
    engine::Runtime::instance().reset();
    engine::ReleasePool::instance().drain();
    engine::FrameAtlas::instance().removeAll();
    engine::TextureStore::instance().removeAll();
    GameOptions::restart();
    engine::Audio::reset();
    engine::KeyValueStore::instance().clear();
    BridgeTest::TearDown();
  }

  /// Runs a scene holding the layers given, and steps one frame so that it is the running scene.
  engine::Scene* runScene(std::initializer_list<engine::Node*> layers) {
    engine::Scene* scene = engine::Scene::create();
    for (engine::Node* layer : layers) scene->addChild(layer);
    engine::Runtime::instance().runWithScene(scene);
    engine::Runtime::instance().step(bridge_test::kFrame);
    return scene;
  }

  /// How many calls the Java side saw of a method.
  size_t count(const engine::JavaMethod& m) const { return side->callsTo(m).size(); }

  /// Audio engine calls that start with the text ("playMusic", "stopMusic").
  static size_t audioCalls(const std::string& start) {
    const auto calls = engine::Audio::calls();
    return size_t(std::count_if(calls.begin(), calls.end(),
                                [&](const std::string& c) { return c.rfind(start, 0) == 0; }));
  }

  /// The screen names sent to analytics, in order.
  std::vector<std::string> screenNames() const {
    std::vector<std::string> names;
    for (const auto& c : side->callsTo(JavaMethods::sendScreenName)) {
      if (!c.args.empty()) {
        if (const auto* text = std::get_if<std::string>(&c.args[0])) names.push_back(*text);
      }
    }
    return names;
  }

  foundation_test::TempDir folder;
  GameOptions* options = nullptr;

 private:
  engine::testsupport::FileRootsGuard mFileRoots;
};

}  // namespace app_test
