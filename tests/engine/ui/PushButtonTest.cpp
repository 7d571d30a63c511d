// The push button: which touches it claims, when it fires, and the look of each state.
#include "engine/ui/PushButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/scene/TextLabel.h"
#include "engine/scene/Window.h"

namespace engine {
namespace {

// Sends touches straight to a push button's own listener and checks which it claims, which events
// reach its handlers and which background is visible in each state. The fixture enters a scene,
// adds one button with three backgrounds and registers a recording handler for three events;
// Finger then plays one touch against it. The handlers append to two shared vectors, which tests
// read after the finger lifts or is cancelled. Teardown dismantles the scene, drains the release
// pool and compares the live object count with the one taken before the scene was created.
Node* box(float width, float height) {
  Node* node = Node::create();
  node->setContentSize(Size(width, height));
  return node;
}

// One finger driving a button's own listener, as the input router would.
class Finger {
 public:
  // The listener is fetched once and held by Ref, so the finger can still deliver its release
  // after the caller has dropped its own reference to the button.
  explicit Finger(PushButton* button) : mListener(button->getTouchListener()) {}
  // Has to come before move, up or cancel, which use the touch made here. The result tells whether
  // the button claimed the touch.
  bool down(Vec2 p) {
    mTouch = Touch::create(1, p);
    return mListener->onTouchBegan(mTouch);
  }
  // The touch is updated before the listener is told, so the handler already sees the new
  // position.
  void move(Vec2 p) {
    mTouch->moveTo(p);
    mListener->onTouchMoved(mTouch);
  }
  // Passes no position of its own: the release counts at the last point given to down or move.
  void up() { mListener->onTouchEnded(mTouch); }
  void cancel() { mListener->onTouchCancelled(mTouch); }

 private:
  Ref<SingleTouchListener> mListener;
  Ref<Touch> mTouch;
};

class PushButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setWindowSize(Size(320, 480));
    // Counted before the first node is made, so all that the fixture and the test create must be
    // gone again for the counts to match.
    mLive = Object::liveCount();
    scene = Scene::create();
    scene->onEnter();
    normal = box(40, 20);
    highlighted = box(40, 20);
    disabled = box(40, 20);
    // A 40×20 button centred on (100, 100): it covers x 80…120, y 90…110.
    button = PushButton::createWithBackground(normal);
    button->setBackgroundForState(highlighted, ButtonState::Highlighted);
    button->setBackgroundForState(disabled, ButtonState::Disabled);
    button->setPosition(100, 100);
    // Each event gets its own recorder, so a release that fired both inside and outside would
    // leave two entries and fail the comparison.
    button->addHandler(ButtonEvent::TouchUpInside, record());
    button->addHandler(ButtonEvent::TouchUpOutside, record());
    button->addHandler(ButtonEvent::TouchCancel, record());
    scene->addChild(button);
  }

  void TearDown() override {
    scene->onExit();
    scene->cleanup();
    // The count comes last for a reason: dropping the scene releases the tree, but autoreleased
    // objects stay alive until the pool is drained.
    scene = nullptr;
    ReleasePool::instance().drain();
    EXPECT_EQ(Object::liveCount(), mLive);
  }

  PushButton::Handler record() {
    // Both vectors grow together, so an index in one belongs to the same index in the other.
    return [this](Object* sender, ButtonEvent event) {
      senders.push_back(sender);
      events.push_back(event);
    };
  }

  Ref<Scene> scene;
  // The button and its backgrounds are plain pointers; the scene's tree keeps them alive, and only
  // the scene is owned here.
  PushButton* button = nullptr;
  Node* normal = nullptr;
  Node* highlighted = nullptr;
  Node* disabled = nullptr;
  std::vector<ButtonEvent> events;
  std::vector<Object*> senders;

 private:
  long mLive = 0;
};

using Events = std::vector<ButtonEvent>;

TEST_F(PushButtonTest, ReleaseInsideFiresOnceWithTheButtonAsSender) {
  Finger finger(button);
  // Two points inside the left edge at 80 and the bottom edge at 90, so the hit area is tested
  // near a corner and not just at its centre.
  ASSERT_TRUE(finger.down(Vec2(82, 92)));
  EXPECT_TRUE(events.empty());
  finger.up();
  EXPECT_EQ(events, Events{ButtonEvent::TouchUpInside});
  EXPECT_EQ(senders, std::vector<Object*>{button});
}

