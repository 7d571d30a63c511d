// The view's show-all placement, point conversion and the window size the director reports.
#include "engine/core/View.h"

#include <gtest/gtest.h>

#include <optional>

#include "CoreTestSupport.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Window.h"

namespace {

using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;
using engine::View;

// Checks how a view maps between frame pixels, counted down from the top left, and design points,
// counted up from the bottom left. Under show-all one scale serves both axes, the smaller of the
// width and height ratios, and the design is centred with bands on the axis left over. The tests
// go from single points to rectangles, then to exact whole-pixel results over a grid of sizes. The
// last ones cover refused sizes, the window size that the runtime takes from its view, and the
// content scale that textures use.
class ViewTest : public coretest::CoreTest {
 protected:
  // The design must be positive, because the view refuses other sizes and would stay without one.
  // Tests that want no design call View::create directly.
  View* makeView(Size frame, Size design) {
    View* view = View::create(View::kDefaultTitle, frame);
    view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
    return view;
  }
};

// The design fills the frame on at least one axis, so at most one of the two viewport offsets is
// not zero.
struct Placement {
  const char* name;
  Size frame;
  Size design;
  float scale;
  float viewportX;  // frame pixels left of the design (letterbox on the sides)
  float viewportY;  // frame pixels above the design (letterbox top and bottom)
};

TEST_F(ViewTest, ShowAllScalesUniformlyAndCentres) {
  // In the second row the ratios are 768 / 320 = 2.4 and 1024 / 480 = 2.133. The smaller wins, the
  // design becomes 682.67 pixels wide, and each side band is (768 - 682.67) / 2 = 42.67. In the
  // last row 160 / 320 = 0.5 beats 300 / 480 = 0.625, so the height is 240 and each band is 30.
  const Placement cases[] = {
      {"same ratio", {640, 1136}, {320, 568}, 2.0f, 0, 0},
      {"relatively wider frame", {768, 1024}, {320, 480}, 1024.0f / 480, (768 - 320 * 1024.0f / 480) / 2, 0},
      {"relatively taller frame",
       {1080, 1920},
       {320, 568},
       1080.0f / 320,
       0,
       (1920 - 568 * 1080.0f / 320) / 2},
      {"frame smaller than design", {160, 300}, {320, 480}, 0.5f, 0, (300 - 240) / 2.0f},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.name);
    View* view = makeView(c.frame, c.design);
    EXPECT_FLOAT_EQ(view->scaleX(), c.scale);
    EXPECT_FLOAT_EQ(view->scaleY(), c.scale);
    engine::Rect vp = view->viewportInFrame();
    EXPECT_NEAR(vp.origin.x, c.viewportX, 1e-3);
    EXPECT_NEAR(vp.origin.y, c.viewportY, 1e-3);
    EXPECT_NEAR(vp.size.width, c.design.width * c.scale, 1e-3);
    EXPECT_NEAR(vp.size.height, c.design.height * c.scale, 1e-3);

    // The viewport's corners are the design's corners; the frame's top-left pixel is y-down.
    Vec2 bottomLeft = view->frameToDesign(Vec2(vp.getMinX(), vp.getMaxY()));
    EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-3);
    Vec2 topRight = view->frameToDesign(Vec2(vp.getMaxX(), vp.getMinY()));
    EXPECT_NEAR(topRight.x, c.design.width, 1e-3);
    EXPECT_NEAR(topRight.y, c.design.height, 1e-3);
    // Centring means that the middle of the frame is the middle of the design whatever the bands
    // are.
    Vec2 centre = view->frameToDesign(Vec2(c.frame.width / 2, c.frame.height / 2));
    EXPECT_NEAR(centre.x, c.design.width / 2, 1e-3);
    EXPECT_NEAR(centre.y, c.design.height / 2, 1e-3);

    // Show-all crops nothing, so the visible area is the whole design and starts at its origin.
    EXPECT_EQ(view->getVisibleSize(), c.design);
    EXPECT_EQ(view->getVisibleOrigin(), Vec2());
  }
}

