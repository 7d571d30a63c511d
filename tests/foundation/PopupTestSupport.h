// Shared set-up of the popup, toast and overlay tests: the packaged layout files copied into a
// fresh asset tree, a 320 x 568 game view, the manual clock, a running scene with a screen layer,
// sounds that can be played, and empty popup and toast queues.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/MyBaseScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "SceneTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/core/InputRouter.h"
#include "engine/core/View.h"
#include "engine/storage/KeyValueStore.h"

namespace foundation_test {

/// A screen layer that counts its back keys and its advert calls.
class ProbeScreen : public MyBaseScene {
 public:
  void onBackKey() override { ++backKeys; }
  void createAd() override { ++adsCreated; }
  int backKeys = 0;
  int adsCreated = 0;
};

class PopupTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path packaged = fs::path(SOLITAIRE_ASSETS_DIR) / "Published";
    fs::create_directories(folder.file("Published"));
    for (const auto& entry : fs::directory_iterator(packaged)) {
      if (entry.path().extension() == ".ccbi") {
        fs::copy_file(entry.path(), fs::path(folder.file("Published")) / entry.path().filename());
      }
    }
    for (const char* id : {"se_bpop_1", "se_bpop_2", "bgm_02"}) {
      folder.write(std::string("Published/android/sound/") + id + ".ogg", "placeholder");
    }
    store.clear();
    ASSERT_TRUE(store.open(folder.file("writable/prefs.plist")));
    GameOptions::restart();
    engine::View* view = engine::View::create("test", engine::Size(320, 568));
    view->setDesignResolutionSize(320, 568, engine::ResolutionPolicy::ShowAll);
    engine::Runtime::instance().setView(view);
    MyHelpers::resetPopupsAndToasts();
    MyOSService::resetState();
    engine::InputRouter::instance().reset();
    engine::Audio::reset();
    scene = startScene();
    screen = engine::createAutoreleased<ProbeScreen>();
    scene->addChild(screen);
    step();
  }

  void TearDown() override {
    MyHelpers::resetPopupsAndToasts();
    engine::InputRouter::instance().reset();
    engine::Audio::reset();
    GameOptions::restart();
    store.clear();
    AssetTest::TearDown();
  }

  static void step(float seconds = kFrame) { engine::Runtime::instance().step(seconds); }
  /// Frames of kFrame until `seconds` have passed.
  static void advance(float seconds) {
    engine::Runtime::instance().stepFrames(static_cast<int>(std::ceil((seconds - 1e-4f) / kFrame)), kFrame);
  }

  /// The sound ids of the effects played since the last Audio::reset, in order.
  static std::vector<std::string> effectsPlayed() {
    std::vector<std::string> names;
    for (const std::string& line : engine::Audio::calls()) {
      if (line.rfind("playEffect ", 0) != 0) continue;
      const std::string path = line.substr(11, line.find(' ', 11) - 11);
      names.push_back(std::filesystem::path(path).stem().string());
    }
    return names;
  }

  /// What the queue holds after a scene change: nothing, with the new screen running, or only the
  /// carried popup, shown on the new scene and pausing its screen.
  static void expectOnlyCarried(engine::Layer* carried, engine::Scene* next, MyBaseScene* nextScreen) {
    if (carried == nullptr) {
      EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
      EXPECT_FALSE(nextScreen->isPaused());
      return;
    }
    ASSERT_EQ(MyHelpers::sPopups.size(), 1u);
    EXPECT_EQ(MyHelpers::frontPopup(), carried);
    EXPECT_EQ(carried->getParent(), next);
    EXPECT_TRUE(nextScreen->isPaused()) << "by the carried popup";
  }

  /// The sliding panel of a popup layout.
  static engine::Node* panelOf(engine::Node* popup) { return popup->getChildren().front()->getChildren()[1]; }

  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  engine::Scene* scene = nullptr;
  ProbeScreen* screen = nullptr;
};

}  // namespace foundation_test
