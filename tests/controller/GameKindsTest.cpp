// The game's kind table: the same kinds as the deal tool's table, with the same families and deck
// counts, the same kinds as the names table, and a card game class for every kind that plays the
// kind's rules.
#include "Classes/controller/GameKinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/rules/Freecell.h"
#include "Classes/rules/Klondike.h"
#include "Classes/rules/Pyramid.h"
#include "tools/dealdb/common/Kinds.h"

namespace {

using Solitaire::GameFamily;
using Solitaire::GameKind;
using Solitaire::GameKinds;

// The game and the deal tool each have a family enum of their own, and the two types can't be
// compared directly. Both are turned into the same spellings, so a mismatch also prints readable
// names. The fall-through "?" covers a value that is none of the enumerators.
std::string nameOf(GameFamily family) {
  switch (family) {
    case GameFamily::Klondike:
      return "Klondike";
    case GameFamily::Freecell:
      return "Freecell";
    case GameFamily::Pyramid:
      return "Pyramid";
  }
  return "?";
}

// The strings here must match those of the overload above letter for letter, or the family
// comparison fails for kinds that do agree.
std::string nameOf(dealdb::Family family) {
  switch (family) {
    case dealdb::Family::Klondike:
      return "Klondike";
    case dealdb::Family::Freecell:
      return "Freecell";
    case dealdb::Family::Pyramid:
      return "Pyramid";
  }
  return "?";
}

// The tables are compared in both directions: the first loop finds a tool kind the game lacks, the
// second a game kind the tool lacks.
TEST(GameKinds, AreTheDealToolsKindsWithTheirFamiliesAndDecks) {
  for (const dealdb::KindInfo& tool : dealdb::allKinds()) {
    const GameKind* row = GameKinds::find(tool.kind);
    // Fatal, because the row is dereferenced in the next two checks.
    ASSERT_NE(row, nullptr) << tool.name;
    EXPECT_EQ(nameOf(row->family), nameOf(tool.family)) << tool.name;
    EXPECT_EQ(row->decks, tool.decks) << tool.name;
  }
  // A kind has to be in exactly one place: known to the deal tool or belonging to the second
  // database. One found in both, or in neither, fails.
  for (const GameKind& row : GameKinds::all()) {
    // The add-on pack kinds live in the second database, which the deal tool does not make.
    EXPECT_EQ(dealdb::kindInfo(row.kind).has_value(), !DatabaseManager::isDB2(row.kind)) << row.kind;
  }
}

TEST(GameKinds, EveryKindHasItsNameAndOnlyOneRow) {
  // Starts below zero so that a first kind numbered 0 would pass. The strict comparison then
  // catches a wrong order and a repeated kind alike.
  int previous = -1;
  for (const GameKind& row : GameKinds::all()) {
    EXPECT_GT(row.kind, previous) << "kinds in kind-number order, each once";
    previous = row.kind;
    EXPECT_NE(std::string(Games::gameNameKey(row.kind)), "") << row.kind;
    // Compares addresses: the lookup has to return the table's own row, not a copy or another row
    // with the same number.
    EXPECT_EQ(GameKinds::find(row.kind), &row);
  }
  // For a number without a row, both the lookup and the factory answer with null.
  for (const int unknown : {-1, 9, 115, 119, 900, 903}) {
    EXPECT_EQ(GameKinds::find(unknown), nullptr) << unknown;
    EXPECT_EQ(GameKinds::makeCardGame(unknown), nullptr) << unknown;
  }
}

TEST(GameKinds, EveryKindHasACardGameAndEachPlaysItsRules) {
  struct Row {
    int kind;
    PyramidRules::Kind rules;
  };
  // The expected rules are written out here, not read from the game's table, so a changed row
  // there fails until this list is changed too.
  const Row pyramids[] = {
      {Games::GAME_TYPE_PYRAMID, {13, false, PyramidWasteMode::TopCard}},
      {Games::GAME_TYPE_PYRAMID2, {13, true, PyramidWasteMode::TopCard}},
      {Games::GAME_TYPE_PYRAMID_14, {14, false, PyramidWasteMode::TopCard}},
      {Games::GAME_TYPE_PYRAMID2_14, {14, true, PyramidWasteMode::TopCard}},
      {Games::GAME_TYPE_PYRAMID_VERY_EASY, {13, true, PyramidWasteMode::TwoSlots}},
  };
  for (const Row& p : pyramids) {
    const GameKind* row = GameKinds::find(p.kind);
    ASSERT_NE(row, nullptr) << p.kind;
    EXPECT_EQ(row->family, GameFamily::Pyramid) << p.kind;
    // A row carries the rules pointer of its own family and leaves the other one null, so the
    // family tells which pointer may be followed.
    ASSERT_NE(row->pyramid, nullptr) << p.kind;
    EXPECT_EQ(*row->pyramid, p.rules) << p.kind;
    EXPECT_EQ(row->klondike, nullptr) << p.kind;
  }
  struct KlondikeRow {
    int kind;
    KlondikeRules::Kind rules;  // decks, cards per draw, redeals (-1 unlimited)
  };
  // For example, {2, 1, 1} is two decks, one card per draw and a single redeal.
  const KlondikeRow klondikes[] = {
      {Games::GAME_TYPE_KLONDIKE1, {1, 1, -1}},        {Games::GAME_TYPE_KLONDIKE3, {1, 3, -1}},
      {Games::GAME_TYPE_DOUBLE_KLONDIKE1, {2, 1, -1}}, {Games::GAME_TYPE_DOUBLE_KLONDIKE3, {2, 3, -1}},
      {Games::GAME_TYPE_KLONDIKE1_HARD, {1, 1, 2}},    {Games::GAME_TYPE_DOUBLE_KLONDIKE1_HARD, {2, 1, 1}},
      {Games::GAME_TYPE_TRIPLE_KLONDIKE1, {3, 1, -1}}, {Games::GAME_TYPE_TRIPLE_KLONDIKE3, {3, 3, -1}},
      {Games::GAME_TYPE_KLONDIKE1_PACK2, {1, 1, -1}},  {Games::GAME_TYPE_KLONDIKE3_PACK2, {1, 3, -1}},
  };
  for (const KlondikeRow& k : klondikes) {
    const GameKind* row = GameKinds::find(k.kind);
    ASSERT_NE(row, nullptr) << k.kind;
    EXPECT_EQ(row->family, GameFamily::Klondike) << k.kind;
    ASSERT_NE(row->klondike, nullptr) << k.kind;
    EXPECT_EQ(*row->klondike, k.rules) << k.kind;
    // The deck count stands both in the row and in its rules, and the two have to agree.
    EXPECT_EQ(row->decks, k.rules.decks) << k.kind;
    EXPECT_EQ(row->pyramid, nullptr) << k.kind;
  }
  // Freecell has neither rules pointer, so code that reads them must look at the family first.
  const GameKind* freecell = GameKinds::find(Games::GAME_TYPE_FREECELL);
  ASSERT_NE(freecell, nullptr);
  EXPECT_EQ(freecell->family, GameFamily::Freecell);
  EXPECT_EQ(freecell->pyramid, nullptr);
  EXPECT_EQ(freecell->klondike, nullptr);
  // The controller makes the family's class for every kind, and it plays the kind's numbers.
  for (const GameKind& row : GameKinds::all()) {
    ASSERT_NE(row.make, nullptr) << row.kind;
    // The factory's raw pointer is owned here, so each game is deleted at the end of its round,
    // even when a fatal check leaves the test early.
    std::unique_ptr<CardGame> game(GameKinds::makeCardGame(row.kind));
    ASSERT_NE(game, nullptr) << row.kind;
    EXPECT_EQ(game->gameType, row.kind);
    EXPECT_EQ(game->getNumDeck(), row.decks) << row.kind;
    switch (row.family) {
      case GameFamily::Pyramid:
        EXPECT_NE(dynamic_cast<Pyramid*>(game.get()), nullptr) << row.kind;
        break;
      case GameFamily::Klondike:
        // Fatal here and for Freecell, because the cast result is dereferenced below; the Pyramid
        // case only looks at the type.
        ASSERT_NE(dynamic_cast<Klondike*>(game.get()), nullptr) << row.kind;
        EXPECT_EQ(game->getNumOpenLeftover(), row.klondike->draw) << row.kind;
        // The column count follows from the kind's rules, so it is asked of them and not written
        // as a number.
        EXPECT_EQ(dynamic_cast<Klondike*>(game.get())->shuffleCount, row.klondike->columns()) << row.kind;
        break;
      case GameFamily::Freecell:
        ASSERT_NE(dynamic_cast<Freecell*>(game.get()), nullptr) << row.kind;
        // A literal, since a Freecell row has no rules record to compare with.
        EXPECT_EQ(dynamic_cast<Freecell*>(game.get())->shuffleCount, 8);
        break;
    }
  }
}

}  // namespace
