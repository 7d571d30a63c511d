// The drop-down list popup.
#include "PopupMenu.h"

#include <algorithm>

#include "MyHelpers.h"
#include "PopupMenuItem.h"
#include "engine/actions/Actions.h"
#include "engine/log/Log.h"
#include "engine/scene/Listener.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {
// The row inside a list cell.
constexpr int kRowTag = 99;

// Null for a null cell, for the empty cell tableCellAtIndex returns on a bad index, and for a
// child of another type. The highlight methods rely on that null to skip such cells.
PopupMenuItem* rowOf(engine::ListCell* cell) {
  return cell != nullptr ? dynamic_cast<PopupMenuItem*>(cell->getChildByTag(kRowTag)) : nullptr;
}
}  // namespace

PopupMenu* PopupMenu::createPopup() {
  PopupMenu* popup = engine::createAutoreleased<PopupMenu>();
  if (popup == nullptr) return nullptr;
  MyHelpers::addLocalizedCcbi(popup, "PopupMenu.ccbi");
  popup->installTouchListener();  // also without a file: a touch outside must still close it
  return popup;
}

void PopupMenu::onNodeLoaded(engine::Node* root) {
  (void)root;
  installTouchListener();
}

void PopupMenu::installTouchListener() {
  // Both onNodeLoaded and createPopup come here. Without the flag a loaded layout would end up
  // with two listeners, and one touch would be handled twice.
  if (mListening) return;
  mListening = true;
  engine::GroupTouchListener* touches = engine::GroupTouchListener::create();
  touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& began) { onTouchesBegan(began); };
  addListener(touches);
}

bool PopupMenu::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  if (name == "topView")
    return engine::bindTyped(node, topView, "Classes/PopupMenu", "onAssignCCBMemberVariable", 55);
  if (name == "textLabel")
    return engine::bindTyped(node, textLabel, "Classes/PopupMenu", "onAssignCCBMemberVariable", 56);
  return false;
}

void PopupMenu::setItems(const std::vector<std::string>& texts) {
  items = texts;
  // Clears earlier marks and sizes the list to the texts, so setChecked has to come after
  // setItems; before it, the row is out of range and ignored.
  checkMarks.assign(items.size(), false);
}

void PopupMenu::setChecked(int row, bool on) {
  if (row < 0 || row >= static_cast<int>(checkMarks.size())) return;
  // Read only when a cell is built, so a cell already on screen keeps its old mark.
  checkMarks[static_cast<size_t>(row)] = on;
}

void PopupMenu::show(engine::Node* anchor, std::function<void(int)> chosen) {
  if (anchor == nullptr) {
    engine::log(engine::LogPriority::Error, "PopupMenu", "show: no anchor; the list is not shown");
    return;
  }
  // Done while the popup is not yet under the anchor, so it is not in the tree handed to pauseAll.
  // close picks the node to resume by the same parent-or-anchor rule, and the two must stay in
  // step.
  MyHelpers::pauseAll(anchor->getParent() != nullptr ? anchor->getParent() : anchor, nullptr);
  // An invisible row that serves as the model: it gives the cell size, the separator height and
  // the unpressed background colour. It has to exist before the list is created, since
  // cellSizeForTable reads it.
  measureItem = PopupMenuItem::createItem();
  measureItem->setVisible(false);
  addChild(measureItem);
  const engine::Size row = measureItem->getBoundingBox().size;
  const float separator =
      measureItem->separater != nullptr ? measureItem->separater->getBoundingBox().size.height : 0;
  const int visible = std::min(static_cast<int>(items.size()), kMaxVisibleRows);
  // One separator height is taken off because the last row hides its own. With 3 texts, rows 40
  // high and a separator of 2, the list is 3 x 40 - 2 = 118 high; with 14 texts the cap of 10 rows
  // makes it 398.
  tableView = engine::ListPane::create(this, engine::Size(row.width, visible * row.height - separator));
  tableView->setDelegate(this);
  tableView->setAnchorPoint(engine::Vec2(0, 0.5f));
  const engine::Size own = getContentSize();
  // The vertical offset uses the full row height, cut to a whole number: 3 rows of 30.5 count as
  // 91, so a popup 300 high gives (300 - 91) x 0.5 = 104.5.
  tableView->setPosition((own.width - tableView->getViewSize().width) * 0.5f,
                         (own.height - static_cast<float>(static_cast<int>(visible * row.height))) * 0.5f);
  addChild(tableView);
  anchor->addChild(this);
  callback = std::move(chosen);
}

