// Menus: hit tests through the parent chain, what claims nothing, the selected look, handlers.
#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/ImageMenuEntry.h"
#include "engine/scene/Listener.h"

namespace engine {
namespace {

using testing::SceneTest;
using testing::Stage;

// A menu inside a moved and scaled holder; entries 40 x 20 centred at (50, 50) and (150, 50) of
// the menu, so at world (200, 200) and (400, 200).
class MenuTest : public SceneTest {
 protected:
  // The holder maps a menu point p to 100 + 2p, so x 50 becomes 200 and x 150 becomes 400, with y
  // 50 at 200. Entry sizes double too: `left` covers x 160 to 240 and `right` x 360 to 440, both
  // with y 180 to 220. The touch points in the tests are chosen against these ranges.
  void SetUp() override {
    SceneTest::SetUp();
    stage = std::make_unique<Stage>();
    holder = Node::create();
    holder->setPosition(100, 100);
    holder->setScale(2);
    left = MenuEntry::create([this](MenuEntry* sender) { record("left", sender); });
    right = MenuEntry::create([this](MenuEntry* sender) { record("right", sender); });
    left->setContentSize(Size(40, 20));
    right->setContentSize(Size(40, 20));
    left->setPosition(50, 50);
    right->setPosition(150, 50);
    menu = Menu::createWithEntries({left, right});
    holder->addChild(menu);
    stage->scene->addChild(holder);
  }
  // Undoes `SetUp` in reverse: the stage goes first, while what the base fixture set up still
  // exists.
  void TearDown() override {
    stage.reset();
    SceneTest::TearDown();
  }

  // Notes the entry's look at the moment its handler runs, which can't be recovered after the
  // release has been handled.
  void record(const char* name, MenuEntry* sender) {
    calls.push_back(name);
    selectedDuringHandler = sender->isSelected();
  }
  // Calls the menu's listener directly, so the result is the menu's own decision to claim the
  // touch. The new touch replaces the one in `touch`, which `moveTo` and `ended` then use; call
  // this before either of them.
  bool began(Vec2 p) {
    touch = Touch::create(1, p);
    return menu->getTouchListener()->onTouchBegan(touch);
  }
  void moveTo(Vec2 p) {
    touch->moveTo(p);
    menu->getTouchListener()->onTouchMoved(touch);
  }
  void ended() { menu->getTouchListener()->onTouchEnded(touch); }
  // A press that was not claimed gets no end event.
  void tap(Vec2 p) {
    if (began(p)) ended();
  }

