// The list pane under real input: rows laid top-down, taps reported with the right row, drags
// and cancels only unhighlighting, and claimed touches swallowed.
#include "engine/ui/ListPane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/scene/TextLabel.h"

namespace engine {
namespace {

using uitest::UiTest;

// Set on the label when a row is made and used again to find that label among the row's children.
constexpr int kLabelTag = 5;

// Rows of 100 × 20 labelled "row <i>", and a journal of what the delegate heard.
class Rows : public ListDataSource, public ListDelegate {
 public:
  // Returns the current field, so a test changes the number of rows by setting count and then
  // calling reloadData().
  int numberOfCells(ListPane*) override { return count; }
  Size cellSize(ListPane*) override { return Size(100, 20); }
  // Each call builds a new cell and counts it in made, which lets the tests tell a fresh row from
  // one that was kept.
  ListCell* cellAtIndex(ListPane*, int idx) override {
    ++made;
    ListCell* cell = ListCell::create();
    TextLabel* label = TextLabel::create("row " + std::to_string(idx), "Helvetica", 12);
    cell->addChild(label, 0, kLabelTag);
    return cell;
  }
  // The journal entry is written before the hook runs, because the hook may take the whole list
  // out of the scene.
  void cellTouched(ListPane*, ListCell* cell) override {
    note("touched", cell);
    if (onTouched) onTouched(cell);
  }
  void cellHighlight(ListPane*, ListCell* cell) override { note("highlight", cell); }
  void cellUnhighlight(ListPane*, ListCell* cell) override { note("unhighlight", cell); }

  void note(const std::string& what, ListCell* cell) {
    journal.push_back(what + " " + std::to_string(cell->getIdx()));
  }

  int count = 10;
  int made = 0;
  std::vector<std::string> journal;
  // Empty unless a test sets it, hence the check before the call.
  std::function<void(ListCell*)> onTouched;
};

using Journal = std::vector<std::string>;

// Ten rows in a 100 × 60 view at (10, 100): the view covers world y 100…160 and shows rows 0–2,
// row 0 on top (world y 140…160).
class ListPaneTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Creating the pane already fills it from the data source; no reloadData() is needed for the
    // first rows.
    list = ListPane::create(&rows, Size(100, 60));
    list->setDelegate(&rows);
    list->setPosition(10, 100);
    scene->addChild(list);
  }
  void TearDown() override {
    // A bare pointer that owns nothing. It is cleared before the base class takes the scene down,
    // so it does not outlive the list.
    list = nullptr;
    UiTest::TearDown();
  }
  // The world y of the middle of a row, with the list as it is scrolled now.
  float rowMiddle(int idx) const {
    ListCell* cell = list->cellAtIndex(idx);
    // (50, 10) is the centre of a 100 × 20 cell in its own coordinates; the conversion adds the
    // cell's position, the scroll offset and the list's position.
    return cell->convertToWorldSpace(Vec2(50, 10)).y;
  }

  Rows rows;
  ListPane* list = nullptr;
};

TEST_F(ListPaneTest, RowsAreFilledTopDownWithTheirIndexAndContent) {
  ASSERT_EQ(list->getCellCount(), 10);
  EXPECT_EQ(rows.made, 10);
  // Ten rows of 20 make 200. With a view of 60, the offset that puts the top of the content at the
  // top of the view is 60 − 200 = −140.
  EXPECT_EQ(list->getContentSize(), Size(100, 200));
  EXPECT_EQ(list->getContentOffset(), Vec2(0, -140));  // row 0 at the top of the view
  for (int idx = 0; idx < 10; ++idx) {
    SCOPED_TRACE(idx);
    ListCell* cell = list->cellAtIndex(idx);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getIdx(), idx);
    // Positions count from the bottom of the content while indexes count from the top: row 0 lies
    // at 180 and row 9 at 0.
    EXPECT_EQ(cell->getPosition(), Vec2(0, 200 - 20 * float(idx + 1)));
    auto* label = dynamic_cast<TextLabel*>(cell->getChildByTag(kLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "row " + std::to_string(idx));
  }
  // List 100, offset −140, cell 180 and half a row 10 add up to 150; for row 2 the cell lies at
  // 140, which gives 110.
  EXPECT_FLOAT_EQ(rowMiddle(0), 150);
  EXPECT_FLOAT_EQ(rowMiddle(2), 110);
  // One past the end and a negative index both give null, so callers can probe without checking
  // the range first.
  EXPECT_EQ(list->cellAtIndex(10), nullptr);
  EXPECT_EQ(list->cellAtIndex(-1), nullptr);
}

