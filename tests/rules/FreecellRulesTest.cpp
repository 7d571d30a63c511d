// The Freecell rule questions on small tables: the free places that bound a run, which runs a
// touch lifts, which part of a run a column takes, the dead-end test with its automatic-move
// order, the hint search and the end test. FreecellGameTest plays the moves on the real game.
#include "Classes/rules/FreecellRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rules/TableauTableBuilder.h"

namespace {

using namespace tableau_test;
using Hint = TableauRules::Hint;
using Ref = TableauRef;
using Pile = TableauPileKind;

// Eight columns of one black card each (nothing fits anything), with the given columns emptied
// and the given free cells filled with black fives.
TableauTable crowded(int emptyColumns, int fullCells) {
  TableauTable t = freecell({"Ks", "Kc", "Qs", "Qc", "Js", "Jc", "9s", "9c"});
  for (int c = 0; c < emptyColumns; ++c) t.columns[std::size_t(7 - c)].clear();
  for (int n = 0; n < fullCells; ++n) t.freeCells[std::size_t(n)] = pile(n % 2 ? "5c" : "5s");
  return t;
}

TEST(FreecellRules, FreePlacesBoundTheRun) {
  struct Row {
    int emptyColumns, fullCells, free, longest;
  };
  const Row rows[] = {{0, 0, 4, 5}, {0, 4, 0, 1}, {1, 2, 3, 4}, {2, 4, 2, 3}, {0, 3, 1, 2}};
  for (const Row& r : rows) {
    const TableauTable t = crowded(r.emptyColumns, r.fullCells);
    EXPECT_EQ(FreecellRules::countFree(t), r.free)
        << r.emptyColumns << " empty columns, " << r.fullCells << " full cells";
    EXPECT_TRUE(FreecellRules::canMoveCardCount(t, r.longest));
    EXPECT_FALSE(FreecellRules::canMoveCardCount(t, r.longest + 1));
    EXPECT_TRUE(FreecellRules::canMoveCardCount(t, 1));
  }
}

TEST(FreecellRules, ATouchLiftsAnOrderedRunNoLongerThanTheFreePlacesAllow) {
  struct Row {
    std::string name;
    TableauTable table;
    int position;
    bool lifts;
  };
  const char* six = "7s 6h 5s 4h 3s 2h";
  const std::vector<Row> rows = {
      {"the top card always", freecell({"9h 5s", "", "", "", "", "", "", ""}, {"2c", "3c", "4c", "6c"}), 1,
       true},
      {"a run of five with four free cells", freecell({six, "Kh", "Kc", "Kd", "Qs", "Qc", "Js", "Jc"}), 1,
       true},
      {"not one of six", freecell({six, "Kh", "Kc", "Kd", "Qs", "Qc", "Js", "Jc"}), 0, false},
      {"runs of four with two cells full and one column empty",
       freecell({six, "Kh", "Kc", "Kd", "Qs", "Qc", "Js", ""}, {"2c", "3c", "", ""}), 2, true},
      {"but not five", freecell({six, "Kh", "Kc", "Kd", "Qs", "Qc", "Js", ""}, {"2c", "3c", "", ""}), 1,
       false},
      {"not a run out of order", freecell({"7s 6h 5h", "", "", "", "", "", "", ""}), 0, false},
      {"the ordered part above it", freecell({"7s 6h 5h 4s", "", "", "", "", "", "", ""}), 2, true},
  };
  for (const Row& r : rows) EXPECT_EQ(FreecellRules::canLift(r.table, 0, r.position), r.lifts) << r.name;
}

TEST(FreecellRules, WhichPartOfARunAColumnTakes) {
  struct Row {
    std::string name;
    TableauTable table;
    const char* run;
    int column;
    bool allowPart;
    std::optional<int> from;
  };
  // Two cells and one column empty: four free places with the column, three without.
  const TableauTable open = freecell({"Kh", "8s", "Qc", "Kd", "Qs", "Qh", "Js", ""}, {"2c", "3c", "", ""});
  const std::vector<Row> rows = {
      {"a run of four onto a card", open, "7h 6s 5h 4s", 1, true, 0},
      {"a run of four onto the empty column leaves its bottom card", open, "7h 6s 5h 4s", 7, true, 1},
      {"a run of three onto the empty column moves whole", open, "7h 6s 5h", 7, true, 0},
      {"only the upper part fits", open, "9d 8c 7h 6s", 1, true, 2},
      {"a tap never moves a part", open, "9d 8c 7h 6s", 1, false, std::nullopt},
      {"no part fits", open, "9d 8c", 3, true, std::nullopt},
      {"one card that does not fit", open, "9d", 1, true, std::nullopt},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(FreecellRules::movingFrom(r.table, pile(r.run), r.column, r.allowPart), r.from) << r.name;
  }
}

struct DeadEndRow {
  std::string name;
  TableauTable table;
  bool noMoveLeft;
  std::vector<Ref> foundationMoves;
};

TEST(FreecellRules, DeadEndTest) {
  const std::vector<DeadEndRow> rows = {
      {"an empty free cell", crowded(0, 3), false, {}},
      {"an empty column", crowded(1, 4), false, {}},
      {"no free place and nothing fits", crowded(0, 4), true, {}},
      {"a free-cell card onto a column",
       freecell({"Ks", "Kc", "Qs", "Qc", "Js", "Jc", "9s", "9c"}, {"Qh", "5c", "5s", "6s"}),
       false,
       {}},
      {"a run onto another column",
       freecell({"Ks Qh", "Kc", "Qs", "Qc", "Js", "Jc", "9s", "9c"}, {"5c", "5s", "6s", "6c"}),
       false,
       {}},
      {"cards a foundation takes: free cells first, then column tops",
       freecell({"Ks", "Kh Ad", "Kc", "Kd", "Qs", "Qc", "Js", "Jc"}, {"Qd", "As", "5s", "2h"},
                {"Ah", "", "", ""}),
       false,
       {{Pile::FreeCell, 1, 0}, {Pile::FreeCell, 3, 0}, {Pile::Column, 1, 1}}},
  };
  for (const DeadEndRow& r : rows) {
    const TableauRules::SearchResult got = FreecellRules::searchMoves(r.table, TableauRules::Search::DeadEnd);
    EXPECT_EQ(got.noMoveLeft, r.noMoveLeft) << r.name;
    EXPECT_EQ(got.foundationMoves, r.foundationMoves) << r.name;
  }
}

TEST(FreecellRules, HintSearch) {
  const TableauTable t =
      freecell({"Ks Qh", "Kh", "Kc", "Kd", "Qs", "Jc 9s", "Js", ""}, {"Ad", "Jh", "5s", ""});
  const std::vector<Hint> expected = {
      {{Pile::FreeCell, 0, 0}, std::nullopt},  // the ace to a foundation
      {{Pile::FreeCell, 1, 0}, std::nullopt},  // the jack of hearts onto the queen of spades
      {{Pile::Column, 0, 1}, std::nullopt},    // the queen of hearts onto the king of clubs
      {{Pile::Column, 4, 0}, std::nullopt},    // the queen of spades onto the king of hearts
      {{Pile::Column, 4, 0}, std::nullopt},    // ... and onto the king of diamonds
      {{Pile::Column, 6, 0}, std::nullopt},    // the jack of spades onto the queen of hearts
      {{Pile::Column, 7, -1}, std::nullopt},   // the empty column
  };
  const TableauRules::SearchResult r = FreecellRules::searchMoves(t, TableauRules::Search::Hints);
  EXPECT_EQ(r.hints, expected);
  EXPECT_TRUE(r.noMoveLeft);  // the game's own answer once hints were found

  // Nothing to show: the first empty free cell is pointed at.
  const TableauRules::SearchResult nothing =
      FreecellRules::searchMoves(crowded(0, 3), TableauRules::Search::Hints);
  const std::vector<Hint> cell = {{{Pile::FreeCell, 3, -1}, std::nullopt}};
  EXPECT_EQ(nothing.hints, cell);
  EXPECT_FALSE(nothing.noMoveLeft);
  EXPECT_TRUE(FreecellRules::searchMoves(crowded(0, 4), TableauRules::Search::Hints).noMoveLeft);
}

TEST(FreecellRules, EndState) {
  struct Row {
    std::string name;
    TableauTable table;
    TableauRules::End end;
  };
  const std::vector<Row> rows = {
      {"a card in a free cell", freecell({"Kh Qs", "", "", "", "", "", "", ""}, {"", "2d", "", ""}),
       TableauRules::End::Playing},
      {"a column out of order", freecell({"Kh Qh", "", "", "", "", "", "", ""}), TableauRules::End::Playing},
      {"every column one ordered run", freecell({"Kh Qs Jd", "2c", "", "", "", "", "", ""}),
       TableauRules::End::Finish},
      {"every card home",
       freecell({"", "", "", "", "", "", "", ""}, {"", "", "", ""}, {"Ks", "Kh", "Kc", "Kd"}),
       TableauRules::End::Cleared},
  };
  for (const Row& r : rows) EXPECT_EQ(FreecellRules::endState(r.table), r.end) << r.name;
}

}  // namespace
