// Render to texture: placement in the canvas, content scale, clearing, and saving PNG files whole, with
// or without alpha, with the completion on a later frame and refusals of names that are not plain.
#include "engine/render/Canvas.h"

#include <filesystem>
#include <limits>
#include <optional>

#include "RenderTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Files.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"

namespace rendertest {
namespace {

using namespace engine;

// Holds the two arguments a save completion receives.
struct SaveResult {
  bool ok = false;
  std::string path;
};

class CanvasTest : public RenderTest {
 protected:
  // Saves and steps one frame so that the completion runs; answers what it was told.
  std::optional<SaveResult> saveAndStep(Canvas* canvas, const std::string& name, bool withAlpha,
                                        bool* returned) {
    // Empty means the completion has not run, which keeps that case apart from a completion
    // reporting failure. The callback writes to this local by reference, so it has to run before
    // the function returns.
    std::optional<SaveResult> result;
    *returned = canvas->saveToFile(name, withAlpha, [&result](bool ok, const std::string& path) {
      result = SaveResult{ok, path};
    });
    EXPECT_FALSE(result) << "the completion never runs inside the call";
    // One frame is enough to deliver the completion, whether the save worked or not.
    Runtime::instance().step(0.025f);
    return result;
  }
};

TEST_F(CanvasTest, DrawsANodeByItsOwnPlacementWhateverItsParents) {
  addSheet("tiles", {"RRGG", "RRGG", "BBYY", "BBYY"}, {{"quad", Rect(0, 0, 4, 4)}});
  Ref<Node> parent = Node::create();
  // With the parent's offset of 500 and scale of 3 applied, the quad would land far outside the 8
  // x 6 canvas, so any visible pixel shows that they were ignored.
  parent->setPosition(500, 500);
  parent->setScale(3);
  Sprite* quad = Sprite::create("quad");
  ASSERT_NE(quad, nullptr);
  quad->setAnchorPoint(Vec2(0, 0));
  quad->setPosition(2, 1);
  parent->addChild(quad);

  Ref<Canvas> canvas = Canvas::create(8, 6);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->pixelWidth(), 8);
  EXPECT_EQ(canvas->pixelHeight(), 6);
  canvas->drawNode(quad);
  const Image& image = *canvas->getImage();
  // Points count upwards from the bottom left. The 4 x 4 quad at (2, 1) spans x 2 to 6 and y 1 to
  // 5, so y 4.5 falls in the sheet's top row of R and G, and y 1.5 in its bottom row of B and Y.
  EXPECT_EQ(pixelAtPoint(image, {2.5f, 4.5f}), colorOf('R'));
  EXPECT_EQ(pixelAtPoint(image, {5.5f, 4.5f}), colorOf('G'));
  EXPECT_EQ(pixelAtPoint(image, {2.5f, 1.5f}), colorOf('B'));
  EXPECT_EQ(pixelAtPoint(image, {5.5f, 1.5f}), colorOf('Y'));
  EXPECT_EQ(pixelAtPoint(image, {0.5f, 0.5f}), Color4B(0, 0, 0, 0)) << "the rest stays transparent";
  EXPECT_EQ(pixelAtPoint(image, {7.5f, 5.5f}), Color4B(0, 0, 0, 0));
}

TEST_F(CanvasTest, PixelsFollowTheContentScale) {
  // Sizes passed to create() are in points: at scale 2, 10 x 5 points become 20 x 10 pixels, while
  // the content size stays in points.
  setContentScale(2);
  Ref<Canvas> canvas = Canvas::create(10, 5);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->pixelWidth(), 20);
  EXPECT_EQ(canvas->pixelHeight(), 10);
  EXPECT_EQ(canvas->getContentSize(), Size(10, 5));
  Ref<Node> layer = SolidLayer::create(Color4B(0, 0, 255, 255), 5, 5);
  canvas->drawNode(layer);
  const Image& image = *canvas->getImage();
  EXPECT_EQ(countPixels(image, 0, 0, 20, 10, [](Color4B c) { return c == Color4B(0, 0, 255, 255); }), 100)
      << "5 x 5 points are 10 x 10 pixels";
  // The layer's 5 points end after pixel column 9, so column 10 is the first left transparent.
  EXPECT_EQ(pixel(image, 9, 5), Color4B(0, 0, 255, 255));
  EXPECT_EQ(pixel(image, 10, 5), Color4B(0, 0, 0, 0));
}

