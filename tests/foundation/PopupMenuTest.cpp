// The drop-down list popup and the tap-aware scroll view.
#include "Classes/foundation/PopupMenu.h"

#include <gtest/gtest.h>

#include "Classes/foundation/MyScrollView.h"
#include "Classes/foundation/PopupMenuItem.h"
#include "PopupTestSupport.h"
#include "engine/device/Device.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {

using foundation_test::PopupTest;

// Checks a drop-down list and a scroll view by feeding them touches or calling their table
// callbacks, then looking at node state and reported results. The list is opened from an anchor
// node on the screen; choosing a row reports its index, while touching outside only closes it. The
// scroll view turns a short touch into a tap and names the child under the finger. In both,
// results are read after at least one step has passed.
class PopupMenuTest : public PopupTest {
 protected:
  // Items are set before the menu is shown, since its size depends on them. Each call adds a fresh
  // anchor to the screen and replaces the stored pointer, so the field refers to the latest menu's
  // anchor.
  PopupMenu* shownWith(int rows) {
    std::vector<std::string> texts;
    for (int i = 0; i < rows; ++i) texts.push_back("row " + std::to_string(i));
    PopupMenu* menu = PopupMenu::createPopup();
    menu->setItems(texts);
    anchor = engine::Node::create();
    screen->addChild(anchor);
    menu->show(anchor, [this](int row) { chosen.push_back(row); });
    step();
    return menu;
  }
  engine::Node* anchor = nullptr;
  std::vector<int> chosen;
};

TEST_F(PopupMenuTest, AtMostTenRowsShowAndTheLastHasNoSeparator) {
  for (int rows : {2, 249}) {
    PopupMenu* menu = shownWith(rows);
    const engine::Size row = menu->measureItem->getBoundingBox().size;
    const float separator = menu->measureItem->separater->getBoundingBox().size.height;
    // The last row draws no separator, so one separator height is taken off. Two rows give 2 row
    // heights less a separator; 249 rows stop at 10 row heights less a separator, while the table
    // still counts 249 cells.
    EXPECT_FLOAT_EQ(menu->tableView->getViewSize().height, std::min(rows, 10) * row.height - separator)
        << rows;
    ASSERT_EQ(menu->tableView->getCellCount(), rows);
    // Tag 99 is how the row item is found inside its table cell.
    auto* last = dynamic_cast<PopupMenuItem*>(menu->tableView->cellAtIndex(rows - 1)->getChildByTag(99));
    auto* first = dynamic_cast<PopupMenuItem*>(menu->tableView->cellAtIndex(0)->getChildByTag(99));
    EXPECT_FALSE(last->separater->isVisible());
    EXPECT_TRUE(first->separater->isVisible());
    EXPECT_FALSE(first->checkBox->isVisible());
    menu->close();
  }
}

TEST_F(PopupMenuTest, ARowChoiceReportsItsIndexThenCloses) {
  PopupMenu* menu = shownWith(3);
  // Closing takes the menu off its parent, so this Ref keeps it valid for the checks that follow.
  engine::Ref<PopupMenu> keep(menu);
  // The screen under the menu is paused while it is open and must run again once it has closed.
  EXPECT_TRUE(screen->isPaused());
  menu->tableCellTouched(menu->tableView, menu->tableView->cellAtIndex(2));
  step();
  step();
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(menu->getParent(), nullptr);
  EXPECT_FALSE(screen->isPaused());
}

TEST_F(PopupMenuTest, ATouchOutsideClosesWithoutACallback) {
  PopupMenu* menu = shownWith(3);
  engine::Ref<PopupMenu> keep(menu);
  // Only the start of a touch is sent, so the menu closes on touch down without waiting for the
  // release.
  engine::InputRouter::instance().touchesBegan({{1, engine::Vec2(5, 5)}});
  step();
  EXPECT_EQ(menu->getParent(), nullptr);
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(anchor->isPaused());
}