TEST_F(ViewTest, TouchInTheLetterboxLiesOutsideTheDesign) {
  View* view = makeView({768, 1024}, {320, 480});
  // The left band is 42.67 pixels wide, so x comes to (10 - 42.67) / 2.133, about -15.3. The
  // result is not clamped to the design, which lets a caller tell a touch in the band from one on
  // the edge.
  Vec2 p = view->frameToDesign(Vec2(10, 512));
  EXPECT_LT(p.x, 0);
  EXPECT_NEAR(p.y, 240, 1e-3);
}

TEST_F(ViewTest, DesignRectangleToNativePixels) {
  // A 320 x 50 strip at the design's origin, as a native view laid over the game is placed.
  View* view = makeView({768, 1024}, {320, 480});
  // Design y grows upwards, so the top edge of the strip is y = 50 and the bottom edge is y = 0.
  Vec2 topLeft = view->designToFrame(Vec2(0, 50));
  Vec2 bottomRight = view->designToFrame(Vec2(320, 0));
  // The exact values are 42.67, 917.33, 682.67 and 106.67; the cast to int cuts off the fraction
  // and does not round.
  EXPECT_EQ(static_cast<int>(topLeft.x), 42);
  EXPECT_EQ(static_cast<int>(topLeft.y), 917);
  EXPECT_EQ(static_cast<int>(bottomRight.x - topLeft.x), 682);
  EXPECT_EQ(static_cast<int>(bottomRight.y - topLeft.y), 106);

  View* same = makeView({640, 1136}, {320, 568});
  Vec2 corner = same->designToFrame(Vec2(0, 50));
  EXPECT_FLOAT_EQ(corner.x, 0);
  EXPECT_FLOAT_EQ(corner.y, 1036);
}

// A design of zero size marks a row whose view is to have no design at all.
struct RectRow {
  const char* name;
  Size frame, design;
  engine::Rect design_rect;  // bottom-left corner and size, in points
  engine::Rect expected;     // top-left corner and size, in frame pixels
};

TEST_F(ViewTest, DesignRectanglesBecomeFrameRectangles) {
  // In the row with a whole 500 the scale is 800 / 568, since 480 / 320 = 1.5 is larger. The
  // height is 355 * 800 / 568 = 500, the top edge 800 - 500 = 300, and the left edge is the band
  // (480 - 32000 / 71) / 2 = 1040 / 71.
  const RectRow rows[] = {
      {"same ratio, scale 2", {640, 1136}, {320, 568}, {0, 0, 320, 50}, {0, 1036, 640, 100}},
      {"wider frame: bands left and right",
       {768, 1024},
       {320, 480},
       {0, 0, 320, 50},
       {128.0f / 3, 2752.0f / 3, 2048.0f / 3, 320.0f / 3}},
      {"taller frame: bands above and below", {640, 1200}, {320, 480}, {0, 0, 320, 50}, {0, 980, 640, 100}},
      {"a whole 64 at 1024 / 480", {768, 1024}, {320, 480}, {15, 450, 15, 30}, {224.0f / 3, 0, 32, 64}},
      {"a whole 500 at 800 / 568",
       {480, 800},
       {320, 568},
       {0, 0, 320, 355},
       {1040.0f / 71, 300, 32000.0f / 71, 500}},
      {"no design: only flipped", {480, 800}, {0, 0}, {10, 20, 30, 40}, {10, 740, 30, 40}},
  };
  for (const RectRow& r : rows) {
    SCOPED_TRACE(r.name);
    View* view = r.design.width > 0 ? makeView(r.frame, r.design) : View::create("t", r.frame);
    const std::optional<engine::Rect> placed =
        view->designRectToFrame(r.design_rect.origin, r.design_rect.size);
    ASSERT_TRUE(placed.has_value());
    EXPECT_FLOAT_EQ(placed->origin.x, r.expected.origin.x);
    EXPECT_FLOAT_EQ(placed->origin.y, r.expected.origin.y);
    EXPECT_FLOAT_EQ(placed->size.width, r.expected.size.width);
    EXPECT_FLOAT_EQ(placed->size.height, r.expected.size.height);
  }
  // With an empty frame, or one empty on a single axis, there is no rectangle to give, so callers
  // must check the optional before use.
  EXPECT_FALSE(View::create("t", {0, 0})->designRectToFrame({0, 0}, {1, 1}).has_value());
  EXPECT_FALSE(makeView({0, 800}, {320, 480})->designRectToFrame({0, 0}, {1, 1}).has_value());
}

