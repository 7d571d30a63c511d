// Building trees from layout text: node kinds, properties, percentages, z-order, tags, sheets.
#include "engine/layout/LayoutBuilder.h"

#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "LogCapture.h"
#include "engine/layout/LayoutParser.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/ImageMenuEntry.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/scene/Window.h"
#include "engine/ui/PushButton.h"
#include "support/FileRootsGuard.h"

namespace engine {
namespace {

// Turns layout text into node trees and reads the finished nodes back through their getters. A
// test goes through build, which parses and then builds, often with inRoot supplying the
// surrounding root; sheets and images come from fixture files. Frames and textures live in
// process-wide stores, so TearDown empties them after draining the pool and then compares the
// count of live objects. Without that, frames loaded by one test would be found by the next.
class LayoutBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useLayoutFixtures();
    mLive = Object::liveCount();
  }

  void TearDown() override {
    // Draining comes first so that nodes let go of their images before the stores are emptied.
    // Counting earlier would also include objects the stores still hold.
    ReleasePool::instance().drain();
    FrameAtlas::instance().removeAll();
    TextureStore::instance().removeAll();
    EXPECT_EQ(Object::liveCount(), mLive);
  }

  // Same path as a real load, with the owner left null unless a test gives one. A parse error is
  // reported as a test failure and gives null.
  static Node* build(const std::string& text, Object* owner = nullptr) {
    std::string error;
    std::optional<LayoutDesc> layout = LayoutParser::parse(text, "Test.ccbi", &error);
    EXPECT_TRUE(layout) << error;
    return layout ? LayoutBuilder::build(*layout, "Test.ccbi", owner) : nullptr;
  }

  // Pastes the children into the text unchanged, so the caller supplies valid JSON with commas
  // between nodes. The fixed size of 200 by 100 gives the root a known extent.
  static std::string inRoot(const std::string& children) {
    return R"({"version": 1, "root": {"class": "Node", "size": [200, 100], "children": [)" + children + "]}}";
  }

 private:
  // A member of the fixture, so it is destroyed after TearDown has run and the file roots stay in
  // place during the clean-up.
  testsupport::FileRootsGuard mFileRoots;
  long mLive = 0;
};

