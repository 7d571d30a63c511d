// The undo stack: units, the skipping of an empty open unit, the undoing guard, and the saved form.
#include "Classes/cardgame/MyUndoManager.h"

#include <gtest/gtest.h>

#include "Classes/cardgame/CardUndoItemNormal.h"
#include "Classes/cardgame/CardUndoItemScore.h"
#include "engine/base/Object.h"

namespace {

// Makes a record for the tests. Both numbers are cut to one byte, so they should stay within 0 to
// 255. The caller does not own the result; the pool drain lets go of it.
CardUndoItemNormal* normal(int key, int kind) {
  CardUndoItemNormal* item = CardUndoItemNormal::create();
  item->key = static_cast<uint8_t>(key);
  item->moveType = static_cast<uint8_t>(kind);
  return item;
}

class MyUndoManagerTest : public ::testing::Test {
 protected:
  // TearDown runs before the member is destroyed, so the pool is emptied while the stack still
  // holds its units.
  void TearDown() override { engine::ReleasePool::instance().drain(); }
  MyUndoManager undo;
};

TEST_F(MyUndoManagerTest, EmptyOpenUnitIsNeverDoubled) {
  undo.startUndoSession();
  // The session has already opened one empty unit. A further unit is opened only once the current
  // one has records, so the size stays 1 after both calls.
  undo.nextUndoUnit();
  undo.nextUndoUnit();
  EXPECT_EQ(undo.getUndoStackSize(), 1);
}

TEST_F(MyUndoManagerTest, StartUndoSkipsTheEmptyOpenUnit) {
  undo.startUndoSession();
  undo.addUndoItem(normal(1, 4));
  undo.addUndoItem(normal(2, 1));
  // This puts an empty unit on top of the one with two records. startUndo must drop the empty one
  // and take the next, which leaves the stack at 0.
  undo.nextUndoUnit();
  MyUndoManager::MyUndoUnit* unit = undo.startUndo();
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->items.size(), 2u);
  EXPECT_EQ(undo.getUndoStackSize(), 0);
  EXPECT_TRUE(undo.undoing);
  // While the undoing flag is set, adding and inserting are ignored. Otherwise the card moves made
  // to undo a step would be recorded as new steps.
  undo.addUndoItem(normal(3, 1));
  undo.insertUndoItem(normal(3, 1));
  EXPECT_EQ(undo.getUndoStackSize(), 0);
  // Ending the undo also opens a fresh empty unit, hence the size of 1, so the next move has
  // somewhere to put its records.
  undo.endUndoRedo();
  EXPECT_FALSE(undo.undoing);
  EXPECT_EQ(undo.getUndoStackSize(), 1);
}

TEST_F(MyUndoManagerTest, AloneEmptyUnitIsAnsweredAndNullWhenNoneIsLeft) {
  undo.startUndoSession();
  // With nothing below the empty unit to skip to, that unit itself is answered. The stack is then
  // empty and the second call gives null.
  MyUndoManager::MyUndoUnit* unit = undo.startUndo();
  ASSERT_NE(unit, nullptr);
  EXPECT_TRUE(unit->items.empty());
  EXPECT_EQ(undo.startUndo(), nullptr);
}

TEST_F(MyUndoManagerTest, InsertedRecordComesFirst) {
  undo.startUndoSession();
  undo.addUndoItem(normal(1, 4));
  // Inserting puts the record at the front of the open unit, so key 2 is found at index 0 although
  // it came later.
  undo.insertUndoItem(normal(2, 4));
  ASSERT_EQ(undo.units.back()->items.size(), 2u);
  EXPECT_EQ(undo.units.back()->items[0]->key, 2);
}

TEST_F(MyUndoManagerTest, SavedUnitRestoresItsRecords) {
  // The moveType of each record chooses its class: 4 gives a normal record with three values, 8
  // gives a score record.
  const engine::VarMap saved{
      {"undo",
       engine::VarList{engine::VarMap{
           {"items",
            engine::VarList{
                engine::VarMap{{"key", 5}, {"moveType", 4}, {"value1", 0}, {"value2", 2}, {"value3", 1}},
                engine::VarMap{{"key", 0}, {"moveType", 8}, {"score", 5}}}}}}}};
  ASSERT_TRUE(undo.restore(saved));
  ASSERT_EQ(undo.getUndoStackSize(), 2);  // the restored unit, then the open one
  const auto& items = undo.units[0]->items;
  ASSERT_EQ(items.size(), 2u);
  // The unit stores its records by base pointer; the cast gives null if the wrong class was built,
  // which the checks below catch.
  auto* first = dynamic_cast<CardUndoItemNormal*>(items[0]);
  auto* second = dynamic_cast<CardUndoItemScore*>(items[1]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->key, 5);
  EXPECT_EQ(first->value2, 2);
  EXPECT_EQ(first->value3, 1);
  EXPECT_EQ(second->score, 5);
  engine::VarMap again;
  undo.save(again);
  // Only the restored unit is compared, value by value. The open unit behind it is not part of
  // this check.
  EXPECT_EQ(again["undo"].asList()[0], saved.at("undo").asList()[0]);
}

TEST_F(MyUndoManagerTest, UnknownKindEndsTheUnit) {
  // Type 9 has no record class, so reading of the unit stops there. The record before it is kept
  // and the valid one after it is dropped, yet the restore as a whole still succeeds.
  const engine::VarMap saved{
      {"undo", engine::VarList{engine::VarMap{
                   {"items", engine::VarList{engine::VarMap{{"moveType", 1}}, engine::VarMap{{"moveType", 9}},
                                             engine::VarMap{{"moveType", 2}}}}}}}};
  EXPECT_TRUE(undo.restore(saved));
  EXPECT_EQ(undo.units[0]->items.size(), 1u);
}

TEST_F(MyUndoManagerTest, MalformedHistoryIsReportedAndLeavesAnOpenUnit) {
  // The four shapes are no history at all, a history that is no list, a unit that is no map, and
  // items that are no list. One manager serves them all, so from the second on it already holds
  // the record added in the round before.
  for (const engine::VarMap& bad :
       {engine::VarMap{}, engine::VarMap{{"undo", 3}},
        engine::VarMap{{"undo", engine::VarList{engine::Var(1)}}},
        engine::VarMap{{"undo", engine::VarList{engine::VarMap{{"items", 2}}}}}}) {
    EXPECT_FALSE(undo.restore(bad));
    // This must be fatal, since the lines below look at the last unit and back() on an empty stack
    // is undefined.
    ASSERT_GE(undo.getUndoStackSize(), 1);
    EXPECT_TRUE(undo.isCurrentUnitEmpty());
    undo.addUndoItem(normal(1, 1));
    EXPECT_EQ(undo.units.back()->items.size(), 1u) << "the next move's records are kept";
  }
}

TEST_F(MyUndoManagerTest, UnitsAndRecordsAreFreedWithTheStack) {
  const long before = engine::Object::liveCount();
  {
    MyUndoManager local;
    local.startUndoSession();
    for (int i = 0; i < 10; ++i) {
      local.addUndoItem(normal(i, 4));
      local.nextUndoUnit();
    }
    // Draining inside the block takes away the pool's references, so only the manager still holds
    // the ten records and their units. Its destructor then has to free them for the count to
    // return to its start.
    engine::ReleasePool::instance().drain();
  }
  EXPECT_EQ(engine::Object::liveCount(), before);
}

}  // namespace