TEST_F(CanvasTest, ClearAndDrawingPassesLayerPictures) {
  Ref<Canvas> canvas = Canvas::create(4, 4);
  canvas->clear(Color4B(10, 20, 30, 255));
  EXPECT_EQ(pixel(*canvas->getImage(), 3, 3), Color4B(10, 20, 30, 255));
  Ref<Node> half = SolidLayer::create(Color4B(255, 255, 255, 255), 2, 4);
  // A pass opened with begin() keeps the earlier picture. The layer is 2 wide and covers columns 0
  // and 1, so column 3 still shows the clear colour.
  canvas->begin();
  canvas->draw(half);
  canvas->end();
  EXPECT_EQ(pixel(*canvas->getImage(), 0, 0), Color4B(255, 255, 255, 255));
  EXPECT_EQ(pixel(*canvas->getImage(), 3, 0), Color4B(10, 20, 30, 255)) << "what was there stays";

  LogCapture log;
  Ref<Node> other = SolidLayer::create(Color4B(255, 0, 0, 255), 4, 4);
  // No pass is open now. The layer would cover the whole canvas, so a single unchanged pixel is
  // enough to show that nothing was drawn.
  canvas->draw(other);
  EXPECT_TRUE(log.contains("outside begin()"));
  EXPECT_EQ(pixel(*canvas->getImage(), 3, 0), Color4B(10, 20, 30, 255)) << "a draw outside a pass is ignored";
  // Unlike draw(), clear() works without begin(), and it replaces the pixels rather than blending
  // over them: a fully transparent colour wipes the picture.
  canvas->clear(Color4B(0, 0, 0, 0));
  EXPECT_EQ(pixel(*canvas->getImage(), 0, 0), Color4B(0, 0, 0, 0));
}

TEST_F(CanvasTest, ImpossibleSizesGiveNoCanvas) {
  LogCapture log;
  EXPECT_EQ(Canvas::create(0, 10), nullptr);
  EXPECT_EQ(Canvas::create(10, -3), nullptr);
  EXPECT_EQ(Canvas::create(1e9f, 10), nullptr);
  // 16000 x 16000 is 256 million pixels, so a limit on each side alone would not be enough.
  EXPECT_EQ(Canvas::create(16000, 16000), nullptr) << "each side possible, the whole too big";
  // NaN fails every ordered comparison, so a check that only asks whether a size is too small or
  // too large would let it through.
  EXPECT_EQ(Canvas::create(std::numeric_limits<float>::quiet_NaN(), 10), nullptr);
  EXPECT_TRUE(log.contains("no canvas"));
}