TEST_F(LayoutBuilderTest, EveryClassBuildsItsKindWithItsProperties) {
  Node* root = build(R"({"version": 1, "root": {"class": "Layer", "children": [
    {"class": "Node", "position": [10, 20], "anchor": [0.5, 1], "size": [30, 40], "scale": 2, "scaleY": 3,
     "rotation": 45, "visible": false, "color": "#102030", "opacity": 99, "tag": 5, "name": "plain"},
    {"class": "SolidLayer", "color": "#CCCCCC", "opacity": 128, "size": [50, 60]},
    {"class": "Sprite", "flipX": true},
    {"class": "TextLabel", "text": "key.title", "font": "Serif", "fontSize": 18, "hAlign": "center",
     "vAlign": "bottom"},
    {"class": "PushButton", "title": "OK", "titleFontSize": 20, "titleColor": "#FF0000", "enabled": false,
     "preferredSize": [80, 30]},
    {"class": "Menu", "enabled": false, "children": [
      {"class": "MenuEntry", "enabled": false, "size": [10, 10]}
    ]}
  ]}})");
  ASSERT_TRUE(root);
  EXPECT_TRUE(dynamic_cast<Layer*>(root));
  // The layer gives no size of its own and ends up with 320 by 480, the same window size that the
  // percentage test measures against.
  EXPECT_EQ(root->getContentSize(), Size(320, 480));
  ASSERT_EQ(root->getChildrenCount(), 6u);
  // None of the children sets z, so the index follows the order in the text.
  const auto& c = root->getChildren();

  Node* plain = c[0];
  EXPECT_EQ(plain->getPosition(), Vec2(10, 20));
  EXPECT_EQ(plain->getAnchorPoint(), Vec2(0.5f, 1));
  EXPECT_EQ(plain->getContentSize(), Size(30, 40));
  // scale sets both axes and scaleY then overrides one: 2 and 3 give X 2 and Y 3.
  EXPECT_FLOAT_EQ(plain->getScaleX(), 2);
  EXPECT_FLOAT_EQ(plain->getScaleY(), 3);
  EXPECT_FLOAT_EQ(plain->getRotation(), 45);
  EXPECT_FALSE(plain->isVisible());
  EXPECT_EQ(plain->getColor(), Color3B(0x10, 0x20, 0x30));
  EXPECT_EQ(plain->getOpacity(), 99);
  EXPECT_EQ(plain->getTag(), 5);
  EXPECT_EQ(plain->getName(), "plain");

  auto* solid = dynamic_cast<SolidLayer*>(c[1]);
  ASSERT_TRUE(solid);
  // The colour and the separate opacity meet in one value, with 128 as the alpha.
  EXPECT_EQ(solid->getColor4B(), Color4B(0xCC, 0xCC, 0xCC, 128));
  EXPECT_EQ(solid->getContentSize(), Size(50, 60));

  auto* sprite = dynamic_cast<Sprite*>(c[2]);
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(sprite->isFlippedX());
  EXPECT_FALSE(sprite->isFlippedY());

  auto* label = dynamic_cast<TextLabel*>(c[3]);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getText(), "key.title");  // a key, never localised here
  EXPECT_EQ(label->getFontName(), "Serif");
  EXPECT_FLOAT_EQ(label->getFontSize(), 18);
  EXPECT_EQ(label->getHorizontalAlignment(), TextHAlign::Center);
  EXPECT_EQ(label->getVerticalAlignment(), TextVAlign::Bottom);

  auto* button = dynamic_cast<PushButton*>(c[4]);
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->getTitle(), "OK");
  EXPECT_FLOAT_EQ(button->getTitleLabel()->getFontSize(), 20);
  EXPECT_EQ(button->getTitleLabel()->getColor(), Color3B::RED);
  EXPECT_EQ(button->getPreferredSize(), Size(80, 30));
  // The preferred size becomes the content size, whatever the title measures.
  EXPECT_EQ(button->getContentSize(), Size(80, 30));

  auto* menu = dynamic_cast<Menu*>(c[5]);
  ASSERT_TRUE(menu);
  EXPECT_FALSE(menu->isEnabled());
  auto* entry = dynamic_cast<MenuEntry*>(menu->getChildren().at(0));
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->isEnabled());
}

// Pins the values a label gets when the layout leaves them out. Existing layouts may lean on them,
// so changing a default changes how such labels look.
TEST_F(LayoutBuilderTest, LabelDefaultsAreDocumented) {
  Node* root = build(inRoot(R"({"class": "TextLabel"})"));
  ASSERT_TRUE(root);
  auto* label = dynamic_cast<TextLabel*>(root->getChildren().at(0));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getText(), "");
  EXPECT_EQ(label->getFontName(), "Helvetica");
  EXPECT_FLOAT_EQ(label->getFontSize(), 12);
  EXPECT_EQ(label->getHorizontalAlignment(), TextHAlign::Left);
  EXPECT_EQ(label->getVerticalAlignment(), TextVAlign::Top);
}

TEST_F(LayoutBuilderTest, PercentagesFollowTheParentSize) {
  // Each percentage is taken from the direct parent. The root is 50% of 320 by 100% of 480, so 160
  // by 480. Its child sits at 50% of 160 and 25% of 480, so (80, 120), and is 160 by 48. The
  // grandchild measures against that: -50% of 160 is -80 and 150% of 48 is 72. Negative values and
  // values above 100% are allowed, and a parent needs its size before its children are placed.
  Node* root = build(R"({"version": 1, "root": {"class": "Node", "size": ["50%", "100%"], "children": [
    {"class": "Node", "position": ["50%", "25%"], "size": ["100%", "10%"], "children": [
      {"class": "Node", "position": ["-50%", "150%"]}
    ]}
  ]}})");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getContentSize(), Size(160, 480));  // the root measures against the window
  Node* child = root->getChildren().at(0);
  EXPECT_EQ(child->getPosition(), Vec2(80, 120));
  EXPECT_EQ(child->getContentSize(), Size(160, 48));
  EXPECT_EQ(child->getChildren().at(0)->getPosition(), Vec2(-80, 72));
}