// Whenever the exact fraction is a whole number of pixels, the conversion gives exactly it, so an int
// cast never falls one short.
TEST_F(ViewTest, WholeValuesOnPaperComeOutWhole) {
  // Counts the comparisons really made, because the conditions below skip every case with a
  // fractional result.
  int checked = 0;
  for (long FW = 240; FW <= 1600; FW += 16) {
    for (long FH = 320; FH <= 2560; FH += 16) {
      for (const Size design : {Size(320, 480), Size(320, 568)}) {
        const long W = long(design.width), H = long(design.height);
        View* view = makeView(Size(float(FW), float(FH)), design);
        // Compares FW / W with FH / H by cross-multiplying, which keeps the choice in integers. If
        // the width ratio is smaller, it sets the scale. For 768 x 1024 and 320 x 480, 368640 is
        // not less than 327680, so the scale is 1024 / 480.
        const bool taller = H * FW < FH * W;
        const long num = taller ? FW : FH, den = taller ? W : H;
        for (long v : {15L, 30L, 50L, 64L, 100L, 355L, 480L, 568L}) {
          // The same v serves as x, width and height, with y at 0, so one call tests all three.
          const std::optional<engine::Rect> r =
              view->designRectToFrame(Vec2(float(v), 0), Size(float(v), float(v)));
          ASSERT_TRUE(r.has_value());
          if ((v * num) % den == 0) {
            // An exact comparison on purpose: a result a hair below 64 would pass a tolerance but
            // turn into 63 when cast to int.
            ASSERT_EQ(r->size.height, float(v * num / den)) << FW << "x" << FH << " " << v;
            ASSERT_EQ(static_cast<int>(r->size.width), v * num / den) << FW << "x" << FH << " " << v;
            ++checked;
          }
          // The left edge is v * num / den plus half the spare width, (FW - W * num / den) / 2,
          // put over the common denominator 2 * den. For 768 x 1024, 320 x 480 and v = 15 this is
          // 71680 / 960, not whole, so that case is skipped.
          const long xNum = 2 * v * num + (FW * den - W * num);
          if (xNum % (2 * den) == 0) {
            ASSERT_EQ(r->origin.x, float(xNum / (2 * den))) << FW << "x" << FH << " " << v;
            ++checked;
          }
          // With v = 30 in the same frame this is 921600 / 960 = 960, which is 1024 - 64. A v of
          // 568 on a design 480 high gives a negative edge, above the frame, and is compared too
          // when it is whole.
          const long yNum = 2 * (H - v) * num + (FH * den - H * num);  // the top edge, from the top
          if (yNum % (2 * den) == 0) {
            ASSERT_EQ(r->origin.y, float(yNum / (2 * den))) << FW << "x" << FH << " " << v;
            ++checked;
          }
        }
      }
    }
  }
  // Guards against a test that passes because its conditions never matched.
  EXPECT_GT(checked, 1000);
}