TEST_F(PushButtonTest, ReleaseOutsideDoesNotFire) {
  Finger finger(button);
  ASSERT_TRUE(finger.down(Vec2(100, 100)));
  // x 150 lies 30 points beyond the right edge at 120.
  finger.move(Vec2(150, 100));
  finger.up();
  EXPECT_EQ(events, Events{ButtonEvent::TouchUpOutside});
}

TEST_F(PushButtonTest, DraggingOutAndBackInStillFires) {
  Finger finger(button);
  ASSERT_TRUE(finger.down(Vec2(100, 100)));
  finger.move(Vec2(150, 100));
  // Back within 80…120 and 90…110. Leaving the button does not give up the claim, so only the last
  // position decides the event.
  finger.move(Vec2(110, 105));
  finger.up();
  EXPECT_EQ(events, Events{ButtonEvent::TouchUpInside});
}

TEST_F(PushButtonTest, CancelReportsCancelOnly) {
  Finger finger(button);
  ASSERT_TRUE(finger.down(Vec2(100, 100)));
  // The finger is still inside, yet the cancel must not count as a release there.
  finger.cancel();
  EXPECT_EQ(events, Events{ButtonEvent::TouchCancel});
  EXPECT_FALSE(button->isHighlighted());
}

TEST_F(PushButtonTest, DisabledWhilePressedFiresNothing) {
  Finger finger(button);
  ASSERT_TRUE(finger.down(Vec2(100, 100)));
  // The touch was claimed while the button was enabled, so the release has to look at the enabled
  // state again.
  button->setEnabled(false);
  finger.up();
  EXPECT_TRUE(events.empty());
}

// One situation for a touch: setUp runs once the button is in a running scene, and claimed also
// says whether the release fires the handler.
struct ClaimCase {
  const char* what;
  std::function<void(PushButton* button, Scene* scene)> setUp;
  Vec2 touch;
  bool claimed;
};

TEST_F(PushButtonTest, ClaimsOnlyTouchesInsideAVisibleEnabledRunningButton) {
  const std::vector<ClaimCase> cases = {
      {"inside", [](PushButton*, Scene*) {}, Vec2(119, 109), true},
      {"just outside", [](PushButton*, Scene*) {}, Vec2(121, 100), false},
      {"disabled", [](PushButton* b, Scene*) { b->setEnabled(false); }, Vec2(100, 100), false},
      {"hidden", [](PushButton* b, Scene*) { b->setVisible(false); }, Vec2(100, 100), false},
      {"under a hidden ancestor",
       [](PushButton* b, Scene* s) {
         Node* parent = Node::create();
         s->addChild(parent);
         // The loop's Ref keeps the button alive between leaving one parent and joining the next.
         b->removeFromParentAndCleanup(false);
         parent->addChild(b);
         parent->setVisible(false);
       },
       Vec2(100, 100), false},
      {"not in the running scene", [](PushButton* b, Scene*) { b->removeFromParentAndCleanup(false); },
       Vec2(100, 100), false},
  };
  for (const ClaimCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new button and scene for each case, so a disabled or hidden state cannot carry over into
    // the next one.
    Ref<PushButton> b = PushButton::createWithBackground(box(40, 20));
    b->setPosition(100, 100);
    bool fired = false;
    b->addTouchUpInsideHandler([&fired](Object*, ButtonEvent) { fired = true; });
    Ref<Scene> s = Scene::create();
    s->onEnter();
    s->addChild(b);
    c.setUp(b, s);
    Finger finger(b);
    EXPECT_EQ(finger.down(c.touch), c.claimed);
    // A touch that was refused gets no release, just as a router would leave it out.
    if (c.claimed) finger.up();
    EXPECT_EQ(fired, c.claimed);
    s->onExit();
    s->cleanup();
  }
}

