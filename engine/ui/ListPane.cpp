// The list pane: rows from the data source laid out in the container, and taps on them.
#include "engine/ui/ListPane.h"

#include <algorithm>

namespace engine {

ListCell* ListCell::create() {
  return createAutoreleased<ListCell>();
}

bool ListCell::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0, 0));
  return true;
}

Size ListDataSource::cellSizeForIndex(ListPane* pane, int) {
  return cellSize(pane);
}

ListPane::ListPane() = default;
ListPane::~ListPane() = default;

ListPane* ListPane::create(ListDataSource* dataSource, const Size& viewSize) {
  return createAutoreleased<ListPane>(dataSource, viewSize);
}

bool ListPane::init() {
  return init(nullptr, Size());
}

bool ListPane::init(ListDataSource* dataSource, const Size& viewSize) {
  if (!ScrollPane::init(viewSize, nullptr)) return false;
  setDirection(ScrollDirection::Vertical);
  mDataSource = dataSource;
  reloadData();
  return true;
}

void ListPane::setDelegate(ListDelegate* delegate) {
  mListDelegate = delegate;
  ScrollPane::setDelegate(delegate);
}

void ListPane::setFillOrder(ListFillOrder order) {
  if (order == mFillOrder) return;
  mFillOrder = order;
  layoutCells();
}

void ListPane::reloadData() {
  mTouched = nullptr;
  for (Ref<ListCell>& cell : mCells) {
    if (cell && cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
  }
  mCells.clear();
  mRows.clear();
  int count = mDataSource ? std::max(0, mDataSource->numberOfCells(this)) : 0;
  for (int idx = 0; idx < count; ++idx) {
    mRows.emplace_back(Vec2(), mDataSource->cellSizeForIndex(this, idx));
    Ref<ListCell> cell = mDataSource->cellAtIndex(this, idx);
    if (cell) {
      cell->setIdx(idx);
      if (cell->getParent()) cell->removeFromParentAndCleanup(false);
      getContainer()->addChild(cell);
    }
    mCells.push_back(cell);
  }
  layoutCells();
}

void ListPane::layoutCells() {
  float total = 0;
  for (const Rect& row : mRows) total += row.size.height;
  float above = 0;  // height of the rows before this one
  for (size_t idx = 0; idx < mCells.size(); ++idx) {
    float height = mRows[idx].size.height;
    float y = 0;
    switch (mFillOrder) {
      case ListFillOrder::TopDown:
        y = total - above - height;
        break;
      case ListFillOrder::BottomUp:
        y = above;
        break;
    }
    above += height;
    mRows[idx].origin = Vec2(0, y);
    if (mCells[idx]) mCells[idx]->setPosition(0, y);
  }
  ScrollPane::setContentSize(Size(getViewSize().width, total));
  // The first row shows at the top of the view, or at the bottom when rows fill upwards.
  Vec2 min = minContainerOffset();
  Vec2 max = maxContainerOffset();
  switch (mFillOrder) {
    case ListFillOrder::TopDown:
      setContentOffset(Vec2(0, min.y));
      break;
    case ListFillOrder::BottomUp:
      setContentOffset(Vec2(0, max.y));
      break;
  }
}

ListCell* ListPane::cellAtIndex(int idx) const {
  if (idx < 0 || idx >= int(mCells.size())) return nullptr;
  return mCells[size_t(idx)];
}

ListCell* ListPane::cellAtWorldPoint(Vec2 worldPoint) const {
  Vec2 inContainer = getContainer()->convertToNodeSpace(worldPoint);
  for (size_t idx = 0; idx < mCells.size(); ++idx) {
    ListCell* cell = mCells[idx];
    if (cell && cell->isVisible() && mRows[idx].containsPoint(inContainer)) return cell;
  }
  return nullptr;
}

// --- Touches ------------------------------------------------------------------------------

bool ListPane::onTouchBegan(Touch* touch) {
  if (!ScrollPane::onTouchBegan(touch)) return false;
  mTouched = cellAtWorldPoint(touch->getLocation());
  if (mTouched && mListDelegate) {
    Ref<ListPane> self(this);
    mListDelegate->cellHighlight(this, mTouched);
  }
  return true;
}

void ListPane::onTouchMoved(Touch* touch) {
  ScrollPane::onTouchMoved(touch);
  if (mTouched && isTouchMoved()) releaseTouchedCell();
}

void ListPane::onTouchEnded(Touch* touch) {
  ScrollPane::onTouchEnded(touch);
  if (!mTouched) return;
  Ref<ListPane> self(this);  // the delegate may take the pane out of its tree
  Ref<ListCell> cell = mTouched;
  releaseTouchedCell();
  if (mListDelegate) mListDelegate->cellTouched(this, cell);
}

void ListPane::onTouchCancelled(Touch* touch) {
  ScrollPane::onTouchCancelled(touch);
  releaseTouchedCell();
}

void ListPane::releaseTouchedCell() {
  Ref<ListCell> cell = mTouched;
  mTouched = nullptr;
  if (!cell || !mListDelegate) return;
  Ref<ListPane> self(this);
  mListDelegate->cellUnhighlight(this, cell);
}

}  // namespace engine
