// A loaded layout under the real input path: the owner's button fires, swallowing the touch.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/InputRouter.h"
#include "engine/core/Runtime.h"
#include "engine/layout/Binding.h"
#include "engine/layout/LayoutReader.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Window.h"
#include "engine/ui/PushButton.h"
#include "support/FileRootsGuard.h"

namespace engine {
namespace {

// Loads a fixture layout into a running scene and sends taps through the InputRouter, to see which
// of two listeners hears them. The owner goes to the reader, which fills okButton and fetches the
// click handler through it; the handler then records the sender's tag. A second listener on the
// scene's root layer counts the touches that the button lets through.
constexpr float kFrame = 0.025f;

class ButtonOwner : public Object, public MemberBinder, public HandlerResolver {
 public:
  bool init() { return true; }
  bool bindMember(Object*, const std::string& name, Node* node) override {
    if (name != "okButton") return false;
    bindTyped(node, okButton, "Classes/Owner", "bindMember", 1);
    return true;
  }
  ControlHandler resolveControl(Object* target, const std::string& name) override {
    // The empty handler answers a target other than this owner, or an unknown name.
    if (target != this || name != "onClickOk") return {};
    return
        [this](Object* sender, ButtonEvent) { senderTags.push_back(static_cast<Node*>(sender)->getTag()); };
  }
  PushButton* okButton = nullptr;
  std::vector<int> senderTags;
};

class LayoutInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::useManual(1700000000.0);
    Runtime::instance().reset();
    setWindowSize(Size(320, 480));
    Files::instance().setAssetRoot(SOLITAIRE_SOURCE_DIR "/tests/fixtures/layout");
    Files::instance().setSearchPaths({});
    Files::instance().setResolutionOrder({});
    FrameAtlas::instance().removeAll();
    // Counted with the runtime reset and the frame atlas empty; TearDown brings both back to that
    // state before it compares.
    mLive = Object::liveCount();
  }
  void TearDown() override {
    // The scene must go before the drain and the caches before the count, or objects merely
    // waiting for release would look like leaks.
    Runtime::instance().reset();
    ReleasePool::instance().drain();
    FrameAtlas::instance().removeAll();
    TextureStore::instance().removeAll();
    EXPECT_EQ(Object::liveCount(), mLive);
    Clock::useReal();
  }

  void tap(Vec2 p) {
    // Both ends of the tap use id 1, which makes them one touch.
    InputRouter::instance().touchesBegan({{1, p}});
    Runtime::instance().step(kFrame);
    InputRouter::instance().touchesEnded({{1, p}});
    Runtime::instance().step(kFrame);
  }

 private:
  testsupport::FileRootsGuard mFileRoots;
  long mLive = 0;
};

TEST_F(LayoutInputTest, ButtonFiresForItsOwnerAndSwallowsTheTouch) {
  // The Ref keeps the owner alive past a drain of the pool; the button's handler holds only a bare
  // pointer to it.
  Ref<ButtonOwner> owner = createAutoreleased<ButtonOwner>();
  Scene* scene = LayoutReader::readScene("Simple.ccbi", owner);
  ASSERT_TRUE(scene);
  ASSERT_TRUE(owner->okButton);
  int groupTouches = 0;
  GroupTouchListener* behind = GroupTouchListener::create();
  behind->onTouchesBegan = [&groupTouches](const std::vector<Touch*>& touches) {
    groupTouches += int(touches.size());
  };
  scene->getChildren()[0]->addListener(behind);
  Runtime::instance().runWithScene(scene);
  Runtime::instance().step(kFrame);

  // The button covers x 156 to 164 and y 36 to 44, so this tap is inside but off centre.
  tap(Vec2(162, 42));  // the 8×8 button centred on (160, 40)
  EXPECT_EQ(owner->senderTags, std::vector<int>{7});
  EXPECT_EQ(groupTouches, 0);

  tap(Vec2(10, 10));  // a miss goes on to the layer behind
  EXPECT_EQ(owner->senderTags.size(), 1u);
  EXPECT_EQ(groupTouches, 1);

  owner->okButton->setEnabled(false);
  tap(Vec2(160, 40));
  // Enabled again first, so that hiding the parent is the only reason for the next tap to miss.
  owner->okButton->setEnabled(true);
  owner->okButton->getParent()->setVisible(false);
  tap(Vec2(160, 40));
  EXPECT_EQ(owner->senderTags.size(), 1u);
  EXPECT_EQ(groupTouches, 2);  // the disabled button passed its touch on; the hidden layer hears nothing
}

}  // namespace
}  // namespace engine
