// The Klondike rule questions on small tables: the kind table, the column and foundation rules,
// the dead-end test with the order in which it offers cards to the automatic move, the hint
// search's report order, and the end test. The game asks these same functions; KlondikeGameTest
// plays the moves on the real game.
#include "Classes/rules/KlondikeRules.h"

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

TEST(KlondikeRules, DecksSetTheTableShape) {
  struct Row {
    KlondikeRules::Kind kind;
    int columns, foundations, dealt, stock;
  };
  const Row rows[] = {{KlondikeRules::kDrawOne, 7, 4, 28, 24},
                      {KlondikeRules::kDoubleDrawOneOneRedeal, 9, 8, 45, 59},
                      {KlondikeRules::kTripleDrawThree, 13, 12, 91, 65}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.kind.columns(), r.columns) << r.kind.decks;
    EXPECT_EQ(r.kind.foundations(), r.foundations) << r.kind.decks;
    EXPECT_EQ(r.kind.dealtToColumns(), r.dealt) << r.kind.decks;
    EXPECT_EQ(r.kind.decks * 52 - r.kind.dealtToColumns(), r.stock) << r.kind.decks;
  }
}

TEST(KlondikeRules, ColumnRule) {
  struct Row {
    const char* card;
    const char* top;  // "" an empty column
    bool freePlay;
    bool fits;
  };
  const Row rows[] = {
      {"7h", "8s", false, true},  {"7d", "8c", false, true},  {"7s", "8h", false, true},
      {"7h", "8h", false, false}, {"7h", "8d", false, false}, {"7s", "8c", false, false},
      {"7h", "9s", false, false}, {"7h", "6s", false, false}, {"7h", "7s", false, false},
      {"Ks", "", false, true},    {"Kd", "", false, true},    {"Qs", "", false, false},
      {"As", "", false, false},   {"7h", "8h", true, true},   {"Qs", "", true, true},
  };
  for (const Row& r : rows) {
    const std::optional<TableauCard> top = *r.top ? std::optional(card(r.top)) : std::nullopt;
    EXPECT_EQ(KlondikeRules::fitsColumn(card(r.card), top ? &*top : nullptr, r.freePlay), r.fits)
        << r.card << " on " << (*r.top ? r.top : "an empty column") << (r.freePlay ? " in free play" : "");
  }
}

TEST(TableauRules, FoundationRule) {
  struct Row {
    std::string name;
    std::vector<const char*> tops;  // one per foundation
    const char* card;
    int foundation;  // -1 any
    int expected;
  };
  const std::vector<Row> rows = {
      {"an ace takes the lowest empty foundation", {"", "", "", ""}, "Ah", -1, 0},
      {"an ace skips a started foundation", {"2s", "", "", ""}, "Ad", -1, 1},
      {"a two goes on the ace of its suit wherever it lies", {"As", "", "Ah", ""}, "2h", -1, 2},
      {"a two of another suit is refused", {"As", "", "", ""}, "2h", -1, -1},
      {"a three needs the two", {"Ah", "", "", ""}, "3h", -1, -1},
      {"a named empty foundation takes an ace", {"2s", "", "", ""}, "Ac", 3, 3},
      {"a named empty foundation refuses a two", {"", "", "", ""}, "2c", 1, -1},
      {"a named foundation of another suit refuses", {"As", "Ah", "", ""}, "2h", 0, -1},
      {"a foundation beyond the last refuses", {"", "", "", ""}, "Ah", 4, -1},
      {"the king completes a foundation", {"Qd", "", "", ""}, "Kd", -1, 0},
  };
  for (const Row& r : rows) {
    TableauTable t;
    for (const char* top : r.tops) t.foundations.push_back(klondike({}, {top}).foundations.front());
    EXPECT_EQ(TableauRules::foundationFor(t, card(r.card), r.foundation), r.expected) << r.name;
  }
}

// Each row: a table, and what the dead-end test answers on it.
struct DeadEndRow {
  std::string name;
  TableauTable table;
  bool noMoveLeft;
  std::vector<Ref> foundationMoves;  // offered to the automatic move, in this order
};

