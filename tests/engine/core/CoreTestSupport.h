// Shared pieces of the core tests: a fresh runtime on the manual clock, journaling scenes, log capture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/core/Clock.h"
#include "engine/core/InputRouter.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "support/LogCapture.h"

namespace coretest {

using Journal = std::vector<std::string>;

/// A scene that writes its hooks into a journal: "<name>:enter", ":exit", ":cleanup", ":gone".
class ProbeScene : public engine::Scene {
 public:
  static ProbeScene* create(const std::string& name, Journal* journal) {
    return engine::createAutoreleased<ProbeScene>(name, journal);
  }
  using Scene::init;
  bool init(const std::string& name, Journal* journal) {
    mName = name;
    mJournal = journal;
    return Scene::init();
  }
  ~ProbeScene() override { note("gone"); }
  void onEnter() override {
    Scene::onEnter();
    runningAtEnter = engine::Runtime::instance().runningScene();
    note("enter");
    if (enterHook) enterHook();
  }
  void onExit() override {
    runningAtExit = engine::Runtime::instance().runningScene();
    note("exit");
    Scene::onExit();
  }
  void cleanup() override {
    note("cleanup");
    Scene::cleanup();
  }
  const std::string& name() const { return mName; }

  std::function<void()> enterHook;
  engine::Scene* runningAtEnter = nullptr;
  engine::Scene* runningAtExit = nullptr;

 private:
  void note(const std::string& what) {
    if (mJournal) mJournal->push_back(mName + ":" + what);
  }
  std::string mName;
  Journal* mJournal = nullptr;
};

/// An object that notes when the last reference to it goes.
class Mortal : public engine::Object {
 public:
  explicit Mortal(Journal* journal, std::string name) : mJournal(journal), mName(std::move(name)) {}
  ~Mortal() override { mJournal->push_back(mName + ":gone"); }

 private:
  Journal* mJournal;
  std::string mName;
};

using LogCapture = engine::testsupport::LogCapture;

constexpr double kWallStart = 1700000000.25;
constexpr float kFrame = 0.025f;

/// Every case starts from a fresh runtime on the manual clock and must leave no object behind.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Clock::useManual(kWallStart);
    engine::Runtime::instance().reset();
    mLiveAtStart = engine::Object::liveCount();
  }
  void TearDown() override {
    engine::Runtime::instance().reset();
    engine::ReleasePool::instance().drain();
    EXPECT_EQ(engine::Object::liveCount(), mLiveAtStart) << "objects left alive";
    engine::Clock::useReal();
  }
  engine::Runtime& rt() { return engine::Runtime::instance(); }
  engine::InputRouter& input() { return engine::InputRouter::instance(); }
  /// Runs a new probe scene as the first scene and steps the frame that enters it.
  ProbeScene* startWith(const std::string& name) {
    ProbeScene* scene = ProbeScene::create(name, &journal);
    rt().runWithScene(scene);
    rt().step(kFrame);
    return scene;
  }

  Journal journal;

 private:
  long mLiveAtStart = 0;
};

}  // namespace coretest