TEST_F(ListPaneTest, TapReportsTheRowUnderTheFinger) {
  struct Case {
    float y;
    int row;
  };
  // Subtracting the list's 100 and the offset −140 turns a world y into a content y: 141 becomes
  // 181, just inside row 0 (180 to 200), and 101 becomes 141, just inside row 2 (140 to 160).
  for (Case c : {Case{155, 0}, Case{141, 0}, Case{130, 1}, Case{101, 2}}) {
    SCOPED_TRACE(c.y);
    rows.journal.clear();
    tap(Vec2(50, c.y));
    std::string idx = std::to_string(c.row);
    // The order matters: the highlight is taken off before the touch is reported, so a delegate
    // that reacts to the touch sees the row back in its normal state.
    EXPECT_EQ(rows.journal, (Journal{"highlight " + idx, "unhighlight " + idx, "touched " + idx}));
  }
}

TEST_F(ListPaneTest, HighlightOnPressUnhighlightOnRelease) {
  down(Vec2(50, 130));
  EXPECT_EQ(rows.journal, Journal{"highlight 1"});
  EXPECT_EQ(list->getTouchedCell(), list->cellAtIndex(1));
  move(Vec2(52, 131));  // a wobble below the threshold keeps the row pressed
  EXPECT_EQ(rows.journal, Journal{"highlight 1"});
  up(Vec2(52, 131));
  EXPECT_EQ(rows.journal, (Journal{"highlight 1", "unhighlight 1", "touched 1"}));
  EXPECT_EQ(list->getTouchedCell(), nullptr);
}

TEST_F(ListPaneTest, DragScrollsAndTouchesNothing) {
  // The finger goes down on row 2 and moves up by 40, so the offset goes from −140 to −100. Once
  // it counts as a drag the row loses its highlight, and the release reports no touch.
  drag(Vec2(50, 105), Vec2(50, 145));
  EXPECT_EQ(rows.journal, (Journal{"highlight 2", "unhighlight 2"}));
  EXPECT_EQ(list->getContentOffset(), Vec2(0, -100));
}

TEST_F(ListPaneTest, AfterScrollingATapReportsTheRowDrawnUnderTheFinger) {
  // Row 4 lies at 100 in the content, so its middle is at 100 − 60 + 100 + 10 = 150, the spot
  // where row 0 was before scrolling.
  list->setContentOffset(Vec2(0, -60));  // rows 4–6 on show, row 4 on top
  EXPECT_FLOAT_EQ(rowMiddle(4), 150);
  tap(Vec2(50, 150));
  EXPECT_EQ(rows.journal.back(), "touched 4");
}

TEST_F(ListPaneTest, ScrollingStopsAtTheLastRow) {
  // The finger travels 295 points, far more than the 140 there are to scroll, so the offset must
  // stop at 0. The drag back overshoots in the same way and must stop at −140.
  drag(Vec2(50, 105), Vec2(50, 400), 8);
  EXPECT_EQ(list->getContentOffset(), Vec2(0, 0));  // row 9 at the bottom of the view
  EXPECT_FLOAT_EQ(rowMiddle(9), 110);
  drag(Vec2(50, 155), Vec2(50, -300), 8);
  EXPECT_EQ(list->getContentOffset(), Vec2(0, -140));
}

TEST_F(ListPaneTest, CancelOnlyUnhighlights) {
  // A cancelled touch ends like a release for the highlight, but must not reach cellTouched.
  down(Vec2(50, 150));
  cancel(Vec2(50, 150));
  EXPECT_EQ(rows.journal, (Journal{"highlight 0", "unhighlight 0"}));
}

TEST_F(ListPaneTest, ClaimedTouchesAreSwallowed) {
  listenBehind();
  tap(Vec2(50, 150));
  drag(Vec2(50, 105), Vec2(50, 145));
  EXPECT_EQ(behind.began, 0);
  EXPECT_EQ(behind.ended, 0);
  // The list covers x from 10 to 110, so this tap misses it. It also proves that the listener
  // behind works, without which the zero counts above would mean nothing.
  tap(Vec2(200, 150));  // outside the list
  EXPECT_EQ(behind.began, 1);
  EXPECT_EQ(behind.ended, 1);
}

