// The scroll pane under real input: which touches it claims, how a drag moves and clamps the
// content, and the order of a subclass's touch handlers.
#include "engine/ui/ScrollPane.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"

namespace engine {
namespace {

using uitest::UiTest;

// A 100 × 100 view at (50, 50) over 300 × 100 content: it covers world x 50…150, y 50…150.
class ScrollPaneTest : public UiTest {
 protected:
  // The base set-up has to run first, since it provides the scene. With 300 points of content in a
  // 100 point view, the horizontal offset can run from -200 to 0.
  void SetUp() override {
    UiTest::SetUp();
    pane = ScrollPane::create(Size(100, 100));
    pane->setPosition(50, 50);
    pane->setContentSize(Size(300, 100));
    pane->setDirection(ScrollDirection::Horizontal);
    scene->addChild(pane);
  }
  void TearDown() override {
    // Cleared before the base teardown, as the pointer does not own the pane.
    pane = nullptr;
    UiTest::TearDown();
  }
  ScrollPane* pane = nullptr;
};

TEST_F(ScrollPaneTest, DragMovesTheContainerWithTheFinger) {
  down(Vec2(120, 100));
  move(Vec2(100, 100));
  // The offset follows the finger's distance from where it went down: 100 - 120 is -20, then 80 -
  // 120 is -40.
  EXPECT_EQ(pane->getContentOffset(), Vec2(-20, 0));
  move(Vec2(80, 130));  // the vertical part is dropped: the pane scrolls horizontally
  EXPECT_EQ(pane->getContentOffset(), Vec2(-40, 0));
  up(Vec2(80, 130));
  EXPECT_EQ(pane->getContentOffset(), Vec2(-40, 0));
  EXPECT_FALSE(pane->isDragging());
}

TEST_F(ScrollPaneTest, DragIsClampedToTheContentBounds) {
  // The finger travels -540, but the offset stops at view width minus content width, 100 - 300 =
  // -200.
  drag(Vec2(140, 100), Vec2(-400, 100));
  EXPECT_EQ(pane->getContentOffset(), Vec2(-200, 0));  // the content's right edge at the view's
  // Starts from -200 and travels +540, which would give 340; the upper bound of 0 holds it.
  drag(Vec2(60, 100), Vec2(600, 100));
  EXPECT_EQ(pane->getContentOffset(), Vec2(0, 0));
}

// Small moves are held back, not lost: once the distance passes kMoveThreshold, the whole way from
// the first point is applied, including the part that had no effect before.
TEST_F(ScrollPaneTest, SmallMovesBelowTheThresholdDoNotScroll) {
  down(Vec2(100, 100));
  move(Vec2(100 - (ScrollPane::kMoveThreshold - 1), 100));
  EXPECT_EQ(pane->getContentOffset(), Vec2(0, 0));
  EXPECT_FALSE(pane->isTouchMoved());
  move(Vec2(100 - (ScrollPane::kMoveThreshold + 1), 100));
  EXPECT_TRUE(pane->isTouchMoved());
  EXPECT_EQ(pane->getContentOffset(), Vec2(-(ScrollPane::kMoveThreshold + 1), 0));
  up(Vec2(90, 100));
}

TEST_F(ScrollPaneTest, BothDirectionsAndContentLowerThanTheViewStaysAtTheTop) {
  pane->setDirection(ScrollDirection::Both);
  pane->setContentSize(Size(300, 40));
  // Content 40 high in a view of 100 leaves one vertical offset, 100 - 40 = 60, so minimum and
  // maximum agree and the content sits at the top.
  EXPECT_EQ(pane->minContainerOffset(), Vec2(-200, 60));
  EXPECT_EQ(pane->maxContainerOffset(), Vec2(0, 60));
  drag(Vec2(140, 140), Vec2(100, 60));
  EXPECT_EQ(pane->getContentOffset(), Vec2(-40, 60));  // y clamped to the one allowed value

  pane->setContentSize(Size(300, 300));
  // Now y may run from -200 to 0, and dragging up by 50 gives -150.
  pane->setContentOffset(Vec2(0, -200));
  drag(Vec2(100, 60), Vec2(100, 110));
  EXPECT_EQ(pane->getContentOffset(), Vec2(0, -150));
}

// Dragging leaves the axis that is not scrolled alone and does not even clamp it: clamping y here
// would move the strip from 0 to 60.
TEST_F(ScrollPaneTest, AHorizontalPaneNeverMovesItsContentUpOrDown) {
  // A strip lower than its view: code placed it at y 0, and dragging sideways keeps it there.
  pane->setContentSize(Size(300, 40));
  drag(Vec2(140, 100), Vec2(100, 70));
  EXPECT_EQ(pane->getContentOffset(), Vec2(-40, 0));
  pane->setDirection(ScrollDirection::Vertical);
  pane->setContentSize(Size(300, 300));
  // The x offset of -40 from the first drag survives, although the finger moves 80 to the left;
  // only y changes, by 60 - 110 = -50.
  drag(Vec2(100, 110), Vec2(20, 60));
  EXPECT_EQ(pane->getContentOffset(), Vec2(-40, -50));  // and a vertical one never sideways
}

TEST_F(ScrollPaneTest, TouchesAreConvertedIntoThePanesSpace) {
  // Under a parent scaled by 2 a finger moving 40 world points moves the content 20 pane points.
  Node* parent = Node::create();
  parent->setScale(2);
  scene->addChild(parent);
  Ref<ScrollPane> inner = ScrollPane::create(Size(50, 50));
  inner->setContentSize(Size(200, 50));
  inner->setDirection(ScrollDirection::Horizontal);
  inner->setPosition(100, 100);  // world x 200…300, y 200…300
  parent->addChild(inner);
  // Without the scale the pane would cover 100…150 on both axes, and this point would fall inside.
  EXPECT_FALSE(inner->containsWorldPoint(Vec2(120, 120)));  // inside only if the scale were ignored
  // Drags 40 world points to the left, which the parent's scale of 2 turns into 20 in the pane.
  // The start lies clear of the fixture's own pane.
  drag(Vec2(290, 250), Vec2(250, 250));
  EXPECT_EQ(inner->getContentOffset(), Vec2(-20, 0));
}

// One situation for a touch: setUp changes the pane once it is in the scene, and claimed decides
// both whether a drag starts and whether the layer behind hears the touch.
struct ClaimCase {
  const char* what;
  std::function<void(ScrollPane* pane, Scene* scene)> setUp;
  Vec2 at;
  bool claimed;
};

TEST_F(ScrollPaneTest, ClaimsAndSwallowsOnlyTouchesInsideAVisibleEnabledPane) {
  const std::vector<ClaimCase> cases = {
      {"inside", [](ScrollPane*, Scene*) {}, Vec2(60, 60), true},
      {"outside", [](ScrollPane*, Scene*) {}, Vec2(160, 100), false},
      {"hidden", [](ScrollPane* p, Scene*) { p->setVisible(false); }, Vec2(100, 100), false},
      {"under a hidden ancestor",
       [](ScrollPane* p, Scene* s) {
         Node* parent = Node::create();
         s->addChild(parent);
         p->removeFromParentAndCleanup(false);
         parent->addChild(p);
         parent->setVisible(false);
       },
       Vec2(100, 100), false},
      {"touch disabled", [](ScrollPane* p, Scene*) { p->setTouchEnabled(false); }, Vec2(100, 100), false},
      {"paused", [](ScrollPane* p, Scene*) { p->pause(); }, Vec2(100, 100), false},
  };
  // Left in place, this pane would cover the same area and swallow touches that the case's pane
  // refuses.
  pane->removeFromParent();  // the case's own pane stands alone over the layer behind
  pane = nullptr;
  listenBehind();
  for (const ClaimCase& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<ScrollPane> p = ScrollPane::create(Size(100, 100));
    p->setPosition(50, 50);
    p->setContentSize(Size(300, 100));
    // Gives the pane a parent of its own. In the hidden ancestor case the pane moves elsewhere and
    // the holder stays empty.
    Node* holder = Node::create();
    scene->addChild(holder);
    holder->addChild(p);
    c.setUp(p, scene);
    // Reset for each case, because the listener behind is registered once for the whole loop and
    // its count would add up.
    behind = {};
    down(c.at);
    // Read before the release, which ends the drag.
    EXPECT_EQ(p->isDragging(), c.claimed);
    up(c.at);
    EXPECT_EQ(behind.began, c.claimed ? 0 : 1) << "a claimed touch is swallowed";
    // The pane itself refuses too, whatever the router decides.
    Ref<Touch> direct = Touch::create(9, c.at);
    if (!c.claimed) {
      EXPECT_FALSE(p->onTouchBegan(direct));
    }
    p->removeFromParent();
    holder->removeFromParent();
  }
}

// Records what the base handling had already done when each override ran.
class RecordingPane : public ScrollPane {
 public:
  // Passing a null container lets the pane make its own.
  static RecordingPane* create(const Size& view) { return createAutoreleased<RecordingPane>(view, nullptr); }
  // The base runs first, so the note shows the state it left behind; noted before the call, the
  // drag would not have started. The base's answer is returned unchanged, so recording does not
  // affect who gets the touch.
  bool onTouchBegan(Touch* touch) override {
    bool claimed = ScrollPane::onTouchBegan(touch);
    notes.push_back(std::string("began dragging=") + (isDragging() ? "yes" : "no"));
    return claimed;
  }
  void onTouchMoved(Touch* touch) override {
    ScrollPane::onTouchMoved(touch);
    // Reading the offset here shows that the base has already moved the content.
    notes.push_back("moved offset=" + std::to_string(int(getContentOffset().x)));
  }
  void onTouchEnded(Touch* touch) override {
    ScrollPane::onTouchEnded(touch);
    notes.push_back(std::string("ended dragging=") + (isDragging() ? "yes" : "no"));
  }
  void onTouchCancelled(Touch* touch) override {
    ScrollPane::onTouchCancelled(touch);
    notes.push_back(std::string("cancelled dragging=") + (isDragging() ? "yes" : "no"));
  }
  std::vector<std::string> notes;
};

TEST_F(ScrollPaneTest, SubclassHandlersRunAfterTheBaseHandling) {
  Ref<RecordingPane> own = RecordingPane::create(Size(100, 100));
  own->setContentSize(Size(300, 100));
  // The pane's position is its lower left corner, and this one lies clear of the fixture's pane.
  own->setPosition(200, 300);  // world x 200…300, y 300…400
  scene->addChild(own);
  down(Vec2(280, 350));
  move(Vec2(250, 350));
  up(Vec2(250, 350));
  down(Vec2(280, 350));
  // A cancel ends the drag as well, but runs only its own handler, so no second "ended" note
  // appears.
  cancel(Vec2(280, 350));
  EXPECT_EQ(own->notes,
            (std::vector<std::string>{"began dragging=yes", "moved offset=-30", "ended dragging=no",
                                      "began dragging=yes", "cancelled dragging=no"}));
}

class CountingDelegate : public ScrollDelegate {
 public:
  // Reads the offset from the pane itself, so a call made before the pane had stored the new value
  // would record the old one.
  void scrollViewDidScroll(ScrollPane* pane) override { offsets.push_back(pane->getContentOffset()); }
  std::vector<Vec2> offsets;
};

TEST_F(ScrollPaneTest, DelegateHearsEveryChangeOfTheOffset) {
  CountingDelegate delegate;
  pane->setDelegate(&delegate);
  pane->setContentOffset(Vec2(-10, 0));
  pane->setContentOffset(Vec2(-10, 0));  // unchanged: nothing to tell
  // Two steps of 20 each: -10 becomes -30, then -50. Press and release leave the offset as it is
  // and add no entry.
  drag(Vec2(140, 100), Vec2(100, 100), 2);
  EXPECT_EQ(delegate.offsets, (std::vector<Vec2>{Vec2(-10, 0), Vec2(-30, 0), Vec2(-50, 0)}));
  // The delegate ends with this test body while the pane lives on until teardown, so the pointer
  // is cleared first.
  pane->setDelegate(nullptr);
}

TEST_F(ScrollPaneTest, OneFingerDragsAtATime) {
  down(Vec2(140, 100), 1);
  down(Vec2(100, 100), 2);  // a second finger is not claimed
  // Were this finger followed, the content would be at -40 already.
  move(Vec2(60, 100), 2);
  EXPECT_EQ(pane->getContentOffset(), Vec2(0, 0));
  move(Vec2(110, 100), 1);
  EXPECT_EQ(pane->getContentOffset(), Vec2(-30, 0));
  up(Vec2(110, 100), 1);
  up(Vec2(60, 100), 2);
}

// Adding and removing children on the pane acts on its container, so what is added scrolls with
// it.
TEST_F(ScrollPaneTest, ChildrenGoIntoTheContainer) {
  Node* container = pane->getContainer();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->getParent(), pane);
  Node* a = Node::create();
  Node* b = Node::create();
  pane->addChild(a);
  pane->addChild(b, 3, 77);
  EXPECT_EQ(a->getParent(), container);
  EXPECT_EQ(container->getChildByTag(77), b);
  EXPECT_EQ(b->getLocalZOrder(), 3);
  // The child count is not passed on to the container: it counts the pane's direct children.
  EXPECT_EQ(pane->getChildrenCount(), 1u);  // only the container itself

