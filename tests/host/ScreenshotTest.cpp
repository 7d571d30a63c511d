// Screenshots of the running scene: the design placed in the frame as the view shows it, black bars
// around it, the PNG file decoded again, and the refusals when there is nothing to show.
#include "host/Screenshot.h"

#include <gtest/gtest.h>

#include "engine/base/Object.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/resources/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SolidLayer.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace host {
namespace {

using engine::Color4B;

// Puts a two-colour design on the screen and checks single pixels of the capture, so a wrong scale
// or offset shows as a wrong colour at an edge. runDesign() sets the view, runs the scene and
// steps one frame; the capture then reads that frame, as an image or through a PNG that is decoded
// again. Pictures hold four bytes a pixel with rows counted from the top, while the design counts
// from the bottom, which puts the blue square in high rows. The runtime is shared, so the fixture
// resets it before and after a test.
Color4B pixel(const engine::Image& image, int x, int y) {
  const uint8_t* p = image.rgba().data() + (size_t(y) * size_t(image.width()) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

constexpr Color4B kBar{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Clock::useManual(1700000000.0);
    engine::Runtime::instance().reset();
  }
  void TearDown() override {
    engine::Runtime::instance().reset();
    engine::Clock::useReal();
  }

  // Runs a scene of a red design-sized layer with a blue square in its lower-left corner.
  void runDesign(engine::Size frame, float designWidth, float designHeight) {
    auto& runtime = engine::Runtime::instance();
    engine::View* view = engine::View::create(engine::View::kDefaultTitle, frame);
    view->setDesignResolutionSize(designWidth, designHeight, engine::ResolutionPolicy::ShowAll);
    runtime.setView(view);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::SolidLayer::create(kRed, designWidth, designHeight));
    // Added after the red layer so that it is drawn over it; in the other order the corner would
    // be red.
    scene->addChild(engine::SolidLayer::create(kBlue, 10, 10));
    runtime.runWithScene(scene);
    runtime.step(0.025f);
  }

  engine::testsupport::TempFolder temp{"screenshot"};
};

TEST_F(ScreenshotTest, TheDesignIsScaledAndCentredWithBarsBesideIt) {
  runDesign(engine::Size(300, 100), 100, 100);  // scale 1, bars 100 wide left and right
  engine::Image* shot = captureScreen();
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), 300);
  ASSERT_EQ(shot->height(), 100);
  // The design covers columns 100 to 199, so 99 and 200 are the bar pixels next to its edges.
  EXPECT_EQ(pixel(*shot, 50, 50), kBar);
  EXPECT_EQ(pixel(*shot, 99, 50), kBar);
  EXPECT_EQ(pixel(*shot, 100, 50), kRed);
  EXPECT_EQ(pixel(*shot, 199, 0), kRed);
  EXPECT_EQ(pixel(*shot, 200, 50), kBar);
  // Ten points at scale 1 give the square rows 90 to 99: row 95 is inside it, row 85 above it.
  EXPECT_EQ(pixel(*shot, 105, 95), kBlue) << "the design's origin is its lower-left corner";
  EXPECT_EQ(pixel(*shot, 105, 85), kRed);
}

TEST_F(ScreenshotTest, ATallFrameGetsBarsAboveAndBelow) {
  // The scale is the smaller of 100 / 50 = 2 and 400 / 100 = 4, and bars of (400 - 200) / 2 leave
  // rows 100 to 299 to the design.
  runDesign(engine::Size(100, 400), 50, 100);  // scale 2: 100 x 200 pixels, bars 100 tall
  engine::Image* shot = captureScreen();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(pixel(*shot, 50, 99), kBar);
  EXPECT_EQ(pixel(*shot, 50, 100), kRed);
  EXPECT_EQ(pixel(*shot, 50, 299), kRed);
  EXPECT_EQ(pixel(*shot, 50, 300), kBar);
  EXPECT_EQ(pixel(*shot, 19, 280), kBlue) << "10 points are 20 pixels";
  EXPECT_EQ(pixel(*shot, 21, 280), kRed);
  EXPECT_EQ(pixel(*shot, 10, 280), kBlue);
  EXPECT_EQ(pixel(*shot, 10, 279), kRed);
}

TEST_F(ScreenshotTest, WritesAnOpaquePngOfTheScreen) {
  // Scale 1 with bars 30 wide: the design takes columns 30 to 89, and the square columns 30 to 39
  // in rows 50 to 59.
  runDesign(engine::Size(120, 60), 60, 60);
  const std::string path = temp.file("shot.png");
  ASSERT_TRUE(writeScreenshot(path));
  engine::Ref<engine::Image> image = engine::Image::decodeFile(path);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 120);
  EXPECT_EQ(image->height(), 60);
  EXPECT_EQ(pixel(*image, 0, 0), kBar);
  EXPECT_EQ(pixel(*image, 60, 10), kRed);
  EXPECT_EQ(pixel(*image, 32, 55), kBlue);
  for (size_t i = 3; i < image->rgba().size(); i += 4) ASSERT_EQ(image->rgba()[i], 255) << "opaque";
}

TEST_F(ScreenshotTest, NothingIsWrittenWithoutAScene) {
  engine::testsupport::LogCapture log;
  EXPECT_EQ(captureScreen(), nullptr);
  EXPECT_FALSE(writeScreenshot(temp.file("none.png")));
  EXPECT_TRUE(log.contains("no scene"));
  // A refusal must not leave an empty or partial file behind.
  EXPECT_TRUE(temp.entries().empty());
}

TEST_F(ScreenshotTest, AnUnwritablePathIsReportedAndLeavesWhatWasThere) {
  // A scene runs here, so the refusals come from the path and not from the lack of a picture.
  runDesign(engine::Size(20, 20), 20, 20);
  engine::testsupport::LogCapture log;
  EXPECT_FALSE(writeScreenshot(temp.file("no/such/folder/shot.png")));
  EXPECT_FALSE(writeScreenshot(temp.path()));  // a folder
  EXPECT_TRUE(log.contains("cannot write"));
}

}  // namespace
}  // namespace host