TEST_F(ListPaneTest, HiddenListTakesNoTouch) {
  listenBehind();
  // A hidden list must not claim the touch either: the listener behind gets it, although the tap
  // lies within the list's area.
  list->setVisible(false);
  tap(Vec2(50, 150));
  EXPECT_TRUE(rows.journal.empty());
  EXPECT_EQ(behind.began, 1);
}

TEST_F(ListPaneTest, ShortListSitsAtTheTopAndDoesNotScroll) {
  rows.count = 2;
  list->reloadData();
  EXPECT_EQ(list->getCellCount(), 2);
  // Content of 40 in a view of 60 leaves 60 − 40 = 20 free. The offset turns positive, so that the
  // gap lies below the rows and not above them.
  EXPECT_EQ(list->getContentOffset(), Vec2(0, 20));
  EXPECT_FLOAT_EQ(rowMiddle(0), 150);
  EXPECT_FLOAT_EQ(rowMiddle(1), 130);
  drag(Vec2(50, 150), Vec2(50, 100));
  EXPECT_EQ(list->getContentOffset(), Vec2(0, 20));
  // The drag began on row 0 and may have left entries, so the journal is cleared before the tap
  // that must add none.
  rows.journal.clear();
  // The rows end at world y 120, which leaves 100 to 120 as empty view.
  tap(Vec2(50, 105));  // below the last row: inside the view, no row
  EXPECT_TRUE(rows.journal.empty());
}

TEST_F(ListPaneTest, ReloadMakesFreshRowsAndDropsTheOldOnes) {
  // The Ref keeps the old cell alive through the reload. Its parent can then still be read, and
  // its address cannot be reused by a new cell, which would spoil the comparison below.
  Ref<ListCell> old = list->cellAtIndex(0);
  rows.count = 3;
  list->reloadData();
  // Ten rows from the first fill and three from the reload: nothing is recycled.
  EXPECT_EQ(rows.made, 13);
  EXPECT_EQ(list->getCellCount(), 3);
  EXPECT_EQ(old->getParent(), nullptr);
  EXPECT_NE(list->cellAtIndex(0), old.get());
  EXPECT_EQ(list->getContainer()->getChildrenCount(), 3u);
}

// Rows of different heights, filled from either end.
class TallRows : public ListDataSource {
 public:
  int numberOfCells(ListPane*) override { return 3; }
  // Overrides the size per index instead of the one size for all: heights of 10, 20 and 30,
  // together 60.
  Size cellSizeForIndex(ListPane*, int idx) override { return Size(80, 10 * float(idx + 1)); }
  ListCell* cellAtIndex(ListPane*, int) override { return ListCell::create(); }
};

TEST_F(ListPaneTest, RowHeightsMayDifferAndRowsMayFillUpwards) {
  TallRows tall;
  // Held by a Ref because this pane is never added to a scene. It is declared after its data
  // source, so it is destroyed first.
  Ref<ListPane> own = ListPane::create(&tall, Size(80, 100));
  EXPECT_EQ(own->getContentSize(), Size(80, 60));
  // Top-down, each row lies below the one before: 60 − 10 = 50, then 50 − 20 = 30, then 30 − 30 =
  // 0.
  EXPECT_EQ(own->cellAtIndex(0)->getPosition(), Vec2(0, 50));
  EXPECT_EQ(own->cellAtIndex(1)->getPosition(), Vec2(0, 30));
  EXPECT_EQ(own->cellAtIndex(2)->getPosition(), Vec2(0, 0));
  // Changing the order lays the rows out again at once, without a reload. Positions now add up
  // from the bottom: 0, 10, and 10 + 20 = 30.
  own->setFillOrder(ListFillOrder::BottomUp);
  EXPECT_EQ(own->cellAtIndex(0)->getPosition(), Vec2(0, 0));
  EXPECT_EQ(own->cellAtIndex(1)->getPosition(), Vec2(0, 10));
  EXPECT_EQ(own->cellAtIndex(2)->getPosition(), Vec2(0, 30));
}

TEST_F(ListPaneTest, DelegateMayRemoveTheListWhenARowIsTouched) {
  // The cell's parent is the container and the container's parent is the list, so this removes the
  // list from the scene while it is still handling the touch. The list has to survive until that
  // handling returns.
  rows.onTouched = [](ListCell* cell) {
    Node* container = cell->getParent();
    container->getParent()->removeFromParent();
  };
  list = nullptr;  // only the scene holds it now
  tap(Vec2(50, 150));
  EXPECT_EQ(rows.journal.back(), "touched 0");
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace engine