TEST_F(LayoutBuilderTest, ChildrenFollowZThenFileOrder) {
  // Sorting must be stable: b and e share -1 and keep their order, then c and d at 0, then a at 2,
  // which gives "becda". Node c has no z and ranks as 0 beside d.
  Node* root = build(inRoot(R"(
    {"class": "Node", "name": "a", "z": 2},
    {"class": "Node", "name": "b", "z": -1},
    {"class": "Node", "name": "c"},
    {"class": "Node", "name": "d", "z": 0},
    {"class": "Node", "name": "e", "z": -1})"));
  ASSERT_TRUE(root);
  std::string order;
  for (Node* child : root->getChildren()) order += child->getName();
  EXPECT_EQ(order, "becda");
  EXPECT_EQ(root->getChildByName("a")->getLocalZOrder(), 2);
}

TEST_F(LayoutBuilderTest, TagZeroIsARealTagAndUntaggedNodesKeepMinusOne) {
  Node* root = build(inRoot(R"(
    {"class": "Node", "name": "untagged"},
    {"class": "Node", "name": "zero", "tag": 0},
    {"class": "Node", "name": "negative", "tag": -5})"));
  ASSERT_TRUE(root);
  // The marker for no tag is -1, so 0 has to stay usable; a builder that took 0 for absent would
  // lose the node named zero. Other negative numbers such as -5 are ordinary tags too.
  EXPECT_EQ(root->getChildByName("untagged")->getTag(), Node::INVALID_TAG);
  ASSERT_TRUE(root->getChildByTag(0));
  EXPECT_EQ(root->getChildByTag(0)->getName(), "zero");
  EXPECT_EQ(root->getChildByTag(-5)->getName(), "negative");
  EXPECT_EQ(root->getTag(), Node::INVALID_TAG);
}

TEST_F(LayoutBuilderTest, SheetsAreLoadedBeforeFramesAreLookedUp) {
  // Guards the premise: if the frame were already cached, the test would pass without the layout
  // loading its sheet.
  ASSERT_FALSE(FrameAtlas::instance().hasFrame("layout_blue"));
  Node* root =
      build(R"({"version": 1, "sheets": ["LayoutSheet.plist"], "root": {"class": "Node", "children": [
    {"class": "Sprite", "frame": "layout_blue"},
    {"class": "PushButton", "normal": "layout_red", "highlighted": "layout_blue"},
    {"class": "Menu", "children": [{"class": "ImageMenuEntry", "normal": "layout_red", "selected": "layout_blue"}]}
  ]}})");
  ASSERT_TRUE(root);
  auto* sprite = dynamic_cast<Sprite*>(root->getChildren().at(0));
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->getSpriteFrameName(), "layout_blue");
  EXPECT_EQ(sprite->getContentSize(), Size(8, 6));

  auto* button = dynamic_cast<PushButton*>(root->getChildren().at(1));
  ASSERT_TRUE(button);
  auto* normal = dynamic_cast<Sprite*>(button->getBackgroundForState(ButtonState::Normal));
  auto* pressed = dynamic_cast<Sprite*>(button->getBackgroundForState(ButtonState::Highlighted));
  ASSERT_TRUE(normal && pressed);
  EXPECT_EQ(normal->getSpriteFrameName(), "layout_red");
  EXPECT_EQ(pressed->getSpriteFrameName(), "layout_blue");
  // The button measures 8 by 8 and does not take the 8 by 6 of its highlighted frame.
  EXPECT_EQ(button->getContentSize(), Size(8, 8));

  auto* entry = dynamic_cast<ImageMenuEntry*>(root->getChildren().at(2)->getChildren().at(0));
  ASSERT_TRUE(entry);
  // Both images are read back as sprites, to show that menu entries find their frames in the same
  // sheet as the sprite and the button.
  EXPECT_EQ(dynamic_cast<Sprite*>(entry->getNormalImage())->getSpriteFrameName(), "layout_red");
  EXPECT_EQ(dynamic_cast<Sprite*>(entry->getSelectedImage())->getSpriteFrameName(), "layout_blue");
}

