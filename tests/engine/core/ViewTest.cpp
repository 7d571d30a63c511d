// The view's show-all placement, point conversion and the window size the director reports.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/View.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Window.h"

namespace {

using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;
using engine::View;

class ViewTest : public coretest::CoreTest {
 protected:
  View* makeView(Size frame, Size design) {
    View* view = View::create(View::kDefaultTitle, frame);
    view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
    return view;
  }
};

struct Placement {
  const char* name;
  Size frame;
  Size design;
  float scale;
  float viewportX;  // frame pixels left of the design (letterbox on the sides)
  float viewportY;  // frame pixels above the design (letterbox top and bottom)
};

TEST_F(ViewTest, ShowAllScalesUniformlyAndCentres) {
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
    Vec2 centre = view->frameToDesign(Vec2(c.frame.width / 2, c.frame.height / 2));
    EXPECT_NEAR(centre.x, c.design.width / 2, 1e-3);
    EXPECT_NEAR(centre.y, c.design.height / 2, 1e-3);

    EXPECT_EQ(view->getVisibleSize(), c.design);
    EXPECT_EQ(view->getVisibleOrigin(), Vec2());
  }
}

TEST_F(ViewTest, TouchInTheLetterboxLiesOutsideTheDesign) {
  View* view = makeView({768, 1024}, {320, 480});
  Vec2 p = view->frameToDesign(Vec2(10, 512));
  EXPECT_LT(p.x, 0);
  EXPECT_NEAR(p.y, 240, 1e-3);
}

TEST_F(ViewTest, DesignRectangleToNativePixels) {
  // A 320 x 50 strip at the design's origin, as a native view laid over the game is placed.
  View* view = makeView({768, 1024}, {320, 480});
  Vec2 topLeft = view->designToFrame(Vec2(0, 50));
  Vec2 bottomRight = view->designToFrame(Vec2(320, 0));
  EXPECT_EQ(static_cast<int>(topLeft.x), 42);
  EXPECT_EQ(static_cast<int>(topLeft.y), 917);
  EXPECT_EQ(static_cast<int>(bottomRight.x - topLeft.x), 682);
  EXPECT_EQ(static_cast<int>(bottomRight.y - topLeft.y), 106);

  View* same = makeView({640, 1136}, {320, 568});
  Vec2 corner = same->designToFrame(Vec2(0, 50));
  EXPECT_FLOAT_EQ(corner.x, 0);
  EXPECT_FLOAT_EQ(corner.y, 1036);
}

TEST_F(ViewTest, ConversionsAreInverse) {
  View* view = makeView({1080, 1920}, {320, 568});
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

  view->setDesignResolutionSize(320, 568, ResolutionPolicy::ShowAll);
  EXPECT_EQ(rt().windowSize(), Size(320, 568));
  EXPECT_EQ(engine::windowSize(), Size(320, 568)) << "scenes made now take the design size";
  engine::Scene* scene = engine::Scene::create();
  EXPECT_EQ(scene->getContentSize(), Size(320, 568));

  view->setFrameSize(Size(2160, 3840));
  EXPECT_EQ(engine::windowSize(), Size(320, 568));

  rt().setView(nullptr);
  EXPECT_EQ(engine::windowSize(), Size());
  view->setDesignResolutionSize(100, 100, ResolutionPolicy::ShowAll);
  EXPECT_EQ(engine::windowSize(), Size()) << "a view the director let go no longer drives the window";
}

TEST_F(ViewTest, ContentScaleGoesToTheResources) {
  engine::Image* image = engine::Image::createWithPixels(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
  engine::Texture* texture = engine::Texture::create(image, "/tmp/probe.png");
  ASSERT_NE(texture, nullptr);
  rt().setContentScale(2);
  EXPECT_FLOAT_EQ(engine::contentScale(), 2);
  EXPECT_FLOAT_EQ(rt().contentScale(), 2);
  EXPECT_EQ(texture->sizeInPoints(), Size(32, 16)) << "pixels per point of the resolution folder";
  rt().reset();
  EXPECT_FLOAT_EQ(engine::contentScale(), 1);
}

}  // namespace