TEST_F(PushButtonTest, TouchesAreWorldPointsConvertedIntoTheButtonsSpace) {
  // Under a parent moved to (200, 0) and scaled 2, a 40×20 button at (10, 10) covers world
  // x 180…260, y 0…40.
  Node* parent = Node::create();
  parent->setPosition(200, 0);
  parent->setScale(2);
  scene->addChild(parent);
  Ref<PushButton> inner = PushButton::createWithBackground(box(40, 20));
  // The button is centred on its position, so in the parent it covers x -10…30 and y 0…20;
  // doubling and adding 200 to x gives the world range above.
  inner->setPosition(10, 10);
  parent->addChild(inner);
  Finger finger(inner);
  EXPECT_FALSE(finger.down(Vec2(25, 15)));  // inside only if the parent's transform were ignored
  // Converted back, this is (27.5, 17.5), just inside the parent-space range.
  EXPECT_TRUE(finger.down(Vec2(255, 35)));
}

TEST_F(PushButtonTest, ListenerSwallowsAndIsTheButtonsOwn) {
  ASSERT_TRUE(button->getTouchListener());
  EXPECT_TRUE(button->getTouchListener()->isSwallowTouches());
  EXPECT_EQ(button->getTouchListener()->getOwner(), button);
}

TEST_F(PushButtonTest, HighlightedWhilePressedInside) {
  Finger finger(button);
  EXPECT_EQ(button->getState(), ButtonState::Normal);
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(highlighted->isVisible());

  ASSERT_TRUE(finger.down(Vec2(100, 100)));
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_EQ(button->getState(), ButtonState::Highlighted);
  EXPECT_TRUE(highlighted->isVisible());
  EXPECT_FALSE(normal->isVisible());

  // The look follows the finger while the touch stays claimed, which is why moving back in can
  // highlight the button again.
  finger.move(Vec2(0, 0));
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_TRUE(normal->isVisible());

  finger.move(Vec2(100, 100));
  EXPECT_TRUE(button->isHighlighted());
  finger.up();
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_TRUE(normal->isVisible());
}

TEST_F(PushButtonTest, DisabledButtonShowsTheDisabledLook) {
  button->setEnabled(false);
  EXPECT_EQ(button->getState(), ButtonState::Disabled);
  EXPECT_TRUE(disabled->isVisible());
  EXPECT_FALSE(normal->isVisible());
  button->setEnabled(true);
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(disabled->isVisible());
}

// A state with no background of its own borrows the normal node. Both states then share one node,
// so switching to disabled must not hide it.
TEST_F(PushButtonTest, StateWithoutItsOwnBackgroundShowsTheNormalOne) {
  Ref<PushButton> plain = PushButton::createWithBackground(box(30, 30));
  Node* plainNormal = plain->getBackgroundForState(ButtonState::Normal);
  EXPECT_EQ(plain->getBackgroundForState(ButtonState::Highlighted), plainNormal);
  EXPECT_EQ(plain->getBackgroundForState(ButtonState::Disabled), plainNormal);
  EXPECT_FALSE(plain->hasOwnBackground(ButtonState::Highlighted));
  plain->setEnabled(false);
  EXPECT_TRUE(plainNormal->isVisible());
}

TEST_F(PushButtonTest, BackgroundsAreReadBackAndReplaced) {
  EXPECT_EQ(button->getBackgroundForState(ButtonState::Normal), normal);
  EXPECT_EQ(button->getBackgroundForState(ButtonState::Highlighted), highlighted);
  EXPECT_EQ(button->getBackgroundForState(ButtonState::Disabled), disabled);
  EXPECT_EQ(normal->getParent(), button);

  // Keeps the replaced node readable after the button has let go of it.
  Ref<Node> old = normal;
  Node* wide = box(60, 30);
  button->setBackgroundForState(wide, ButtonState::Normal);
  EXPECT_EQ(button->getBackgroundForState(ButtonState::Normal), wide);
  EXPECT_EQ(old->getParent(), nullptr);
  EXPECT_EQ(wide->getParent(), button);
  // With no preferred size set, the button takes the size of its new normal background, and half
  // of 60×30 gives the centre checked next.
  EXPECT_EQ(button->getContentSize(), Size(60, 30));
  EXPECT_EQ(wide->getPosition(), Vec2(30, 15));  // backgrounds sit centred in the button

  // Null takes away the state's own background and detaches the node that served it.
  button->setBackgroundForState(nullptr, ButtonState::Highlighted);
  EXPECT_FALSE(button->hasOwnBackground(ButtonState::Highlighted));
  EXPECT_EQ(highlighted->getParent(), nullptr);
}