  std::unique_ptr<Stage> stage;
  // The pointers below own nothing. The nodes live as long as the tree or the release pool holds
  // them, so a test that removes the holder must not use them afterwards unless it keeps a
  // reference.
  Node* holder = nullptr;
  Menu* menu = nullptr;
  MenuEntry* left = nullptr;
  MenuEntry* right = nullptr;
  Touch* touch = nullptr;
  std::vector<std::string> calls;
  // Starts as true so that a false value proves both that a handler ran and that the entry was
  // already unselected.
  bool selectedDuringHandler = true;
};

// The listener is reachable both through the node's general list and through the menu's accessor,
// and both must give the same object.
TEST_F(MenuTest, OwnsOneSwallowingSingleTouchListener) {
  ASSERT_EQ(menu->getListeners().size(), 1u);
  EXPECT_EQ(menu->getListeners()[0].get(), menu->getTouchListener());
  EXPECT_TRUE(menu->getTouchListener()->isSwallowTouches());
  EXPECT_EQ(menu->getTouchListener()->getOwner(), menu);
}

// One touch in world coordinates and the entry it should hit; `name` becomes the suffix of the
// test's name.
struct HitCase {
  const char* name;
  Vec2 world;
  const char* expected;  // "" for no entry
};

class MenuHitTest : public MenuTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(MenuHitTest, TouchesAreConvertedIntoTheEntriesParentSpace) {
  MenuEntry* hit = menu->entryAt(GetParam().world);
  // Turns the hit entry into its label by comparing pointers, so a failure prints a readable name
  // instead of an address.
  std::string name = hit == left ? "left" : hit == right ? "right" : "";
  EXPECT_EQ(name, GetParam().expected);
}

// `left_edge` is the exact lower-left corner of `left`, (200 - 40, 200 - 20), so the border counts
// as a hit. `above` lies one unit past the top at 220. `unscaled_position_misses` adds the
// holder's position but not its scale, giving 150, which is short of the left border at 160.
INSTANTIATE_TEST_SUITE_P(Cases, MenuHitTest,
                         ::testing::Values(HitCase{"left_centre", {200, 200}, "left"},
                                           HitCase{"left_edge", {160, 180}, "left"},
                                           HitCase{"right_centre", {400, 200}, "right"},
                                           HitCase{"between", {300, 200}, ""},
                                           HitCase{"unscaled_position_misses", {50 + 100, 50 + 100}, ""},
                                           HitCase{"above", {200, 221}, ""}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuTest, PressSelectsAndReleaseInsideUnselectsBeforeTheHandler) {
  ASSERT_TRUE(began(Vec2(200, 200)));
  EXPECT_TRUE(left->isSelected());
  EXPECT_EQ(menu->getPressedEntry(), left);
  ended();
  EXPECT_EQ(calls, std::vector<std::string>{"left"});
  EXPECT_FALSE(selectedDuringHandler);
  EXPECT_FALSE(left->isSelected());
}

TEST_F(MenuTest, AHandlerThatSelectsItsEntryKeepsThatLook) {
  // The menu unselects the entry before calling the handler, so a look set by the handler is the
  // last change and stays.
  left->setHandler([](MenuEntry* sender) { sender->selected(); });
  tap(Vec2(200, 200));
  EXPECT_TRUE(left->isSelected());
}

TEST_F(MenuTest, MovingOffUnselectsAndAReleaseOutsideRunsNothing) {
  ASSERT_TRUE(began(Vec2(200, 200)));
  // A held press follows the finger. x 300 lies in the gap between 240 and 360, so nothing is
  // selected; going on to 400 selects `right` although the press began on `left`. The release
  // happens above both entries, so neither handler runs.
  moveTo(Vec2(300, 200));
  EXPECT_FALSE(left->isSelected());
  moveTo(Vec2(400, 200));
  EXPECT_TRUE(right->isSelected());
  moveTo(Vec2(300, 300));
  ended();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(right->isSelected());
}

TEST_F(MenuTest, CancelUnselectsWithoutRunningTheHandler) {
  ASSERT_TRUE(began(Vec2(400, 200)));
  // Unlike a release, a cancel over the entry must not call its handler, and it must also clear
  // the pressed entry.
  menu->getTouchListener()->onTouchCancelled(touch);
  EXPECT_FALSE(right->isSelected());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(menu->getPressedEntry(), nullptr);
}

TEST_F(MenuTest, HiddenDisabledOrUnderAHiddenAncestorClaimsNothing) {
  // Each case pairs a change with its reversal, because all of them run against the same menu one
  // after another.
  struct Case {
    const char* name;
    std::function<void()> apply, undo;
  };
  std::vector<Case> cases = {
      {"menu_hidden", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
      {"ancestor_hidden", [&] { holder->setVisible(false); }, [&] { holder->setVisible(true); }},
      {"menu_disabled", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }},
      {"entry_disabled", [&] { left->setEnabled(false); }, [&] { left->setEnabled(true); }},
      {"entry_hidden", [&] { left->setVisible(false); }, [&] { left->setVisible(true); }},
  };
  for (const Case& c : cases) {
    c.apply();
    EXPECT_FALSE(began(Vec2(200, 200))) << c.name;
    EXPECT_FALSE(left->isSelected()) << c.name;
    c.undo();
    // Pressing again after the undo shows that the refusal came from this case's change and not
    // from a state left by an earlier one.
    EXPECT_TRUE(began(Vec2(200, 200))) << c.name << " (restored)";
    ended();
  }
  // Each case ends with one completed tap, so five cases give five calls. A larger number would
  // mean that a refused press had still reached a handler.
  EXPECT_EQ(calls.size(), cases.size());
}

TEST_F(MenuTest, TheFrontMostEntryWinsWhereEntriesOverlap) {
  MenuEntry* front = MenuEntry::create([this](MenuEntry* s) { record("front", s); });
  front->setContentSize(Size(40, 20));
  // x 60 in the menu is world x 220, so this entry covers 180 to 260 and overlaps `left` on 180 to
  // 240. The tap at 210 is inside both, and the higher z must decide.
  front->setPosition(60, 50);
  menu->addChild(front, 1);
  tap(Vec2(210, 200));
  EXPECT_EQ(calls, std::vector<std::string>{"front"});
}

TEST_F(MenuTest, ASecondFingerIsNotClaimedWhileOneIsDown) {
  ASSERT_TRUE(began(Vec2(200, 200)));
  // The second finger lands on `right`, which is free, so the refusal is due to the first press.
  // It is kept out of the `touch` field, so `ended` still releases the first finger.
  Touch* second = Touch::create(2, Vec2(400, 200));
  EXPECT_FALSE(menu->getTouchListener()->onTouchBegan(second));
  ended();
  EXPECT_EQ(calls, std::vector<std::string>{"left"});
}

TEST_F(MenuTest, AHandlerMayRemoveTheMenuWithCleanup) {
  // The handler takes its own entry and menu out of the tree while the menu is still handling the
  // release. After the tap just the stage is read, since the holder and everything below it may be
  // gone.
  left->setHandler([this](MenuEntry*) { holder->removeFromParent(); });
  ReleasePool::instance().drain();  // the tree is the only owner now
  tap(Vec2(200, 200));
  EXPECT_EQ(stage->scene->getChildrenCount(), 0u);
}

TEST_F(MenuTest, LeavingTheSceneDropsAPressInProgress) {
  ASSERT_TRUE(began(Vec2(200, 200)));
  // Keeps the holder, and with it the menu and its listener, valid for the late release below. The
  // finger is still over `left`, so the empty `calls` shows that the press itself was forgotten.
  holder->retain();
  holder->removeFromParentAndCleanup(false);
  EXPECT_FALSE(left->isSelected());
  ended();
  EXPECT_TRUE(calls.empty());
  holder->release();
}

class ImageMenuEntryTest : public SceneTest {
 protected:
  // A plain node with a size is enough as an image here, since the entry is checked through size,
  // visibility and parent links.
  static Node* image(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
  }
};

TEST_F(ImageMenuEntryTest, ShowsTheImageOfItsState) {
  Node* normal = image(30, 30);
  Node* selected = image(30, 30);
  Node* disabled = image(30, 30);
  ImageMenuEntry* entry = ImageMenuEntry::create(normal, selected, disabled);
  EXPECT_EQ(entry->getContentSize(), Size(30, 30));
  EXPECT_EQ(entry->getShownImage(), normal);
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(selected->isVisible());
  entry->selected();
  EXPECT_EQ(entry->getShownImage(), selected);
  EXPECT_FALSE(normal->isVisible());
  entry->unselected();
  // The entry is unselected first, so the disabled image is checked without a selected state
  // competing with it.
  entry->setEnabled(false);
  EXPECT_EQ(entry->getShownImage(), disabled);
  EXPECT_TRUE(disabled->isVisible());
  EXPECT_FALSE(normal->isVisible());
}

TEST_F(ImageMenuEntryTest, MissingSelectedOrDisabledImagesFallBackToTheNormalOne) {
  Node* normal = image(10, 10);
  ImageMenuEntry* entry = ImageMenuEntry::create(normal);
  // With just a normal image, neither state may hide it, or the entry would show nothing.
  entry->selected();
  EXPECT_EQ(entry->getShownImage(), normal);
  entry->setEnabled(false);
  EXPECT_EQ(entry->getShownImage(), normal);
  EXPECT_TRUE(normal->isVisible());
}

TEST_F(ImageMenuEntryTest, ReplacingAnImageRemovesTheOldOneAndResizesForTheNormalImage) {
  Node* oldNormal = image(10, 10);
  ImageMenuEntry* entry = ImageMenuEntry::create(oldNormal, image(10, 10));
  entry->selected();
  Node* newNormal = image(64, 32);
  Node* newSelected = image(64, 32);
  // The entry is still selected while its images change. The new normal image must therefore come
  // in hidden and the new selected one shown, without another call to `selected`.
  entry->setNormalImage(newNormal);
  entry->setSelectedImage(newSelected);
  EXPECT_EQ(oldNormal->getParent(), nullptr);
  // Two children mean that the old images were taken out and not left below the new ones.
  EXPECT_EQ(entry->getChildrenCount(), 2u);
  EXPECT_EQ(entry->getContentSize(), Size(64, 32));
  EXPECT_EQ(entry->getShownImage(), newSelected);
  EXPECT_FALSE(newNormal->isVisible());
  EXPECT_EQ(newNormal->getAnchorPoint(), Vec2(0, 0));

  // Null removes the selected image. The entry is still selected, so it falls back to the normal
  // image as its one remaining child.
  entry->setSelectedImage(nullptr);
  EXPECT_EQ(entry->getShownImage(), newNormal);
  EXPECT_EQ(entry->getChildrenCount(), 1u);
}

TEST_F(ImageMenuEntryTest, AnImageRemovedFromOutsideLeavesNothingDangling) {
  Node* normal = image(10, 10);
  ImageMenuEntry* entry = ImageMenuEntry::create(normal, image(10, 10));
  entry->retain();
  // From here the entry alone owns its images, and the retain above keeps the entry itself alive.
  // Removing `normal` then frees it, so the next `setNormalImage` must not reach for the old
  // image.
  ReleasePool::instance().drain();
  normal->removeFromParent();
  entry->setNormalImage(image(20, 20));
  EXPECT_EQ(entry->getContentSize(), Size(20, 20));
  entry->release();
}

}  // namespace
}  // namespace engine
