// A table view: a vertical scroll pane of rows made by a data source, reporting taps to a delegate.
#pragma once

#include <vector>

#include "engine/ui/ScrollPane.h"

namespace engine {

class ListPane;

/// One row of a list pane: a plain node (anchor (0, 0)) that knows its index; rows put their
/// content in as children and find it again by tag.
class ListCell : public Node {
 public:
  static ListCell* create();
  bool init() override;

  /// The row's index; -1 until the pane places it.
  int getIdx() const { return mIdx; }
  void setIdx(int idx) { mIdx = idx; }

 private:
  int mIdx = -1;
};

/// Tells a pane how many rows it has, how big they are, and makes them. Not retained.
class ListDataSource {
 public:
  virtual ~ListDataSource() = default;
  /// Number of rows (a negative answer counts as none).
  virtual int numberOfCells(ListPane* pane) = 0;
  /// Size of one row; the default asks cellSize.
  virtual Size cellSizeForIndex(ListPane* pane, int idx);
  /// Size shared by every row, when cellSizeForIndex is not answered.
  virtual Size cellSize(ListPane*) { return Size(); }
  /// A fresh row for the index (autoreleased; the pane adds it to its container). Null leaves a gap.
  virtual ListCell* cellAtIndex(ListPane* pane, int idx) = 0;
};

/// Told about taps on rows. Not retained.
class ListDelegate : public ScrollDelegate {
 public:
  /// A row was tapped: pressed and released without the finger moving beyond the threshold.
  virtual void cellTouched(ListPane* pane, ListCell* cell) = 0;
  /// A finger went down on the row.
  virtual void cellHighlight(ListPane*, ListCell*) {}
  /// The finger left the row: released, moved into a drag, or cancelled.
  virtual void cellUnhighlight(ListPane*, ListCell*) {}
};

/// Where row 0 sits.
enum class ListFillOrder { TopDown, BottomUp };

/// A vertical ScrollPane whose container holds one ListCell per row, laid out one under the
/// other (row 0 at the top by default), each at x 0. Every row is made at reloadData (no reuse).
/// A row's place is the size the data source gives; the cell's own content size is not used.
///
/// A touch is claimed and swallowed as the scroll pane claims it. Pressing a row highlights it;
/// releasing it without having moved beyond ScrollPane::kMoveThreshold unhighlights it and then
/// reports it touched; a drag or a cancel only unhighlights it.
class ListPane : public ScrollPane {
 public:
  /// A pane of the view size over the data source's rows (made at once).
  static ListPane* create(ListDataSource* dataSource, const Size& viewSize);
  ListPane();
  ~ListPane() override;
  bool init() override;
  bool init(ListDataSource* dataSource, const Size& viewSize);

  ListDataSource* getDataSource() const { return mDataSource; }
  /// Takes effect at the next reloadData.
  void setDataSource(ListDataSource* dataSource) { mDataSource = dataSource; }
  ListDelegate* getListDelegate() const { return mListDelegate; }
  /// Also becomes the pane's scroll delegate.
  void setDelegate(ListDelegate* delegate);
  /// A scroll delegate alone: no row reports.
  using ScrollPane::setDelegate;

  ListFillOrder getFillOrder() const { return mFillOrder; }
  /// Lays the rows out again in the new order.
  void setFillOrder(ListFillOrder order);

  /// Drops every row and asks the data source again; the list shows its first row at the top.
  void reloadData();
  /// The row made for the index, or null.
  ListCell* cellAtIndex(int idx) const;
  /// Rows the pane holds.
  int getCellCount() const { return int(mCells.size()); }
  /// The visible row under a world point, or null.
  ListCell* cellAtWorldPoint(Vec2 worldPoint) const;
  /// The row being pressed, or null.
  ListCell* getTouchedCell() const { return mTouched; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;

 private:
  void layoutCells();
  void releaseTouchedCell();

  ListDataSource* mDataSource = nullptr;
  ListDelegate* mListDelegate = nullptr;
  ListFillOrder mFillOrder = ListFillOrder::TopDown;
  std::vector<Ref<ListCell>> mCells;  // by index; null where the data source gave none
  std::vector<Rect> mRows;            // each row's place in the container, by index
  Ref<ListCell> mTouched;
};

}  // namespace engine
