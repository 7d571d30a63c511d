// The drop-down list popup: a list of texts shown on an anchor node; reports the row chosen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/layout/Binding.h"
#include "engine/scene/Node.h"
#include "engine/ui/ListPane.h"

namespace engine {
class TextLabel;
}
class PopupMenuItem;

/// A small list on an anchor (not a queued popup): it pauses the anchor's surroundings itself and
/// closes when a row is chosen or the player touches outside the list.
class PopupMenu : public engine::Layer,
                  public engine::LoadedHook,
                  public engine::MemberBinder,
                  public engine::ListDataSource,
                  public engine::ListDelegate {
 public:
  /// Rows visible at once; more scroll.
  static constexpr int kMaxVisibleRows = 10;
  /// The background colour of a pressed row.
  static constexpr unsigned int kHighlightColour = 0xCCCCCC;

  /// A new popup loaded from "PopupMenu.ccbi", not yet shown.
  static PopupMenu* createPopup();

  /// The row texts; every check mark off.
  void setItems(const std::vector<std::string>& texts);
  /// Shows the list on the anchor; `callback` gets the chosen row's index.
  void show(engine::Node* anchor, std::function<void(int)> callback);
  /// Removes the popup and resumes what show paused.
  void close();
  /// Check mark of a row inside the list.
  void setChecked(int row, bool on);
  void setFontSize(float size) { fontSize = size; }

  /// Node-loaded step: the touch listener that closes the list on a touch outside it.
  void onNodeLoaded(engine::Node* root);
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  /// Table data source: one row per text, each the size of the measuring row, built afresh.
  int numberOfCellsInTableView(engine::ListPane* table);
  engine::Size cellSizeForTable(engine::ListPane* table);
  engine::ListCell* tableCellAtIndex(engine::ListPane* table, int idx);
  /// Table delegate: a row chosen (reported 0.01 s later, then the list closes), pressed, let go.
  void tableCellTouched(engine::ListPane* table, engine::ListCell* cell);
  void tableCellHighlight(engine::ListPane* table, engine::ListCell* cell);
  void tableCellUnhighlight(engine::ListPane* table, engine::ListCell* cell);
  void scrollViewDidScroll(engine::ScrollPane*) override {}
  void scrollViewDidZoom(engine::ScrollPane*) override {}

  engine::TextLabel* textLabel = nullptr;
  engine::Node* topView = nullptr;
  std::vector<std::string> items;
  std::vector<bool> checkMarks;
  float fontSize = 0;
  engine::ListPane* tableView = nullptr;
  std::function<void(int)> callback;
  PopupMenuItem* measureItem = nullptr;

 private:
  // The engine's interfaces, answered by the operations above.
  void onLayoutLoaded(engine::Node* root) override { onNodeLoaded(root); }
  int numberOfCells(engine::ListPane* pane) override { return numberOfCellsInTableView(pane); }
  engine::Size cellSize(engine::ListPane* pane) override { return cellSizeForTable(pane); }
  engine::ListCell* cellAtIndex(engine::ListPane* pane, int idx) override {
    return tableCellAtIndex(pane, idx);
  }
  void cellTouched(engine::ListPane* pane, engine::ListCell* cell) override { tableCellTouched(pane, cell); }
  void cellHighlight(engine::ListPane* pane, engine::ListCell* cell) override {
    tableCellHighlight(pane, cell);
  }
  void cellUnhighlight(engine::ListPane* pane, engine::ListCell* cell) override {
    tableCellUnhighlight(pane, cell);
  }

  void installTouchListener();
  void onTouchesBegan(const std::vector<engine::Touch*>& touches);
  bool mListening = false;
};