  pane->removeChild(a);
  EXPECT_EQ(a->getParent(), nullptr);
  // Empties the container but must keep the container itself, or the pane would have nothing left
  // to scroll.
  pane->removeAllChildren();
  EXPECT_EQ(container->getChildrenCount(), 0u);
  EXPECT_EQ(pane->getContainer(), container);
}

TEST_F(ScrollPaneTest, GivenContainerIsUsedAndCanBeReplaced) {
  Node* given = Node::create();
  given->setContentSize(Size(500, 80));
  Ref<ScrollPane> own = ScrollPane::create(Size(100, 100), given);
  EXPECT_EQ(own->getContainer(), given);
  EXPECT_EQ(own->getContentSize(), Size(500, 80));
  EXPECT_EQ(own->getViewSize(), Size(100, 100));
  // The pane's own getContentSize answers for the content; asked through Node, the same object
  // gives the size of the view.
  EXPECT_EQ(static_cast<Node*>(own.get())->getContentSize(), Size(100, 100));  // the node is the view

  Ref<Node> old = given;
  Node* next = Node::create();
  next->setPosition(-25, 0);
  own->setContainer(next);
  EXPECT_EQ(old->getParent(), nullptr);
  EXPECT_EQ(own->getContainer(), next);
  // The offset is the container's position, so a container that was already moved brings its
  // offset along.
  EXPECT_EQ(own->getContentOffset(), Vec2(-25, 0));

  // Null does not leave the pane without a container: it makes a new one.
  own->setContainer(nullptr);
  ASSERT_NE(own->getContainer(), nullptr);
  EXPECT_NE(own->getContainer(), next);
}

TEST_F(ScrollPaneTest, CodePlacesTheOffsetAsGivenAndClippingIsAFlag) {
  // Far below the minimum of -200 and still kept, since only drags are clamped. Code that wants a
  // valid offset can ask clampOffset, which returns one without moving anything.
  pane->setContentOffset(Vec2(-500, 0));
  EXPECT_EQ(pane->getContentOffset(), Vec2(-500, 0));
  EXPECT_EQ(pane->clampOffset(Vec2(-500, 7)), Vec2(-200, 0));
  EXPECT_TRUE(pane->isClippingToBounds());
  pane->setClippingToBounds(false);
  EXPECT_FALSE(pane->isClippingToBounds());
  EXPECT_EQ(pane->getViewRectInWorld(), Rect(50, 50, 100, 100));
}

TEST_F(ScrollPaneTest, LeavingTheSceneDropsTheDrag) {
  down(Vec2(140, 100));
  ASSERT_TRUE(pane->isDragging());
  // Keeps the pane readable after the scene has let go of it.
  Ref<ScrollPane> keep = pane;
  pane->removeFromParent();
  EXPECT_FALSE(pane->isDragging());
  // The release of a drag that has already ended must do no harm.
  up(Vec2(140, 100));
}

}  // namespace
}  // namespace engine
