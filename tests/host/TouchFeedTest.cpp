// Touches the host feeds reach the game's listeners through the engine's one input path, at the
// design points given, on the next frame; the log lines and the latency count that frame.
#include "host/TouchFeed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/InputRouter.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/scene/Listener.h"
#include "engine/scene/Node.h"

namespace host {
namespace {

class TouchFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Clock::useManual(1700000000.0);
    auto& runtime = engine::Runtime::instance();
    runtime.reset();
    engine::InputRouter::instance().reset();
    runtime.setView(engine::View::create("test", engine::Size(640, 1136)));
    runtime.view()->setDesignResolutionSize(320, 568, engine::ResolutionPolicy::ShowAll);
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    engine::SingleTouchListener* listener = engine::SingleTouchListener::create();
    listener->onTouchBegan = [this](engine::Touch* t) {
      heard.push_back(describe("began", t));
      return true;
    };
    listener->onTouchMoved = [this](engine::Touch* t) { heard.push_back(describe("moved", t)); };
    listener->onTouchEnded = [this](engine::Touch* t) { heard.push_back(describe("ended", t)); };
    layer->addListener(listener);
    runtime.runWithScene(scene);
    frame();
  }
  void TearDown() override {
    engine::Runtime::instance().reset();
    engine::InputRouter::instance().reset();
    engine::Clock::useReal();
  }

  static std::string describe(const char* phase, engine::Touch* t) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %d %.1f,%.1f", phase, t->getId(), double(t->getLocation().x),
                  double(t->getLocation().y));
    return text;
  }
  // One frame as the host runs it: step, then the frame counts as shown.
  void frame() {
    auto& runtime = engine::Runtime::instance();
    runtime.step(kFrame);
    feed.frameShown(runtime.frameCount(), engine::Clock::monotonic());
  }

  static constexpr float kFrame = 0.025f;
  std::vector<std::string> heard;
  TouchFeed feed;
};

TEST_F(TouchFeedTest, TouchesReachTheListenersOnTheNextFrame) {
  const double t0 = engine::Clock::monotonic();
  feed.send(TouchPhase::Began, 100, engine::Vec2(164.5f, 321.4f), "mouse at window (200, 300)", 1.5, t0);
  feed.send(TouchPhase::Moved, 100, engine::Vec2(170, 330), "mouse at window (210, 290)", 1.5, t0);
  EXPECT_TRUE(heard.empty()) << "not before the input step";
  EXPECT_TRUE(feed.takeLines().empty());
  frame();
  feed.send(TouchPhase::Ended, 100, engine::Vec2(170, 330), "", 1.525, engine::Clock::monotonic());
  frame();

  EXPECT_EQ(heard, (std::vector<std::string>{"began 100 164.5,321.4", "moved 100 170.0,330.0",
                                             "ended 100 170.0,330.0"}));
  // Moves are counted, not logged; each line names the frame that dispatched it and how long it took.
  EXPECT_EQ(
      feed.takeLines(),
      (std::vector<std::string>{
          "1.500 s: mouse at window (200, 300) -> touch 100 began at design (164.5, 321.4), dispatched in "
          "frame 2, shown 25.0 ms later",
          "1.525 s: touch 100 ended at design (170.0, 330.0), dispatched in frame 3, shown 25.0 ms later"}));
  EXPECT_TRUE(feed.takeLines().empty()) << "taken once";
  EXPECT_EQ(feed.dispatched(), 3);
  EXPECT_EQ(feed.worstFrames(), 1u);
  EXPECT_NEAR(feed.worstMilliseconds(), 25.0, 1e-6);
}

}  // namespace
}  // namespace host
