// The single-property action kinds: where they end, where they are halfway, when they finish.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/SceneTestSupport.h"

namespace engine {
namespace {

using testing::frame;
using testing::frames;
using testing::LogCapture;

// Checks each basic action against exact expected node states. The table tests start one action on
// a node with known properties, tick to half its duration and then to its end, and compare every
// listed property both times, so an action that disturbs an unrelated property fails too. The
// other tests cover when an action finishes for various frame lengths, what a finished action
// releases, and how unusable arguments are handled. Frames without a given length are 0.025 s.
class ActionKindsTest : public testing::StagedTest {
 protected:
  // A node in a known state: at (10, 20), rotation 30, scale 1, opacity 200, colour (100, 100, 100).
  Node* startNode() {
    Node* n = addNode();
    n->setPosition(10, 20);
    n->setRotation(30);
    n->setOpacity(200);
    n->setColor(Color3B(100, 100, 100));
    return n;
  }
  // Ticks until the node has no running action; answers the number of ticks.
  int runToEnd(Node* n, float dt, int limit = 1000) {
    int ticks = 0;
    // The limit keeps an action that never finishes from hanging the test; the returned count then
    // equals the limit and fails the caller's comparison.
    while (n->getNumberOfRunningActions() > 0 && ticks < limit) {
      frame(dt);
      ++ticks;
    }
    return ticks;
  }
};

// The defaults repeat what startNode sets, and a change to one needs the same change in the other,
// or every table row compares against a wrong start.
struct State {
  Vec2 position{10, 20};
  float rotation = 30, scaleX = 1, scaleY = 1;
  uint8_t opacity = 200;
  Color3B color{100, 100, 100};
  bool visible = true;
};

// Positions, angles and scales come from float interpolation and get a small tolerance. Opacity
// and colour are whole bytes and must match exactly, which also pins how halves are rounded.
void expectState(const Node* n, const State& s, const std::string& what) {
  EXPECT_NEAR(n->getPositionX(), s.position.x, 1e-3) << what;
  EXPECT_NEAR(n->getPositionY(), s.position.y, 1e-3) << what;
  EXPECT_NEAR(n->getRotation(), s.rotation, 1e-3) << what;
  EXPECT_NEAR(n->getScaleX(), s.scaleX, 1e-4) << what;
  EXPECT_NEAR(n->getScaleY(), s.scaleY, 1e-4) << what;
  EXPECT_EQ(n->getOpacity(), s.opacity) << what;
  EXPECT_EQ(n->getColor(), s.color) << what;
  EXPECT_EQ(n->isVisible(), s.visible) << what;
}

struct KindCase {
  const char* name;
  std::function<IntervalAction*()> make;
  State half;  // after half the duration (1 s of 2 s)
  State end;
};

// Starts from the untouched state, so a row names only the properties its action changes and the
// others are expected to stay put.
State with(std::function<void(State&)> change) {
  State s;
  change(s);
  return s;
}

class KindTableTest : public ActionKindsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindTableTest, HalfwayAndEndStates) {
  Node* n = startNode();
  n->runAction(GetParam().make());
  // Four frames of 0.25 s make 1 s, so every action in the table must last 2 s for the first
  // comparison to be its middle.
  frames(4, 0.25f);
  expectState(n, GetParam().half, "halfway");
  frames(4, 0.25f);
  expectState(n, GetParam().end, "end");
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

// Some halfway values carry a rule. A single hop is at its peak, 20 + 30 = 50, while two hops are
// back on the ground at 20. turnTo takes the shorter way, so 30 to 350 passes 10, not 190, yet
// ends reading 350; turnBy simply adds up to 390. Halves round up: fadeIn from 200 to 255 gives
// 227.5, hence 228, and a colour part from 100 to 101 gives 101.
INSTANTIATE_TEST_SUITE_P(
    Cases, KindTableTest,
    ::testing::Values(
        KindCase{"glideTo", [] { return act::glideTo(2, Vec2(110, -80)); },
                 with([](State& s) { s.position = Vec2(60, -30); }),
                 with([](State& s) { s.position = Vec2(110, -80); })},
        KindCase{"glideBy", [] { return act::glideBy(2, Vec2(-10, 40)); },
                 with([](State& s) { s.position = Vec2(5, 40); }),
                 with([](State& s) { s.position = Vec2(0, 60); })},
        KindCase{"hopTo_peaks_at_each_half_jump", [] { return act::hopTo(2, Vec2(50, 20), 30, 1); },
                 with([](State& s) { s.position = Vec2(30, 50); }),
                 with([](State& s) { s.position = Vec2(50, 20); })},
        KindCase{"hopTo_two_jumps_lands_halfway", [] { return act::hopTo(2, Vec2(50, 20), 30, 2); },
                 with([](State& s) { s.position = Vec2(30, 20); }),
                 with([](State& s) { s.position = Vec2(50, 20); })},
        KindCase{"turnBy", [] { return act::turnBy(2, 360); }, with([](State& s) { s.rotation = 210; }),
                 with([](State& s) { s.rotation = 390; })},
        KindCase{"turnTo_short_way_round", [] { return act::turnTo(2, -30); },
                 with([](State& s) { s.rotation = 0; }), with([](State& s) { s.rotation = -30; })},
        KindCase{"turnTo_across_zero", [] { return act::turnTo(2, 350); },
                 with([](State& s) { s.rotation = 10; }), with([](State& s) { s.rotation = 350; })},
        KindCase{"zoomTo", [] { return act::zoomTo(2, 2); },
                 with([](State& s) { s.scaleX = s.scaleY = 1.5f; }),
                 with([](State& s) { s.scaleX = s.scaleY = 2; })},
        KindCase{"zoomTo_xy", [] { return act::zoomTo(2, 3, 0); }, with([](State& s) {
                   // The axes scale independently from 1: x is halfway to 3 and y halfway to 0.
                   s.scaleX = 2;
                   s.scaleY = 0.5f;
                 }),
                 with([](State& s) {
                   s.scaleX = 3;
                   s.scaleY = 0;
                 })},
        KindCase{"fadeAway", [] { return act::fadeAway(2); }, with([](State& s) { s.opacity = 100; }),
                 with([](State& s) { s.opacity = 0; })},
        KindCase{"fadeIn", [] { return act::fadeIn(2); }, with([](State& s) { s.opacity = 228; }),
                 with([](State& s) { s.opacity = 255; })},
        KindCase{"fadeTo", [] { return act::fadeTo(2, 100); }, with([](State& s) { s.opacity = 150; }),
                 with([](State& s) { s.opacity = 100; })},
        KindCase{"tintTo", [] { return act::tintTo(2, Color3B(200, 0, 101)); },
                 with([](State& s) { s.color = Color3B(150, 50, 101); }),
                 with([](State& s) { s.color = Color3B(200, 0, 101); })}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ActionKindsTest, InstantKindsActInTheNextTick) {
  Node* n = startNode();
  n->runAction(act::conceal());
  n->runAction(act::placeAt(Vec2(-5, 7)));
  // Starting an instant action leaves the node untouched until the tick, so code that reads the
  // node straight after runAction still sees the old state.
  EXPECT_TRUE(n->isVisible());
  frame();
  EXPECT_FALSE(n->isVisible());
  EXPECT_EQ(n->getPosition(), Vec2(-5, 7));
  n->runAction(act::reveal());
  frame();
  EXPECT_TRUE(n->isVisible());
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionKindsTest, GlideToEndsExactlyOnThePointWhateverTheFrameTimes) {
  const Vec2 target(123.456f, -0.1f);
  for (float dt : {0.016f, 0.025f, 0.033f, 0.07f, 1.0f}) {
    Node* n = startNode();
    // With such uneven start values, adding the full difference to the start may miss the target
    // by a rounding error. The exact comparison therefore needs the final step to set the target
    // itself. The frame times include ones that do not divide 0.15 s and one far longer than it.
    n->setPosition(0.3f, 977.1f);
    n->runAction(act::glideTo(0.15f, target));
    runToEnd(n, dt);
    EXPECT_EQ(n->getPosition(), target) << "dt " << dt;
  }
}

struct FinishCase {
  float seconds, dt;
  int ticks;
};

TEST_F(ActionKindsTest, ADurationFinishesInTheFrameThatReachesIt) {
  // 6 x 0.025 must finish 0.15 s in the sixth tick despite float rounding.
  for (FinishCase c : {FinishCase{0.15f, 0.025f, 6}, FinishCase{1.0f, 0.025f, 40}, FinishCase{0.1f, 0.03f, 4},
                       FinishCase{0.3f, 0.1f, 3}, FinishCase{0.5f, 1.0f, 1}}) {
    Node* n = startNode();
    n->runAction(act::glideBy(c.seconds, Vec2(1, 1)));
    EXPECT_EQ(runToEnd(n, c.dt), c.ticks) << c.seconds << " s by " << c.dt;
  }
}

TEST_F(ActionKindsTest, ZeroDurationMotionsJumpToTheirEndInTheNextTick) {
  Node* n = startNode();
  // With no duration there is no fraction of elapsed time to compute, so both must go straight to
  // their end values.
  n->runAction(act::glideTo(0, Vec2(1, 2)));
  n->runAction(act::fadeTo(0, 7));
  frame();
  EXPECT_EQ(n->getPosition(), Vec2(1, 2));
  EXPECT_EQ(n->getOpacity(), 7);
}

TEST_F(ActionKindsTest, DurationsAndTargets) {
  EXPECT_FLOAT_EQ(act::wait(0.5f)->getDuration(), 0.5f);
  EXPECT_FLOAT_EQ(act::call([] {})->getDuration(), 0);
  // A chain lasts the sum of its steps, 0.5 + 0.25 + 0, and a repeat its body times the count, 0.2
  // x 3. An endless action reports infinity, so sums over durations have to allow for that.
  EXPECT_FLOAT_EQ(act::chain({act::wait(0.5f), act::glideBy(0.25f, Vec2()), act::call([] {})})->getDuration(),
                  0.75f);
  EXPECT_FLOAT_EQ(act::repeat(act::wait(0.2f), 3)->getDuration(), 0.6f);
  EXPECT_TRUE(std::isinf(act::forever(act::wait(1))->getDuration()));
  EXPECT_FLOAT_EQ(act::bounceOut(act::wait(0.4f))->getDuration(), 0.4f);

  Node* n = startNode();
  // The reference keeps the action alive once the node has dropped it; without it the checks after
  // the last frame could read a freed object.
  Ref<IntervalAction> a(act::wait(0.05f));
  n->runAction(a);
  EXPECT_EQ(a->getTarget(), n);
  EXPECT_EQ(a->getTag(), Action::INVALID_TAG);
  frames(2);
  EXPECT_TRUE(a->isDone());
  EXPECT_EQ(a->getTarget(), nullptr) << "a finished action lets go of its node";
}

TEST_F(ActionKindsTest, BadArgumentsAreLoggedAndHarmless) {
  LogCapture logs;
  Node* n = startNode();
  // A negative duration must not leave the action running for ever or send the node away from its
  // target; it has to finish like the others below.
  n->runAction(act::glideTo(-1, Vec2(5, 5)));
  n->runAction(act::wait(-3));
  n->runAction(act::hopTo(1, Vec2(0, 0), 10, 0));
  n->runAction(act::repeat(nullptr, 2));
  n->runAction(act::repeat(act::call([] {}), -4));
  n->runAction(act::forever(nullptr));
  n->runAction(act::easeIn(nullptr, 2));
  n->runAction(act::easeOut(act::wait(0), -1));
  // The null step is skipped and the rest of the chain still runs. As the last action started, its
  // placement also decides the position after the first tick, over the glide to (5, 5).
  n->runAction(act::chain({nullptr, act::placeAt(Vec2(9, 9))}));
  frame();
  EXPECT_EQ(n->getPosition(), Vec2(9, 9));
  EXPECT_TRUE(logs.contains("negative"));
  EXPECT_TRUE(logs.contains("null"));
  // The hop is given a full second, so the wait for 40 more frames lets it end. The endless action
  // without a body must end as well, or the count would stay above zero.
  frames(40);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

}  // namespace
}  // namespace engine
