// Nine-slice sprites from frames and image files: what the renderer reads back, the cap insets,
// the preferred size, and their use as button backgrounds.
#include "engine/ui/NinePatch.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture.h"
#include "engine/ui/PushButton.h"

namespace engine {
namespace {

using uitest::LogCapture;
using uitest::UiTest;

class NinePatchTest : public UiTest {
 protected:
  // The sheet must be on disk before addSheet reads it. A fatal failure here makes googletest skip
  // the test body, so no test runs without its frames.
  void SetUp() override {
    UiTest::SetUp();
    uitest::writeSheet(temp);
    ASSERT_TRUE(FrameAtlas::instance().addSheet("ui.plist"));
    // Width and height both divide by three, so the default insets of this picture are whole
    // numbers.
    temp.writePng("top_btn_cp.png", 30, 24);
  }
};

TEST_F(NinePatchTest, FromAFrame) {
  Ref<NinePatch> patch = NinePatch::create("ui_wide");
  ASSERT_TRUE(patch);
  SpriteFrame* frame = FrameAtlas::instance().frame("ui_wide");
  // The same frame object as in the atlas, not a copy, and so also the same texture as every other
  // frame of that sheet.
  EXPECT_EQ(patch->getSpriteFrame(), frame);
  EXPECT_EQ(patch->getSpriteFrameName(), "ui_wide");
  EXPECT_EQ(patch->getTexture(), frame->texture());
  EXPECT_EQ(patch->getImagePath(), temp.file("ui.png"));
  // The area of the frame inside the sheet, not the whole sheet; the size of the patch comes from
  // this area as well.
  EXPECT_EQ(patch->getTextureRect(), Rect(12, 0, 20, 10));
  EXPECT_FALSE(patch->isTextureRectRotated());
  EXPECT_EQ(patch->getOriginalSize(), Size(20, 10));
  EXPECT_EQ(patch->getPreferredSize(), Size(20, 10));
  // Without insets of its own a patch is cut into thirds: for 20 × 10 the middle part starts at
  // (20/3, 10/3) and is just as large.
  EXPECT_EQ(patch->getCapInsets(), Rect(20.f / 3, 10.f / 3, 20.f / 3, 10.f / 3));
  EXPECT_EQ(patch->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(NinePatch::createWithSpriteFrameName("ui_wide")->getSpriteFrame(), frame);
}

TEST_F(NinePatchTest, FromAnImageFile) {
  // The short name and the full path must lead to the same stored texture, which the store keeps
  // under the full path.
  for (const std::string& name : {std::string("top_btn_cp.png"), temp.file("top_btn_cp.png")}) {
    SCOPED_TRACE(name);
    Ref<NinePatch> patch = NinePatch::create(name);
    ASSERT_TRUE(patch);
    // A patch made from a file has no frame behind it, so the frame getter gives null and the name
    // is empty; the whole image serves as the texture area.
    EXPECT_EQ(patch->getSpriteFrame(), nullptr);
    EXPECT_EQ(patch->getSpriteFrameName(), "");
    ASSERT_NE(patch->getTexture(), nullptr);
    EXPECT_EQ(patch->getTexture(), TextureStore::instance().find(temp.file("top_btn_cp.png")));
    EXPECT_EQ(patch->getTextureRect(), Rect(0, 0, 30, 24));
    EXPECT_EQ(patch->getPreferredSize(), Size(30, 24));
    EXPECT_EQ(patch->getCapInsets(), Rect(10, 8, 10, 8));
  }
  EXPECT_TRUE(NinePatch::createWithFile("top_btn_cp.png"));
}

TEST_F(NinePatchTest, NullWhenThePictureIsMissing) {
  // A bare name, a file name and an absolute path each give null, and each log must mention the
  // name that was asked for.
  for (const char* name : {"no_such_frame", "no_such_file.png", "/no/such/path"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    EXPECT_EQ(NinePatch::create(name), nullptr);
    EXPECT_TRUE(log.has(name));
  }
  // The factories for one kind of source give null in the same way, including for a null frame or
  // texture.
  EXPECT_EQ(NinePatch::createWithSpriteFrameName("no_such_frame"), nullptr);
  EXPECT_EQ(NinePatch::createWithFile("no_such_file.png"), nullptr);
  EXPECT_EQ(NinePatch::createWithSpriteFrame(nullptr), nullptr);
  EXPECT_EQ(NinePatch::createWithTexture(nullptr), nullptr);
}

TEST_F(NinePatchTest, PreferredSizeIsTheContentSizeAndTheInsetsStay) {
  Ref<NinePatch> patch = NinePatch::create("ui_box");
  ASSERT_TRUE(patch);
  // The insets are measured in the 12 × 12 picture, not in the stretched patch, so the resize to
  // 120 × 40 must leave them alone.
  patch->setCapInsets(Rect(2, 3, 8, 6));
  patch->setPreferredSize(Size(120, 40));
  EXPECT_EQ(patch->getContentSize(), Size(120, 40));
  EXPECT_EQ(patch->getCapInsets(), Rect(2, 3, 8, 6));
  EXPECT_EQ(patch->getOriginalSize(), Size(12, 12));
  // The link works in both directions: setting the content size changes the preferred size too.
  patch->setContentSize(Size(50, 50));
  EXPECT_EQ(patch->getPreferredSize(), Size(50, 50));
}

TEST_F(NinePatchTest, CapInsetsAreClippedToThePictureAndEmptyMeansTheDefault) {
  Ref<NinePatch> patch = NinePatch::create("ui_box");
  ASSERT_TRUE(patch);
  {
    LogCapture log;
    // Across, the range runs from −2 to 18 and is cut to 0 to 12. Upwards, 4 to 8 already fits and
    // stays. The correction is logged.
    patch->setCapInsets(Rect(-2, 4, 20, 4));
    EXPECT_EQ(patch->getCapInsets(), Rect(0, 4, 12, 4));
    EXPECT_FALSE(log.lines().empty());
  }
  // An empty rectangle stands for the default, not for a middle part of no size: the insets go
  // back to thirds, 12 / 3 = 4.
  patch->setCapInsets(Rect());
  EXPECT_EQ(patch->getCapInsets(), Rect(4, 4, 4, 4));
}

TEST_F(NinePatchTest, AnotherFrameKeepsThePreferredSize) {
  Ref<NinePatch> patch = NinePatch::create("ui_box");
  ASSERT_TRUE(patch);
  // A size set by hand outlives the change of frame, while the original size follows the new
  // picture from 12 × 12 to 20 × 10.
  patch->setPreferredSize(Size(60, 30));
  EXPECT_TRUE(patch->setSpriteFrame(FrameAtlas::instance().frame("ui_wide")));
  EXPECT_EQ(patch->getSpriteFrameName(), "ui_wide");
  EXPECT_EQ(patch->getPreferredSize(), Size(60, 30));
  EXPECT_EQ(patch->getOriginalSize(), Size(20, 10));
  // A null frame is refused with false and the current frame stays in place.
  EXPECT_FALSE(patch->setSpriteFrame(nullptr));
  EXPECT_EQ(patch->getSpriteFrameName(), "ui_wide");
}

TEST_F(NinePatchTest, ColourAndOpacityAreKept) {
  Ref<NinePatch> patch = NinePatch::create("ui_box");
  ASSERT_TRUE(patch);
  patch->setColor(Color3B::fromRGB(0x777777));
  patch->setOpacity(127);
  EXPECT_EQ(patch->getColor(), Color3B(0x77, 0x77, 0x77));
  EXPECT_EQ(patch->getOpacity(), 127);
}

TEST_F(NinePatchTest, ServesAsAButtonsStateBackgrounds) {
  Ref<NinePatch> normal = NinePatch::create("top_btn_cp.png");
  // A second patch of the same image, because the tint belongs to the patch: darkening this one
  // must not change the normal background.
  Ref<NinePatch> highlighted = NinePatch::create("top_btn_cp.png");
  ASSERT_TRUE(normal && highlighted);
  highlighted->setColor(Color3B::fromRGB(0x777777));
  Ref<PushButton> button = PushButton::create();
  button->setBackgroundForState(normal, ButtonState::Normal);
  button->setBackgroundForState(highlighted, ButtonState::Highlighted);
  // The button was created without a size and takes that of its background.
  EXPECT_EQ(button->getContentSize(), Size(30, 24));
  // The getter's result has to be cast back to a patch; the check below shows it is the very
  // object passed in, still with its tint.
  auto* shown = dynamic_cast<NinePatch*>(button->getBackgroundForState(ButtonState::Highlighted));
  ASSERT_EQ(shown, highlighted.get());
  EXPECT_EQ(shown->getColor(), Color3B(0x77, 0x77, 0x77));
}

TEST_F(NinePatchTest, KeepsItsPictureThroughAPurge) {
  Ref<NinePatch> patch = NinePatch::create("top_btn_cp.png");
  ASSERT_TRUE(patch);
  // Kept to compare addresses while the patch still holds the texture; it is not followed after
  // the purge.
  Texture* texture = patch->getTexture();
  step();  // the pool lets go of what it held
  TextureStore::instance().removeUnused();
  EXPECT_EQ(TextureStore::instance().find(temp.file("top_btn_cp.png")), texture);
  // With the patch released and the pool emptied by another step, nothing here holds the texture
  // any more and the second purge must drop it. This shows that it was the patch that kept it the
  // first time.
  patch = nullptr;
  step();
  TextureStore::instance().removeUnused();
  EXPECT_EQ(TextureStore::instance().find(temp.file("top_btn_cp.png")), nullptr);
}

}  // namespace
}  // namespace engine
