// Loading layout files by name: lookup through the asset paths, failures, scenes, reader lifetime.
#include "engine/layout/LayoutReader.h"

#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "LogCapture.h"
#include "engine/layout/Binding.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/scene/Window.h"
#include "engine/ui/PushButton.h"
#include "support/FileRootsGuard.h"

namespace engine {
namespace {

// Loads layout files by name through LayoutReader and checks what reaches the owner, what is
// logged on failure and who keeps the tree alive. During a load the reader goes through the
// owner's bindMember for named nodes and its resolveControl for the button's handler. The bound
// fields are bare pointers, good only while the pool, a parent or a Ref holds the tree. Failed
// loads answer null, and the first error line must name the cause.
class ScreenOwner : public Object, public MemberBinder, public HandlerResolver {
 public:
  bool init() { return true; }
  bool bindMember(Object*, const std::string& name, Node* node) override {
    if (name == "picture") {
      bindTyped(node, picture, "Classes/Screen", "bindMember", 1);
    } else if (name == "titleLabel") {
      bindTyped(node, titleLabel, "Classes/Screen", "bindMember", 2);
    } else if (name == "okButton") {
      bindTyped(node, okButton, "Classes/Screen", "bindMember", 3);
    } else {
      return false;
    }
    // A known name is answered with true whatever bindTyped returned, so true means that the name
    // was claimed and not that the kind fitted.
    return true;
  }
  ControlHandler resolveControl(Object* target, const std::string& name) override {
    if (target != this || name != "onClickOk") return {};
    return [this](Object*, ButtonEvent) { ++clicks; };
  }
  Sprite* picture = nullptr;
  TextLabel* titleLabel = nullptr;
  PushButton* okButton = nullptr;
  int clicks = 0;
};

class LayoutReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useLayoutFixtures();
    // Counted before the owner exists, so TearDown has to let go of the owner too before it
    // compares.
    mLive = Object::liveCount();
    owner = createAutoreleased<ScreenOwner>();
  }
  void TearDown() override {
    // The owner is held twice, by this Ref and by the pool; both must let go before the count.
    owner = nullptr;
    ReleasePool::instance().drain();
    FrameAtlas::instance().removeAll();
    TextureStore::instance().removeAll();
    EXPECT_EQ(Object::liveCount(), mLive);
  }

  Ref<ScreenOwner> owner;

 private:
  // As a member it is built before SetUp changes the asset root and destroyed after TearDown.
  testsupport::FileRootsGuard mFileRoots;
  long mLive = 0;
};

TEST_F(LayoutReaderTest, ReadsAPackagedFileWithItsSheetAndBindings) {
  Node* root = LayoutReader::readNode("Simple.ccbi", owner);
  ASSERT_TRUE(root);
  EXPECT_TRUE(FrameAtlas::instance().hasFrame("layout_red"));
  ASSERT_TRUE(owner->picture);
  EXPECT_EQ(owner->picture->getSpriteFrameName(), "layout_red");
  EXPECT_EQ(owner->picture->getPosition(), Vec2(160, 240));
  EXPECT_EQ(owner->picture->getTag(), 0);
  ASSERT_TRUE(owner->titleLabel);
  EXPECT_EQ(owner->titleLabel->getText(), "title_key");
  ASSERT_TRUE(owner->okButton);
  EXPECT_EQ(owner->okButton->getTag(), 7);
  // The event is raised directly, without a touch, so this checks only that the handler was wired
  // to the owner.
  owner->okButton->sendEvent(ButtonEvent::TouchUpInside);
  EXPECT_EQ(owner->clicks, 1);
}

TEST_F(LayoutReaderTest, FailuresAnswerNullWithALogLine) {
  struct Case {
    const char* file;
    std::vector<std::string> mentions;
  };
  const std::vector<Case> cases = {
      {"Missing.ccbi", {"not found", "Missing.ccbi"}},
      {"Empty.ccbi", {"Empty.ccbi"}},
      {"Broken.ccbi", {"Broken.ccbi", "root.children[0]", "unknown property \"colour\"", "Sprite"}},
      {"Huge.ccbi", {"Huge.ccbi", "not valid JSON", "number out of range"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A fresh capture for each row, with readNode called first, so errors[0] below is that call's
    // first error.
    LogCapture capture;
    EXPECT_EQ(LayoutReader::readNode(c.file, owner), nullptr);
    EXPECT_EQ(LayoutReader::readScene(c.file, owner), nullptr);
    std::vector<std::string> errors = capture.textsAt(LogPriority::Error);
    ASSERT_FALSE(errors.empty());
    for (const std::string& mention : c.mentions)
      EXPECT_NE(errors[0].find(mention), std::string::npos) << errors[0];
  }
  // A failed load must not leave a pointer into a tree that was given up.
  EXPECT_EQ(owner->picture, nullptr);
}

TEST_F(LayoutReaderTest, SceneHoldsTheTreeAsItsOnlyChild) {
  Scene* scene = LayoutReader::readScene("Simple.ccbi", owner);
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_TRUE(dynamic_cast<Layer*>(scene->getChildren()[0]));
  EXPECT_EQ(owner->picture->getParent(), scene->getChildren()[0]);
}

TEST_F(LayoutReaderTest, AbsolutePathsAreReadAsGiven) {
  // Resolved while the asset root still leads to the fixtures; after the change below the bare
  // name could not be found.
  std::string path = Files::instance().fullPath("Simple.ccbi");
  ASSERT_FALSE(path.empty());
  Files::instance().setAssetRoot("/nonexistent");
  // The sheet is then not found: the tree still loads, with empty sprites.
  LogCapture capture;
  EXPECT_TRUE(LayoutReader::readNode(path, owner));
}

TEST_F(LayoutReaderTest, TheReaderAndItsTreeLiveUntilTheEndOfTheFrame) {
  LayoutReader* reader = LayoutReader::create();
  // A null owner is allowed: the tree loads with nobody to take its members.
  Node* root = reader->read("Simple.ccbi", nullptr);
  ASSERT_TRUE(root);
  EXPECT_EQ(reader->getRoot(), root);
  EXPECT_EQ(reader->getFileName(), "Simple.ccbi");
  EXPECT_TRUE(ReleasePool::instance().contains(reader));
  EXPECT_GE(root->referenceCount(), 2);  // the pool's and the reader's
  // Adds a third holder. The drain drops the pool's reference and destroys the reader along with
  // its own, which leaves exactly 1; without this Ref the tree would go too.
  Ref<Node> kept = root;
  ReleasePool::instance().drain();  // the end of the frame: reader gone, the tree only where held
  EXPECT_EQ(kept->referenceCount(), 1);
}

}  // namespace
}  // namespace engine
