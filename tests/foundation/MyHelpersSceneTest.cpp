// Layout files into trees and scenes: bindings reach the owner, a missing file answers null with a
// log line, and what was read lives until the end of the frame unless someone keeps it.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/layout/Binding.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {

// The tag 4 sits on a node and again on the label inside it, which lets a search show which comes
// first. The last child is a plain Node named for a Sprite member, to provoke the binding error.
constexpr const char* kLayout = R"({
  "version": 1,
  "sheets": ["layout.plist"],
  "root": {
    "class": "Layer",
    "size": [320, 480],
    "children": [
      {"class": "Sprite", "frame": "layout_frame", "tag": 0, "member": "picture"},
      {"class": "Node", "tag": 4, "children": [
        {"class": "TextLabel", "text": "title_key", "fontSize": 18, "tag": 4, "member": "titleLabel"}
      ]},
      {"class": "Node", "member": "wrongKind"}
    ]
  }
})";

// An owner that takes two members and checks their kinds, as the screens do.
class Owner : public engine::Object, public engine::MemberBinder {
 public:
  bool init() { return true; }
  // Refuses bindings meant for another target. The name is noted before the kind is checked, so
  // "wrongKind" appears in the list although its pointer stays null.
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override {
    if (target != this) return false;
    names.push_back(name);
    if (name == "picture") return engine::bindTyped(node, picture, __FILE__, __func__, __LINE__);
    if (name == "titleLabel") return engine::bindTyped(node, titleLabel, __FILE__, __func__, __LINE__);
    if (name == "wrongKind") return engine::bindTyped(node, wrongKind, __FILE__, __func__, __LINE__);
    return false;
  }

  // In the order the reader offered them. The pointers below are not retained and are good only
  // while the tree they point into lives.
  std::vector<std::string> names;
  engine::Sprite* picture = nullptr;
  engine::TextLabel* titleLabel = nullptr;
  engine::Sprite* wrongKind = nullptr;
};

class MyHelpersSceneTest : public foundation_test::AssetTest {
 protected:
  // Sheet and layout are written before a test reads them. The owner comes autoreleased and is
  // retained, so it survives the tests that drain the pool; TearDown gives that reference back.
  void SetUp() override {
    AssetTest::SetUp();
    writeSheet("layout.plist", {{"layout_frame", 10, 10}});
    folder.write("Published/Sample.ccbi", kLayout);
    owner = engine::createAutoreleased<Owner>();
    owner->retain();
  }
  void TearDown() override {
    owner->release();
    AssetTest::TearDown();
  }

  Owner* owner = nullptr;
};

TEST_F(MyHelpersSceneTest, ANodeTreeWithItsMembersBoundToTheOwner) {
  foundation_test::LogCapture log;
  engine::Node* root = MyHelpers::createNodeWithCcbi("Sample.ccbi", owner);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getChildrenCount(), 3u);
  // The order is that of the file, going into children first: the nested titleLabel comes before
  // wrongKind.
  EXPECT_EQ(owner->names, (std::vector<std::string>{"picture", "titleLabel", "wrongKind"}));
  ASSERT_NE(owner->picture, nullptr);
  EXPECT_EQ(owner->picture->getSpriteFrameName(), "layout_frame");
  ASSERT_NE(owner->titleLabel, nullptr);
  EXPECT_EQ(owner->titleLabel->getText(), "title_key") << "the reader does not localise";
  EXPECT_EQ(owner->wrongKind, nullptr) << "a member of the wrong kind stays null";
  EXPECT_TRUE(log.contains("function:")) << "and its binding error is logged";
  EXPECT_EQ(MyHelpers::findByTag(root, 0), owner->picture);
  // The outer node wins over the label inside it, while the full search on the next line finds
  // both.
  EXPECT_EQ(MyHelpers::findByTag(root, 4), root->getChildren()[1]);
  EXPECT_EQ(MyHelpers::findByTagAll(root, 4).size(), 2u);
}

// The layout's root is kept as a node of its own: the scene has one child, and that child holds
// the three from the file.
TEST_F(MyHelpersSceneTest, ASceneHoldsTheTreeAsItsOnlyChild) {
  engine::Scene* scene = MyHelpers::createSceneWithCcbi("Sample.ccbi", owner);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_EQ(scene->getChildren()[0]->getChildrenCount(), 3u);
  EXPECT_EQ(owner->picture->getScene(), scene);
}

TEST_F(MyHelpersSceneTest, AMissingOrBrokenFileAnswersNullWithALogLine) {
  // The text breaks off after a comma with its brace still open, so the file exists but cannot be
  // parsed.
  folder.write("Published/Broken.ccbi", "{ \"version\": 1, ");
  struct Case {
    const char* file;
  };
  for (const Case& c : {Case{"Absent.ccbi"}, Case{"Broken.ccbi"}}) {
    // A fresh capture for each file, so a line logged about the first cannot satisfy the check for
    // the second.
    foundation_test::LogCapture log;
    EXPECT_EQ(MyHelpers::createNodeWithCcbi(c.file, owner), nullptr) << c.file;
    EXPECT_EQ(MyHelpers::createSceneWithCcbi(c.file, owner), nullptr) << c.file;
    EXPECT_TRUE(log.contains(c.file)) << c.file;
  }
  // No member was offered to the owner in any of the four failed reads, so a failure leaves it
  // untouched.
  EXPECT_TRUE(owner->names.empty());
}

TEST_F(MyHelpersSceneTest, WhatWasReadLivesUntilTheFramesEnd) {
  // Loaded before counting, or the cached sheet would add to the later counts and the last
  // comparison could not be exact.
  ASSERT_TRUE(engine::FrameAtlas::instance().addSheet("layout.plist"));  // the sheet stays cached
  // Clears what the setup left in the pool, so it cannot drop out of the count later and hide
  // something that stayed alive.
  engine::ReleasePool::instance().drain();
  const long before = engine::Object::liveCount();
  engine::Node* kept = MyHelpers::createNodeWithCcbi("Sample.ccbi", owner);
  ASSERT_NE(kept, nullptr);
  // This reference is what carries the first tree through the drain; the second tree, read next,
  // gets none.
  kept->retain();
  ASSERT_NE(MyHelpers::createNodeWithCcbi("Sample.ccbi", owner), nullptr);
  EXPECT_GT(engine::Object::liveCount(), before);
  const long both = engine::Object::liveCount();

  engine::ReleasePool::instance().drain();  // the end of the frame
  const long oneTree = engine::Object::liveCount();
  EXPECT_LT(oneTree, both) << "the tree nobody kept and its reader are gone";
  EXPECT_GT(oneTree, before) << "the kept tree stays";
  EXPECT_EQ(kept->getChildrenCount(), 3u);
  kept->release();
  // Back to the exact starting count: releasing the root freed its children with it, and neither
  // read left anything behind.
  EXPECT_EQ(engine::Object::liveCount(), before);
}

}  // namespace