TEST_F(ViewTest, ConversionsAreInverse) {
  View* view = makeView({1080, 1920}, {320, 568});
  // The last point lies outside the design, so the round trip must hold there as well. The scale
  // is 3.375 with bands of 1.5 pixels above and below, so both the offset and the flip take part.
  for (Vec2 p : {Vec2(0, 0), Vec2(13.5f, 400), Vec2(320, 568), Vec2(-5, 600)}) {
    Vec2 back = view->frameToDesign(view->designToFrame(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
}

TEST_F(ViewTest, WithoutDesignFramePixelsAreOnlyFlipped) {
  View* view = View::create("t", {480, 800});
  EXPECT_FALSE(view->hasDesignResolution());
  EXPECT_FLOAT_EQ(view->scaleX(), 1);
  // Without a design the scale is 1 and only y changes, to 800 - y.
  EXPECT_EQ(view->frameToDesign(Vec2(10, 0)), Vec2(10, 800));
  EXPECT_EQ(view->frameToDesign(Vec2(10, 800)), Vec2(10, 0));
  EXPECT_EQ(view->getVisibleSize(), Size(480, 800));
}

TEST_F(ViewTest, BadSizesAreRefusedAndKeepTheOldOnes) {
  View* view = makeView({640, 1136}, {320, 568});
  coretest::LogCapture capture;
  view->setDesignResolutionSize(0, 480, ResolutionPolicy::ShowAll);
  view->setDesignResolutionSize(320, -1, ResolutionPolicy::ShowAll);
  view->setFrameSize(Size(-1, 100));
  // A refused call leaves the earlier size in force, and each of the three writes one log line.
  EXPECT_EQ(view->designResolutionSize(), Size(320, 568));
  EXPECT_EQ(view->frameSize(), Size(640, 1136));
  EXPECT_EQ(capture.lines().size(), 3u);

  view->setFrameSize(Size(0, 0));  // an empty frame keeps conversions finite
  Vec2 p = view->frameToDesign(Vec2(0, 0));
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(ViewTest, WindowSizeIsTheFrameUntilADesignIsSet) {
  EXPECT_EQ(rt().view(), nullptr);
  EXPECT_EQ(rt().windowSize(), Size());

  View* view = View::create(View::kDefaultTitle, {1080, 1920});
  rt().setView(view);
  EXPECT_EQ(rt().view()->title(), "My Game");
  EXPECT_EQ(rt().windowSize(), Size(1080, 1920));
  EXPECT_EQ(engine::windowSize(), Size(1080, 1920));

  // The design is set after the view was handed to the runtime, so a later change on the view has
  // to reach the window size too.
  view->setDesignResolutionSize(320, 568, ResolutionPolicy::ShowAll);
  EXPECT_EQ(rt().windowSize(), Size(320, 568));
  EXPECT_EQ(engine::windowSize(), Size(320, 568)) << "scenes made now take the design size";
  // A new scene takes its content size from the window size at the time it is created, so the
  // design should be set before scenes are made.
  engine::Scene* scene = engine::Scene::create();
  EXPECT_EQ(scene->getContentSize(), Size(320, 568));

  // With a design in force, a new frame size changes only the scale, not the size that scenes work
  // with.
  view->setFrameSize(Size(2160, 3840));
  EXPECT_EQ(engine::windowSize(), Size(320, 568));

  rt().setView(nullptr);
  EXPECT_EQ(engine::windowSize(), Size());
  // If the view were still connected, this would bring the window size back as 100 x 100.
  view->setDesignResolutionSize(100, 100, ResolutionPolicy::ShowAll);
  EXPECT_EQ(engine::windowSize(), Size()) << "a view the director let go no longer drives the window";
}

TEST_F(ViewTest, ContentScaleGoesToTheResources) {
  // Four bytes per pixel, so the buffer holds 64 * 32 * 4 values.
  engine::Image* image = engine::Image::createWithPixels(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
  engine::Texture* texture = engine::Texture::create(image, "/tmp/probe.png");
  ASSERT_NE(texture, nullptr);
  // The texture was made before the scale was set, yet reports 64 / 2 by 32 / 2 points, so its
  // size in points follows the current scale.
  rt().setContentScale(2);
  EXPECT_FLOAT_EQ(engine::contentScale(), 2);
  EXPECT_FLOAT_EQ(rt().contentScale(), 2);
  EXPECT_EQ(texture->sizeInPoints(), Size(32, 16)) << "pixels per point of the resolution folder";
  // Reset puts the scale back to 1, as it is shared by the resources and would otherwise outlast
  // this test.
  rt().reset();
  EXPECT_FLOAT_EQ(engine::contentScale(), 1);
}

}  // namespace