TEST(KlondikeRules, DeadEndTest) {
  const std::vector<DeadEndRow> rows = {
      {"a face-down top is turned up by a tap", klondike({"-5s", "", "", "", "", "", ""}), false, {}},
      {"a lone king cannot usefully move and the stock is empty",
       klondike({"Kh", "", "", "", "", "", ""}),
       true,
       {}},
      {"the same with a card on the stock",
       klondike({"Kh", "", "", "", "", "", ""}, {"", "", "", ""}, "5h"),
       false,
       {}},
      {"a king over a face-down card may go to an empty column",
       klondike({"-3s Kh", "", "", "", "", "", ""}),
       false,
       {}},
      {"a card onto another column", klondike({"9s 8h", "9c", "", "", "", "", ""}), false, {}},
      {"the same colour does not fit", klondike({"9s", "8c", "", "", "", "", ""}), true, {}},
      {"the waste top onto a column",
       klondike({"9s", "", "", "", "", "", ""}, {"", "", "", ""}, "", "8d"),
       false,
       {}},
      {"column tops a foundation takes, in column order, then the waste top",
       klondike({"Kh 2h", "", "", "As", "", "", ""}, {"Ah", "", "", ""}, "", "Ad"),
       false,
       {{Pile::Column, 0, 1}, {Pile::Column, 3, 0}, {Pile::Waste, 0, 0}}},
      {"a face-down top ends the search at once",
       klondike({"Ah", "-2s", "As", "", "", "", ""}),
       false,
       {{Pile::Column, 0, 0}}},
  };
  for (const DeadEndRow& r : rows) {
    const TableauRules::SearchResult got = KlondikeRules::searchMoves(r.table, TableauRules::Search::DeadEnd);
    EXPECT_EQ(got.noMoveLeft, r.noMoveLeft) << r.name;
    EXPECT_EQ(got.foundationMoves, r.foundationMoves) << r.name;
    EXPECT_TRUE(got.hints.empty()) << r.name;
  }
}

TEST(KlondikeRules, HintSearchReportsEveryMoveInOrder) {
  // Column 0 face down, an ace, a black nine taking the red eight of column 3 and the waste's
  // eight; the stock is not hinted, as the waste has a move.
  const TableauTable t = klondike({"-4s", "Ah", "9s", "8h", "", "", ""}, {"", "", "", ""}, "2c", "8d");
  const TableauRules::SearchResult r = KlondikeRules::searchMoves(t, TableauRules::Search::Hints);
  const std::vector<Hint> expected = {
      {{Pile::Column, 0, 0}, std::nullopt},
      {{Pile::Column, 1, 0}, std::nullopt},
      {{Pile::Column, 3, 0}, std::nullopt},
      {{Pile::Waste, 0, 0}, Ref{Pile::Column, 2, 0}},
  };
  EXPECT_EQ(r.hints, expected);
  EXPECT_FALSE(r.noMoveLeft);
  EXPECT_TRUE(r.foundationMoves.empty());

  // With no waste move the stock's top card is the last hint; an empty column is a target too.
  const TableauTable s = klondike({"-3s Kh", "", "", "", "", "", ""}, {"", "", "", ""}, "2c 5d", "9c");
  const std::vector<Hint> withStock = {
      {{Pile::Column, 0, 1}, std::nullopt}, {{Pile::Column, 0, 1}, std::nullopt},
      {{Pile::Column, 0, 1}, std::nullopt}, {{Pile::Column, 0, 1}, std::nullopt},
      {{Pile::Column, 0, 1}, std::nullopt}, {{Pile::Column, 0, 1}, std::nullopt},
      {{Pile::Stock, 0, 1}, std::nullopt},
  };
  EXPECT_EQ(KlondikeRules::searchMoves(s, TableauRules::Search::Hints).hints, withStock);

  // Nothing at all: no hint, and no move left once the stock is empty.
  const TableauRules::SearchResult none =
      KlondikeRules::searchMoves(klondike({"Kh", "", "", "", "", "", ""}), TableauRules::Search::Hints);
  EXPECT_TRUE(none.hints.empty());
  EXPECT_TRUE(none.noMoveLeft);
}

TEST(KlondikeRules, EndState) {
  struct Row {
    std::string name;
    TableauTable table;
    TableauRules::End end;
  };
  const std::vector<Row> rows = {
      {"a card on the stock", klondike({"Kh"}, {"", "", "", ""}, "5c"), TableauRules::End::Playing},
      {"a card on the waste", klondike({"Kh"}, {"", "", "", ""}, "", "5c"), TableauRules::End::Playing},
      {"a face-down column card", klondike({"-5c Kh"}), TableauRules::End::Playing},
      {"only face-up cards left", klondike({"Kh Qs", "2d"}), TableauRules::End::Finish},
      {"every card home", klondike({"", ""}, {"Ks", "Kh", "Kc", "Kd"}), TableauRules::End::Cleared},
  };
  for (const Row& r : rows) EXPECT_EQ(KlondikeRules::endState(r.table), r.end) << r.name;
}

}  // namespace