TEST_F(PopupMenuTest, TheTableAsksThePopupByItsOwnNames) {
  PopupMenu* menu = shownWith(3);
  EXPECT_EQ(menu->numberOfCellsInTableView(menu->tableView), 3);
  EXPECT_EQ(menu->cellSizeForTable(menu->tableView), menu->measureItem->getBoundingBox().size);
  engine::ListCell* cell = menu->tableCellAtIndex(menu->tableView, 1);
  auto* row = dynamic_cast<PopupMenuItem*>(cell->getChildByTag(99));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->textLabel->getText(), "row 1");
  // Read before highlighting, so the last check proves that the row's own colour is restored and
  // not some fixed one.
  const engine::Color3B normal = row->back->getColor();
  menu->tableCellHighlight(menu->tableView, cell);
  EXPECT_EQ(row->back->getColor(), engine::Color3B(0xCC, 0xCC, 0xCC));
  menu->tableCellUnhighlight(menu->tableView, cell);
  EXPECT_EQ(row->back->getColor(), normal);
  menu->close();
}

// Lays out six images 90 wide at steps of 100, leaving gaps of 10, in a view 300 wide that starts
// at x 10. With no scrolling, image 0 covers world x 10 to 100 and image 1 covers 110 to 200.
class MyScrollViewTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    engine::Device::setDpi(160);
    content = engine::Node::create();
    content->setContentSize(engine::Size(600, 100));
    for (int i = 0; i < 6; ++i) {
      engine::Node* image = engine::Node::create();
      image->setContentSize(engine::Size(90, 90));
      image->setPosition(i * 100.0f, 5);
      image->setTag(i);
      content->addChild(image);
    }
    view = MyScrollView::create(engine::Size(300, 100), content);
    view->setPosition(10, 200);
    screen->addChild(view);
    step();
  }
  // Returns the tag of the tapped image, or -1 when no tap was reported; that is unambiguous
  // because the tags run from 0 to 5. It installs its own callback, replacing any set earlier.
  int drag(engine::Vec2 from, engine::Vec2 to) {
    int tapped = -1;
    view->setTapCallback([&tapped](engine::Vec2, engine::Node* child) { tapped = child->getTag(); });
    engine::InputRouter::instance().touchesBegan({{1, from}});
    engine::InputRouter::instance().touchesMoved({{1, to}});
    engine::InputRouter::instance().touchesEnded({{1, to}});
    step();
    return tapped;
  }
  engine::Node* content = nullptr;
  MyScrollView* view = nullptr;
};

TEST_F(MyScrollViewTest, ATapIsATouchThatMovesLessThanAboutAFortiethOfAnInch) {
  // 160 dpi, one pixel per point: 0.04 inch is 6.4 points, 0.05 inch is 8 points.
  EXPECT_EQ(drag({55, 250}, {55, 256.4f}), 0);
  // Moving 8 points is already a drag while 6.4 still counts as a tap, so the limit lies above 6.4
  // and no higher than 8.
  EXPECT_EQ(drag({155, 250}, {155, 258}), -1);
  // World x 105 is 95 in the content, inside the gap between 90 and 100.
  EXPECT_EQ(drag({105, 250}, {105, 250}), -1) << "between two images";
  content->getChildByTag(2)->setVisible(false);
  // World x 235 is 225 in the content, within image 2 (200 to 290), so only its being hidden
  // prevents the report.
  EXPECT_EQ(drag({235, 250}, {235, 250}), -1) << "a hidden image";
}

TEST_F(MyScrollViewTest, AfterScrollingTheChildUnderTheFingerIsReported) {
  view->setContentOffset(engine::Vec2(-200, 0));
  // The finger is at 45 in the view; with the content moved left by 200 that is 245 in the
  // content, which falls on image 2.
  EXPECT_EQ(drag({55, 250}, {55, 250}), 2);
}

TEST_F(MyScrollViewTest, WithoutACallbackTapsAreIgnored) {
  int calls = 0;
  // Sends the touches directly instead of using the drag helper, because that helper would set a
  // callback again.
  auto tap = [] {
    engine::InputRouter::instance().touchesBegan({{1, {55, 250}}});
    engine::InputRouter::instance().touchesEnded({{1, {55, 250}}});
    step();
  };
  view->setTapCallback([&calls](engine::Vec2, engine::Node*) { ++calls; });
  tap();
  ASSERT_EQ(calls, 1) << "the same tap is reported while a callback is set";
  view->setTapCallback(nullptr);
  EXPECT_FALSE(view->tapCallback);
  tap();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(view->touchStart, engine::Vec2(55, 250)) << "the touch itself was still followed";
}

}  // namespace
