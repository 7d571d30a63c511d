// Helpers for scene-graph tests: a frame driver, a running stage, probe actions, a leak check.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/log/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/Timers.h"
#include "support/LogCapture.h"

namespace engine::testing {

/// One frame as the director runs it: selectors, then actions, then the release pool.
inline void frame(float dt = 0.025f) {
  Timers::instance().tick(dt);
  ActionRunner::instance().tick(dt);
  ReleasePool::instance().drain();
}

inline void frames(int count, float dt = 0.025f) {
  for (int i = 0; i < count; ++i) frame(dt);
}

/// A scene that is "running" the way the director runs one: entered, left and cleaned up.
struct Stage {
  Ref<Scene> scene;
  Stage() : scene(Scene::create()) {
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
  }
  ~Stage() {
    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->cleanup();
  }
};

/// An action of fixed duration that records every progress value it is given and, optionally,
/// runs a hook on each update (with the progress). Probes stay readable after they finish: the
/// test keeps each one until its fixture's tear-down.
class ProbeAction : public IntervalAction {
 public:
  explicit ProbeAction(float seconds) : IntervalAction(seconds) {}
  static ProbeAction* create(float seconds, std::function<void(float)> hook = {}) {
    auto* a = new ProbeAction(seconds);
    a->hook = std::move(hook);
    a->autorelease();
    kept().emplace_back(a);
    return a;
  }
  static std::vector<Ref<ProbeAction>>& kept() {
    static std::vector<Ref<ProbeAction>> probes;
    return probes;
  }
  void update(float t) override {
    progress.push_back(t);
    if (hook) {
      auto h = hook;
      h(t);
    }
  }
  std::vector<float> progress;
  std::function<void(float)> hook;
};

using testsupport::LogCapture;

/// Fixture: every test must leave no live object, no action and no selector behind.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReleasePool::instance().drain();
    mLive = Object::liveCount();
  }
  void TearDown() override {
    ProbeAction::kept().clear();
    ReleasePool::instance().drain();
    EXPECT_EQ(Object::liveCount(), mLive) << "objects leaked";
    EXPECT_EQ(ActionRunner::instance().size(), 0u) << "actions left in the runner";
    EXPECT_EQ(Timers::instance().size(), 0u) << "selectors left scheduled";
  }

 private:
  long mLive = 0;
};

/// Fixture with a running stage, torn down before the leak check.
class StagedTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    mStage = std::make_unique<Stage>();
    scene = mStage->scene;
  }
  void TearDown() override {
    scene = nullptr;
    mStage.reset();
    SceneTest::TearDown();
  }
  Node* addNode() {
    Node* n = Node::create();
    scene->addChild(n);
    return n;
  }
  Scene* scene = nullptr;

 private:
  std::unique_ptr<Stage> mStage;
};

}  // namespace engine::testing