// Replacing a background may detach the old node only if no other state still shows it. Here the
// node first serves Normal and Highlighted, then Highlighted alone.
TEST_F(PushButtonTest, OneNodeServingTwoStatesStaysWhileEitherUsesIt) {
  button->setBackgroundForState(normal, ButtonState::Highlighted);
  button->setBackgroundForState(box(40, 20), ButtonState::Normal);
  EXPECT_EQ(normal->getParent(), button);
  EXPECT_EQ(button->getBackgroundForState(ButtonState::Highlighted), normal);
}

TEST_F(PushButtonTest, PreferredSizeWinsOverTheBackground) {
  // The background stays 40×20, but the button becomes 100×50 and the background moves to the new
  // centre.
  button->setPreferredSize(Size(100, 50));
  EXPECT_EQ(button->getContentSize(), Size(100, 50));
  EXPECT_EQ(normal->getPosition(), Vec2(50, 25));
  Finger finger(button);
  // The larger box covers x 50…150 and y 75…125; the 40×20 one would end at x 120 and y 110.
  EXPECT_TRUE(finger.down(Vec2(145, 120)));  // inside the larger 100×50 box around (100, 100)
}

TEST_F(PushButtonTest, ExplicitSizeKeepsTheLookCentred) {
  button->setTitle("OK");
  button->setContentSize(Size(100, 40));
  EXPECT_EQ(normal->getPosition(), Vec2(50, 20));
  // The disabled look is hidden at this point but has to be moved too, or it would appear off
  // centre later.
  EXPECT_EQ(disabled->getPosition(), Vec2(50, 20));
  EXPECT_EQ(button->getTitleLabel()->getPosition(), Vec2(50, 20));
}

TEST_F(PushButtonTest, TitleIsOptional) {
  EXPECT_EQ(button->getTitleLabel(), nullptr);
  EXPECT_EQ(button->getTitle(), "");
  button->setTitle("OK");
  ASSERT_NE(button->getTitleLabel(), nullptr);
  EXPECT_EQ(button->getTitle(), "OK");
  EXPECT_EQ(button->getTitleLabel()->getParent(), button);
  // The centre of the 40×20 background: adding a title does not resize a button that has one.
  EXPECT_EQ(button->getTitleLabel()->getPosition(), Vec2(20, 10));

  Ref<PushButton> titled = PushButton::create();
  titled->setTitle("Wide title");
  // With no background to measure, the size comes from the title label.
  EXPECT_EQ(titled->getContentSize(), titled->getTitleLabel()->getContentSize());
  titled->setTitleLabel(nullptr);
  EXPECT_EQ(titled->getTitleLabel(), nullptr);
}

TEST_F(PushButtonTest, TintAndOpacityAreKept) {
  button->setColor(Color3B::fromRGB(0x777777));
  button->setOpacity(127);
  EXPECT_EQ(button->getColor(), Color3B(0x77, 0x77, 0x77));
  EXPECT_EQ(button->getOpacity(), 127);
}

TEST_F(PushButtonTest, HandlerMayRemoveTheButton) {
  Ref<PushButton> b = PushButton::createWithBackground(box(40, 20));
  b->setPosition(200, 200);
  int calls = 0;
  b->addTouchUpInsideHandler([&calls](Object* sender, ButtonEvent) {
    ++calls;
    // Takes away the tree's hold on the button while it is still going through its handlers, so
    // the button must stay usable until the second one has run.
    static_cast<Node*>(sender)->removeFromParent();
  });
  b->addTouchUpInsideHandler([&calls](Object*, ButtonEvent) { ++calls; });
  scene->addChild(b);
  // Made before the Ref is cleared, because it needs the button to reach the listener.
  Finger finger(b);
  b = nullptr;  // only the tree and the pool hold it now
  ReleasePool::instance().drain();
  ASSERT_TRUE(finger.down(Vec2(200, 200)));
  finger.up();
  EXPECT_EQ(calls, 2);  // handlers added before the event all run
}

TEST_F(PushButtonTest, DisabledButtonIgnoresALaterPressEvenAfterReenabling) {
  button->setEnabled(false);
  Finger finger(button);
  EXPECT_FALSE(finger.down(Vec2(100, 100)));
  button->setEnabled(true);
  // The button is enabled again and the point is inside, so only the refused press keeps this
  // release from firing.
  finger.up();  // the release of a touch it never claimed
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace engine
