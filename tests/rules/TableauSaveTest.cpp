// Klondike and Freecell saved games: a save in the middle of a stored solution, written to a real
// value-map file and restored into a fresh game of the same kind, gives the same table, score,
// redeals and undo history, undoes on, and plays on to the clear; a damaged save is refused whole
// and the fresh deal stays as dealt.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/controller/GameKinds.h"
#include "rules/StoredDeals.h"
#include "rules/TableauGameFixture.h"

namespace tableau_test {
namespace {

using livetable::spoilPileChanges;

constexpr unsigned kSeed = 11;

class TableauSaveTest : public TableauGameTest, public ::testing::WithParamInterface<int> {
 protected:
  // The rows are kept in the fixture because the returned reference points into them. A second
  // call replaces the vector and leaves an earlier reference dangling.
  const dealdb::DatabaseRow& stored() {
    rows = livetable::generatedRows(GetParam(), 1, kSeed);
    EXPECT_EQ(rows.size(), 1u);
    return rows.front();
  }
  std::vector<dealdb::DatabaseRow> rows;
};

TEST_P(TableauSaveTest, AMidGameSaveRestoresIntoAFreshGameAndPlaysOn) {
  const dealdb::DatabaseRow& row = stored();
  const auto items = moves(row.solution);
  start(GetParam(), row.cards);
  const std::size_t half = items.size() / 2;
  // Overwritten before each move, so after the loop it holds the table as it stood before the last
  // move played. With 101 moves, half is 50, moves 0 to 49 are played, and this is the table
  // before move 49.
  TableState beforeLast;
  for (std::size_t i = 0; i < half; ++i) {
    beforeLast = state();
    play(items[i]);
    // A fatal assertion inside play() only returns from play(), so the loop has to ask for it and
    // stop here.
    ASSERT_FALSE(HasFatalFailure()) << "move " << i;
  }
  ASSERT_FALSE(game->autoCompleting);
  engine::VarMap saved;
  game->saveGame(saved);
  // Freecell saves its cells and has no stock, waste or redeal entries; the Klondike kinds need
  // those as well as the previous score.
  const std::vector<const char*> keys =
      GetParam() == 4 ? std::vector<const char*>{"shuffle", "alignment", "freecell", "undo"}
                      : std::vector<const char*>{"shuffle",      "alignment", "leftover", "leftoverOpen",
                                                 "restLeftover", "prevScore", "undo"};
  for (const char* key : keys) EXPECT_TRUE(saved.count(key)) << key;
  const TableState before = state();
  // The undo manager is a static member of CardGame, so its history is copied out before the
  // second start() sets up another game. The move count is copied for the same reason: game then
  // stands for the restored one.
  const engine::VarList history = CardGame::mUndoManager.toValueList();
  const int moveCount = game->cardMoveCount;
  const engine::VarMap read = throughFile(saved);
  // Unlike the check in the loop, this one also stops on a non-fatal failure, such as a missing
  // key above, before a restore is tried.
  ASSERT_FALSE(HasFailure());

  start(GetParam(), row.cards, &read);
  EXPECT_FALSE(game->restoreRefused);
  EXPECT_EQ(state(), before);
  EXPECT_EQ(CardGame::mUndoManager.toValueList(), history);
  EXPECT_EQ(game->cardMoveCount, moveCount);
  // Every card stands at its laid-out place: a column's cards one below the other.
  for (const CardList& column : game->shuffleLists) {
    // Entry 0 is the column's base card and entry 1 has no card above it to compare with, so the
    // comparison starts at 2. A column of three cards has four entries and gives two comparisons;
    // y falls towards the bottom of the table.
    for (std::size_t i = 2; i < column.size(); ++i) {
      EXPECT_LT(column[i]->getPositionY(), column[i - 1]->getPositionY());
      EXPECT_EQ(column[i]->getPositionX(), column[0]->getPositionX());
    }
  }

  // The restored game undoes its last move, then plays it again and on to the clear.
  ASSERT_TRUE(game->undo());
  settle();
  EXPECT_EQ(state(), beforeLast);
  // The undone move has index half - 1, so play resumes there and not at half. The index is
  // unsigned, so the solution must have at least two moves.
  playUntilFinish(items, half - 1, items.size());
  ASSERT_FALSE(HasFatalFailure());
  runUntilCleared(600.0f);
  EXPECT_TRUE(game->cleared);
}

// Draws of one and of three with unlimited redeals (0 and 1), a kind with a single redeal (113),
// and Freecell (4).
INSTANTIATE_TEST_SUITE_P(Kinds, TableauSaveTest, ::testing::Values(0, 1, 113, 4));

// Returns a reference into the map, so callers edit the save itself.
engine::VarList& pileList(engine::VarMap& m, const char* key, std::size_t pile) {
  return m[key].list().at(pile).list();
}

// Moves the top record of one stored pile onto another, with the new pile's list fields.
void moveTopRecord(engine::VarMap& m, const char* fromKey, std::size_t from, const char* toKey,
                   std::size_t to, int listType) {
  // Taken as a copy, since pop_back() destroys the stored record.
  engine::VarMap card = pileList(m, fromKey, from).back().map();
  pileList(m, fromKey, from).pop_back();
  // With matching list fields the record agrees with its new pile, so a refusal has to come from
  // the card not belonging there and not from a wrong label.
  card["listType"] = listType;
  card["listIndex"] = int(to);
  pileList(m, toKey, to).emplace_back(std::move(card));
}

// One way to damage a save: the name labels the trace, and the function edits the map it is given
// in place.
struct Spoil {
  std::string name;
  std::function<void(engine::VarMap&)> spoil;
};

TEST_F(TableauGameTest, ASaveBeforeTheFirstMoveHoldsAScoreOfZero) {
  for (const int kind : {0, 113, 4}) {
    SCOPED_TRACE(kind);
    start(kind, orderedDeal(Solitaire::GameKinds::find(kind)->decks));
    engine::VarMap saved;
    game->saveGame(saved);
    EXPECT_EQ(saved["score"], engine::Var(0));
    start(kind, orderedDeal(Solitaire::GameKinds::find(kind)->decks), &saved);
    EXPECT_FALSE(game->restoreRefused);
    EXPECT_EQ(game->scoreDisplay.score, 0);
  }
}

class DamagedSaveTest : public TableauGameTest {
 protected:
  // A short game of the kind, saved; then each damaged copy restored into a fresh deal.
  void refuseEach(int kind, const std::vector<Spoil>& spoils) {
    // Each start below uses this one deal, which is what makes the tables comparable with the
    // dealt one.
    const std::string deal = orderedDeal(kind == 4 ? 1 : Solitaire::GameKinds::find(kind)->decks);
    start(kind, deal);
    const TableState dealt = state();
    // A few moves, so that the history and the piles hold something.
    if (kind == 4) {
      // Fills cells 0 and 1, so that spoils which edit the last record of those cells reach a real
      // card and not the base card.
      ASSERT_TRUE(drop(game->shuffleLists[0].back(), freecell()->freecellCards[0].back()));
      ASSERT_TRUE(drop(game->shuffleLists[1].back(), freecell()->freecellCards[1].back()));
    } else {
      // Two draws put cards on the waste, so its last record is a drawn card.
      tap(game->leftoverCards.back());
      tap(game->leftoverCards.back());
    }
    engine::VarMap good;
    game->saveGame(good);
    ASSERT_FALSE(good.empty());
    for (const Spoil& s : spoils) {
      SCOPED_TRACE(s.name);
      // A fresh copy for each spoil keeps the damages from adding up.
      engine::VarMap spoiled = good;
      s.spoil(spoiled);
      start(kind, deal, &spoiled);
      EXPECT_TRUE(game->restoreRefused);
      EXPECT_EQ(state(), dealt);
      EXPECT_EQ(game->cardMoveCount, 0);
      // An untouched history is one empty unit, not an empty stack, and undo() then returns false.
      EXPECT_EQ(CardGame::mUndoManager.getUndoStackSize(), 1);
      EXPECT_TRUE(CardGame::mUndoManager.isCurrentUnitEmpty());
      EXPECT_FALSE(game->undo());
      EXPECT_EQ(state(), dealt);
    }
    // The unspoiled save must still be accepted and change the table; otherwise the refusals above
    // could come from the save itself and not from the damage.
    start(kind, deal, &good);
    EXPECT_FALSE(game->restoreRefused);
    EXPECT_NE(state(), dealt);
  }
};

TEST_F(DamagedSaveTest, KlondikeRefusesADamagedSaveWhole) {
  // The explicit reference return type matters: a plain auto return would copy the record and the
  // edit would be lost. Position 0 is the base card, so 1 is the first dealt card.
  auto record = [](engine::VarMap& m, const char* key, std::size_t pile, std::size_t at) -> engine::VarMap& {
    return pileList(m, key, pile).at(at).map();
  };
  // The positions rely on the deal, where column n starts with n + 1 cards. Opening entry 1 of
  // column 4, for instance, leaves face-down cards lying above a face-up one.
  const std::vector<Spoil> spoils = {
      {"no columns", [](auto& m) { m.erase("shuffle"); }},
      {"no foundations", [](auto& m) { m.erase("alignment"); }},
      {"no redeal count", [](auto& m) { m.erase("restLeftover"); }},
      {"a waste that is no list", [](auto& m) { m["leftoverOpen"] = 3; }},
      {"a redeal count as text", [](auto& m) { m["restLeftover"] = "two"; }},
      {"three redeals where the kind has two", [](auto& m) { m["restLeftover"] = 3; }},
      {"unlimited redeals in a kind that has two", [](auto& m) { m["restLeftover"] = -1; }},
      {"a mistyped previous score", [](auto& m) { m["prevScore"] = "none"; }},
      {"an eighth column", [](auto& m) { m["shuffle"].list().push_back(m["shuffle"].list().back()); }},
      {"a column without its base card",
       [](auto& m) { pileList(m, "shuffle", 3).erase(pileList(m, "shuffle", 3).begin()); }},
      {"an unknown card", [&](auto& m) { record(m, "shuffle", 6, 1)["key"] = 99; }},
      {"a card in two piles",
       [](auto& m) { pileList(m, "shuffle", 0).push_back(pileList(m, "shuffle", 1).back()); }},
      {"a card missing", [](auto& m) { pileList(m, "shuffle", 6).pop_back(); }},
      {"a column card marked as a waste card", [&](auto& m) { record(m, "shuffle", 2, 1)["listType"] = 3; }},
      {"a column card marked as another column's",
       [&](auto& m) { record(m, "shuffle", 2, 1)["listIndex"] = 5; }},
      {"a face-down card above a face-up one", [&](auto& m) { record(m, "shuffle", 4, 1)["open"] = true; }},
      {"a face-up card in the stock", [](auto& m) { m["leftover"].list().back().map()["open"] = true; }},
      {"a face-down waste card", [](auto& m) { m["leftoverOpen"].list().back().map()["open"] = false; }},
      {"a foundation not built from the ace",
       [](auto& m) { moveTopRecord(m, "shuffle", 6, "alignment", 0, 1); }},
      {"a mistyped score", [](auto& m) { m["score"] = "many"; }},
      {"a history moving a card to a pile kind Klondike has not", [](auto& m) { spoilPileChanges(m, 4, 0); }},
      {"a history moving a card to an eighth column", [](auto& m) { spoilPileChanges(m, 0, 7); }},
  };
  // Kind 112 allows two redeals, so both 3 and -1 are out of its range; in an unlimited kind -1
  // would be valid.
  refuseEach(112, spoils);
}

TEST_F(DamagedSaveTest, FreecellRefusesADamagedSaveWhole) {
  // Cells count from 0, so index 4 is the fifth. Cell 0 already holds a card from the opening
  // moves, and the top of column 7 makes it two.
  const std::vector<Spoil> spoils = {
      {"no free cells", [](auto& m) { m.erase("freecell"); }},
      {"five free cells", [](auto& m) { m["freecell"].list().push_back(m["freecell"].list().back()); }},
      {"two cards in a free cell", [](auto& m) { moveTopRecord(m, "shuffle", 7, "freecell", 0, 4); }},
      {"a face-down free-cell card",
       [](auto& m) { pileList(m, "freecell", 1).back().map()["open"] = false; }},
      {"a free-cell card marked as a column card",
       [](auto& m) { pileList(m, "freecell", 0).back().map()["listType"] = 0; }},
      {"a card missing", [](auto& m) { pileList(m, "shuffle", 5).pop_back(); }},
      {"a history moving a card to a fifth free cell", [](auto& m) { spoilPileChanges(m, 4, 4); }},
      {"a history moving a card to the waste Freecell has not", [](auto& m) { spoilPileChanges(m, 3, 0); }},
  };
  refuseEach(4, spoils);
}

}  // namespace
}  // namespace tableau_test