void PopupMenu::close() {
  engine::Node* anchor = getParent();
  // No parent means never shown or already closed, so a second close does not resume the
  // surroundings again.
  if (anchor == nullptr) return;
  // Removal may drop the last reference to the popup, and the anchor is still needed for
  // resumeAll, so both are held until the method ends.
  engine::Ref<PopupMenu> keep(this);
  engine::Ref<engine::Node> keepAnchor(anchor);
  removeFromParent();
  MyHelpers::resumeAll(anchor->getParent() != nullptr ? anchor->getParent() : anchor);
}

int PopupMenu::numberOfCellsInTableView(engine::ListPane* pane) {
  (void)pane;
  return static_cast<int>(items.size());
}

engine::Size PopupMenu::cellSizeForTable(engine::ListPane* pane) {
  (void)pane;
  return measureItem != nullptr ? measureItem->getBoundingBox().size : engine::Size();
}

engine::ListCell* PopupMenu::tableCellAtIndex(engine::ListPane* pane, int idx) {
  (void)pane;
  engine::ListCell* cell = engine::ListCell::create();
  PopupMenuItem* item = PopupMenuItem::createItem();
  // A bad index still yields a cell, only without a row in it.
  if (item == nullptr || idx < 0 || idx >= static_cast<int>(items.size())) return cell;
  item->setTag(kRowTag);
  const auto index = static_cast<size_t>(idx);
  if (item->textLabel != nullptr) {
    item->textLabel->setText(items[index]);
    // A fontSize of 0, the initial value, keeps the size from the layout.
    if (fontSize > 0) item->textLabel->setFontSize(fontSize);
  }
  if (item->checkBox != nullptr) item->checkBox->setVisible(checkMarks[index]);
  // Hidden on the last row: with 3 texts, index 2 gives 3 < 3, which is false.
  if (item->separater != nullptr) item->separater->setVisible(index + 1 < items.size());
  cell->addChild(item);
  return cell;
}

void PopupMenu::tableCellHighlight(engine::ListPane* pane, engine::ListCell* cell) {
  (void)pane;
  PopupMenuItem* item = rowOf(cell);
  if (item != nullptr && item->back != nullptr)
    item->back->setColor(MyHelpers::color2Color3B(kHighlightColour));
}

void PopupMenu::tableCellUnhighlight(engine::ListPane* pane, engine::ListCell* cell) {
  (void)pane;
  PopupMenuItem* item = rowOf(cell);
  if (item == nullptr || item->back == nullptr) return;
  // The measuring row is never highlighted, so its colour is still the one from the layout.
  if (measureItem != nullptr && measureItem->back != nullptr)
    item->back->setColor(measureItem->back->getColor());
}

void PopupMenu::tableCellTouched(engine::ListPane* pane, engine::ListCell* cell) {
  (void)pane;
  const int index = cell != nullptr ? cell->getIdx() : -1;
  // Reporting from a short action lets the list finish its own touch handling before close removes
  // it. Only the index is captured, so the cell need not live that long; a null cell reports -1.
  runAction(engine::act::chain({engine::act::wait(0.01f), engine::act::call([this, index] {
                                  // The callback may itself remove the popup, and close is still
                                  // called on it afterwards.
                                  engine::Ref<PopupMenu> keep(this);
                                  if (callback) callback(index);
                                  close();
                                })}));
}

void PopupMenu::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
  if (touches.empty()) return;
  if (tableView != nullptr) {
    // The list's bounding box is in this popup's coordinates, so the touch is converted before the
    // test. Only the first touch of the group counts, and one inside is left to the list.
    const engine::Vec2 local = convertToNodeSpace(touches.front()->getLocation());
    if (tableView->getBoundingBox().containsPoint(local)) return;
  }
  close();
}
