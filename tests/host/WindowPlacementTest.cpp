// The window's show-all placement: window points to design points at several window sizes, for a
// view whose design fills the frame and one letterboxed inside it, and the size a window opens at.
#include "host/WindowPlacement.h"

#include <gtest/gtest.h>

#include "engine/base/Object.h"
#include "engine/core/View.h"

namespace host {
namespace {

constexpr engine::Size kFrame{640, 1136};

engine::Ref<engine::View> viewWithDesign(float width, float height) {
  engine::Ref<engine::View> view = engine::View::create("test", kFrame);
  // Held here: no frame runs in these tests to drain the view's autoreleased reference.
  engine::ReleasePool::instance().drain();
  view->setDesignResolutionSize(width, height, engine::ResolutionPolicy::ShowAll);
  return view;
}

struct Point {
  engine::Vec2 window;
  engine::Vec2 design;
  bool onFrame;
};

struct SizeCase {
  engine::Size window;
  std::vector<Point> points;
};

void expectPoints(const engine::View& view, const std::vector<SizeCase>& cases) {
  for (const SizeCase& c : cases) {
    const Letterbox box = fitFrame(kFrame, c.window);
    for (const Point& p : c.points) {
      const engine::Vec2 design = windowToDesign(box, view, p.window);
      EXPECT_NEAR(design.x, p.design.x, 0.05)
          << c.window.width << "x" << c.window.height << " at " << p.window.x << "," << p.window.y;
      EXPECT_NEAR(design.y, p.design.y, 0.05)
          << c.window.width << "x" << c.window.height << " at " << p.window.x << "," << p.window.y;
      EXPECT_EQ(onFrame(box, p.window), p.onFrame) << p.window.x << "," << p.window.y;
    }
  }
}

TEST(WindowPlacementTest, WindowPointsMapToDesignPointsThroughTheLetterbox) {
  engine::Ref<engine::View> view = viewWithDesign(320, 568);  // the design fills the frame at scale 2
  expectPoints(
      *view,
      {
          {{640, 1136},
           {{{0, 0}, {0, 568}, true},
            {{320, 568}, {160, 284}, true},
            {{639, 1135}, {319.5f, 0.5f}, true},
            {{640, 1136}, {320, 0}, false}}},
          {{320, 568},
           {{{160, 284}, {160, 284}, true}, {{0, 568}, {0, 0}, false}, {{80, 142}, {80, 426}, true}}},
          // Bars left and right: the frame at scale 1 from x = 180.
          {{1000, 1136},
           {{{180, 0}, {0, 568}, true},
            {{500, 568}, {160, 284}, true},
            {{100, 500}, {0, 318}, false},
            {{900, 500}, {320, 318}, false}}},
          // Bars above and below: the frame at scale 1 from y = 568.
          {{640, 2272},
           {{{320, 568}, {160, 568}, true}, {{320, 1704}, {160, 0}, false}, {{320, 100}, {160, 568}, false}}},
          {{1280, 568}, {{{640, 284}, {160, 284}, true}, {{480, 0}, {0, 568}, true}}},
          // The size a 1024 x 768 screen opens the window at: scale 389 / 640.
          {{389, 691}, {{{200, 300}, {164.5f, 321.4f}, true}, {{194.5f, 345.5f}, {160, 284}, true}}},
      });
}

TEST(WindowPlacementTest, ADesignLetterboxedInTheFrameComposesWithTheWindowsLetterbox) {
  engine::Ref<engine::View> view = viewWithDesign(320, 480);  // scale 2, bars of 88 frame pixels
  expectPoints(*view, {
                          {{640, 1136}, {{{320, 568}, {160, 240}, true}, {{0, 88}, {0, 480}, true}}},
                          {{320, 568}, {{{160, 284}, {160, 240}, true}, {{0, 44}, {0, 480}, true}}},
                          {{1000, 1136}, {{{500, 1048}, {160, 0}, true}}},
                      });
}

TEST(WindowPlacementTest, TheLetterboxScalesUniformlyAndCentres) {
  struct Case {
    engine::Size window;
    Letterbox expected;
  } cases[] = {
      {{640, 1136}, {1, {0, 0}, {640, 1136}}},    {{320, 568}, {0.5f, {0, 0}, {320, 568}}},
      {{1000, 1136}, {1, {180, 0}, {640, 1136}}}, {{1280, 568}, {0.5f, {480, 0}, {320, 568}}},
      {{640, 2272}, {1, {0, 568}, {640, 1136}}},  {{0, 500}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitFrame(kFrame, c.window), c.expected) << c.window.width << "x" << c.window.height;
  }
  EXPECT_EQ(fitFrame(engine::Size(0, 0), engine::Size(100, 100)), Letterbox{});
}

TEST(WindowPlacementTest, AWindowOpensAtTheFramesSizeOrScaledToFitTheScreen) {
  struct Case {
    engine::Size usable;
    engine::Size expected;
  } cases[] = {
      {{3840, 2160}, {640, 1136}},                             // fits as it is: never enlarged
      {{1024, 768}, {389, 691}},                               // nine tenths of the height
      {{1920, 1080}, {548, 972}},  {{400, 2000}, {360, 639}},  // nine tenths of the width
      {{0, 0}, {640, 1136}},                                   // no screen size known
  };
  for (const Case& c : cases) {
    EXPECT_EQ(initialWindowSize(kFrame, c.usable), c.expected) << c.usable.width << "x" << c.usable.height;
  }
}

}  // namespace
}  // namespace host