TEST_F(CanvasTest, SavesOpaqueOrWithAlphaAndReportsOnALaterFrame) {
  Ref<Canvas> canvas = Canvas::create(4, 2);
  // Half-transparent red covers the left two columns, and the right two stay untouched. The saved
  // files are checked at one pixel of each kind.
  Ref<Node> layer = SolidLayer::create(Color4B(255, 0, 0, 128), 2, 2);
  canvas->drawNode(layer);

  bool returned = false;
  auto opaque = saveAndStep(canvas, "cover.png", false, &returned);
  EXPECT_TRUE(returned);
  ASSERT_TRUE(opaque);
  EXPECT_TRUE(opaque->ok);
  EXPECT_EQ(opaque->path, Files::instance().writablePath() + "cover.png");
  Ref<Image> flat = Image::decodeFile(opaque->path);
  ASSERT_NE(flat, nullptr);
  // The red stays at 255 instead of being darkened by its alpha of 128; only the alpha is
  // replaced.
  EXPECT_EQ(pixel(*flat, 0, 0), Color4B(255, 0, 0, 255)) << "alpha dropped, colour kept";
  EXPECT_EQ(pixel(*flat, 3, 1), Color4B(0, 0, 0, 255)) << "transparent shows black";

  auto clear = saveAndStep(canvas, "user.png", true, &returned);
  ASSERT_TRUE(clear);
  EXPECT_TRUE(clear->ok);
  Ref<Image> withAlpha = Image::decodeFile(clear->path);
  ASSERT_NE(withAlpha, nullptr);
  // The colour comes back at full strength beside its alpha, so the file holds straight, not
  // premultiplied, values.
  EXPECT_EQ(pixel(*withAlpha, 0, 0), Color4B(255, 0, 0, 128));
  EXPECT_EQ(pixel(*withAlpha, 3, 1), Color4B(0, 0, 0, 0));
  EXPECT_EQ(temp.entries("writable"), (std::vector<std::string>{"cover.png", "user.png"}))
      << "no temporary left";
}

TEST_F(CanvasTest, TheCanvasLivesUntilItsCompletionHasRun) {
  bool called = false;
  {
    // A plain pointer on purpose: a Ref here would keep the canvas alive and hide whether the
    // pending save does.
    Canvas* canvas = Canvas::create(2, 2);
    ASSERT_NE(canvas, nullptr);
    canvas->saveToFile("late.png", false, [&called](bool ok, const std::string&) { called = ok; });
  }
  ReleasePool::instance().drain();  // the only reference left is the save's
  EXPECT_FALSE(called);
  Runtime::instance().step(0.025f);
  EXPECT_TRUE(called);
  // TearDown checks that nothing stays alive after the completion.
}

TEST_F(CanvasTest, RefusesNamesThatAreNotPlainPngFileNames) {
  Ref<Canvas> canvas = Canvas::create(2, 2);
  // This file lies one level above the writable folder, exactly where "../secret.png" would lead.
  // Its contents are compared at the end to show that it was not overwritten.
  temp.write("secret.png", "keep");
  // The names cover climbing out, subfolders, absolute paths, other extensions, and "png" without
  // a dot.
  const char* names[] = {"", "../secret.png", "sub/x.png", "/tmp/x.png", "..", "x.jpg", "x.png.txt", "png"};
  for (const char* name : names) {
    LogCapture log;
    // Starts as true, so the false expected below has to come from the call.
    bool returned = true;
    auto result = saveAndStep(canvas, name, false, &returned);
    EXPECT_FALSE(returned) << name;
    ASSERT_TRUE(result) << "the completion runs on failure too: " << name;
    EXPECT_FALSE(result->ok) << name;
    EXPECT_FALSE(log.lines().empty()) << "a log line says why: " << name;
  }
  EXPECT_TRUE(temp.entries("writable").empty());
  EXPECT_EQ(engine::testsupport::readBytes(temp.file("secret.png")), "keep");
}

TEST_F(CanvasTest, AFailedWriteIsReportedAndKeepsWhatWasThere) {
  Ref<Canvas> canvas = Canvas::create(2, 2);
  // The name itself is acceptable, so the save gets past the name check and fails only at writing.
  std::filesystem::create_directories(temp.file("writable/taken.png"));  // a folder where the file would go
  LogCapture log;
  bool returned = true;
  auto result = saveAndStep(canvas, "taken.png", false, &returned);
  EXPECT_FALSE(returned);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->ok);
  EXPECT_TRUE(log.contains("cannot write"));
  EXPECT_TRUE(std::filesystem::is_directory(temp.file("writable/taken.png")));
}

}  // namespace
}  // namespace rendertest