TEST_F(LayoutBuilderTest, MissingImagesAreLoggedAndLeaveEmptySprites) {
  LogCapture capture;
  Node* root =
      build(R"({"version": 1, "sheets": ["NoSuchSheet.plist"], "root": {"class": "Node", "children": [
    {"class": "Sprite", "frame": "layout_blue"},
    {"class": "Sprite", "file": "missing.png"},
    {"class": "PushButton", "normal": "nothing_here", "tag": 3}
  ]}})");
  ASSERT_TRUE(root);  // the load goes on
  ASSERT_EQ(root->getChildrenCount(), 3u);
  auto* sprite = dynamic_cast<Sprite*>(root->getChildren().at(0));
  ASSERT_TRUE(sprite);
  // The sprite exists but is empty, with no frame name and zero size, so code that looks up the
  // node still finds one.
  EXPECT_EQ(sprite->getSpriteFrameName(), "");
  EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
  EXPECT_TRUE(dynamic_cast<Sprite*>(root->getChildren().at(1)));
  // The button keeps one child even though its background frame was not found.
  EXPECT_EQ(root->getChildByTag(3)->getChildrenCount(), 1u);

  // The lines are joined because the order in which the four problems are logged is not part of
  // the check.
  std::string all;
  for (const auto& line : capture.lines()) all += line.text + "\n";
  EXPECT_NE(all.find("NoSuchSheet.plist"), std::string::npos) << all;
  // The message gives the layout, the path of the node from the root, its class and the frame,
  // which is enough to find the entry in a large layout.
  EXPECT_NE(all.find("Test.ccbi: root.children[0] (Sprite): frame layout_blue is missing"), std::string::npos)
      << all;
  EXPECT_NE(all.find("missing.png"), std::string::npos) << all;
  EXPECT_NE(all.find("nothing_here"), std::string::npos) << all;
}

TEST_F(LayoutBuilderTest, ImageFilesLoadThroughTheTextureStore) {
  Node* root = build(inRoot(R"({"class": "Sprite", "file": "LayoutSheet.png"})"));
  ASSERT_TRUE(root);
  auto* sprite = dynamic_cast<Sprite*>(root->getChildren().at(0));
  ASSERT_TRUE(sprite);
  // The sprite stores the resolved path rather than the name written in the layout.
  EXPECT_EQ(sprite->getImagePath(), Files::instance().fullPath("LayoutSheet.png"));
  EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
}

TEST_F(LayoutBuilderTest, NothingOutlivesTheFrameUnlessHeld) {
  // Taken after SetUp and before the build, so the difference is what the build itself creates.
  long before = Object::liveCount();
  Node* root = build(inRoot(R"({"class": "PushButton", "title": "x"}, {"class": "Menu", "children": [
    {"class": "MenuEntry"}]})"));
  ASSERT_TRUE(root);
  EXPECT_GT(Object::liveCount(), before);
  // The pool holds the tree until it is drained. After this call root dangles, so just the count
  // may be read; a caller that wants to keep a tree has to hold it before then.
  ReleasePool::instance().drain();
  EXPECT_EQ(Object::liveCount(), before);
}

}  // namespace
}  // namespace engine
