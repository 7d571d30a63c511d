// The one undo stack: units of records, one unit per user move, and its saved form under "undo".
#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Value.h"

class CardUndoItem;

/// The stack of undo units, oldest first; the last unit is the open one that collects the records of
/// the move in progress. Holds one reference to each unit. Game thread only.
class MyUndoManager {
 public:
  /// The records of one user move, in the order written; holds one reference to each.
  class MyUndoUnit : public engine::Object {
   public:
    /// An autoreleased empty unit.
    static MyUndoUnit* create();
    ~MyUndoUnit() override;
    /// Appends the records stored under "items"; reading stops at a record of kind 3 or outside
    /// 1 to 8 (the records before it stay). False when "items" is not a list or an entry is not a map.
    virtual bool fromValue(const engine::VarMap& map);
    /// {"items": the records' toValue() in order}.
    engine::VarMap toValue() const;

    std::vector<CardUndoItem*> items;
  };

  MyUndoManager() = default;
  virtual ~MyUndoManager();
  MyUndoManager(const MyUndoManager&) = delete;
  MyUndoManager& operator=(const MyUndoManager&) = delete;

  /// Drops every unit and opens one empty unit.
  void startUndoSession();
  /// Appends an empty unit unless the last unit exists and is empty.
  void nextUndoUnit();
  /// Appends the record to the last unit (retained); ignored while undoing or with no unit.
  void addUndoItem(CardUndoItem* item);
  /// Inserts the record at the front of the last unit; same guards.
  void insertUndoItem(CardUndoItem* item);
  /// Copy of the last unit's records, each retained once for the caller to release; opens an empty
  /// unit first when the stack is empty.
  std::vector<CardUndoItem*> getUndoItems();
  /// Takes the unit to undo off the stack (an empty last unit is skipped when an older one exists)
  /// and sets undoing; answers it autoreleased, or null when the stack is empty.
  MyUndoUnit* startUndo();
  /// Clears undoing and opens a fresh unit.
  void endUndoRedo();
  int getUndoStackSize() const { return static_cast<int>(units.size()); }
  /// Writes the stack under "undo", oldest unit first (the open unit included).
  void save(engine::VarMap& map) const;
  /// Replaces the stack with the one under "undo". False when "undo" is missing or malformed; the
  /// stack then holds what could be read. Either way it ends with an open, empty unit.
  bool restore(const engine::VarMap& map);

  /// Exchanges the whole stack with another one (a history read and checked aside goes live at once).
  void swap(MyUndoManager& other) noexcept;

  /// Whether the last unit holds no record (true with no unit).
  bool isCurrentUnitEmpty() const;
  /// The stack's saved form, for comparing whole histories.
  engine::VarList toValueList() const;

  std::vector<MyUndoUnit*> units;
  bool undoing = false;

 private:
  void releaseAll();
};
