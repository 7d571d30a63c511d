// The game's kind table: the same kinds as the deal tool's table, with the same families and deck
// counts, the same kinds as the names table, and a card game class for the Pyramid kinds only.
#include <gtest/gtest.h>

#include <string>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/controller/GameKinds.h"
#include "tools/dealdb/common/Kinds.h"

namespace {

using Solitaire::GameFamily;
using Solitaire::GameKind;
using Solitaire::GameKinds;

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

TEST(GameKinds, AreTheDealToolsKindsWithTheirFamiliesAndDecks) {
  for (const dealdb::KindInfo& tool : dealdb::allKinds()) {
    const GameKind* row = GameKinds::find(tool.kind);
    ASSERT_NE(row, nullptr) << tool.name;
    EXPECT_EQ(nameOf(row->family), nameOf(tool.family)) << tool.name;
    EXPECT_EQ(row->decks, tool.decks) << tool.name;
  }
  for (const GameKind& row : GameKinds::all()) {
    // The add-on pack kinds live in the second database, which the deal tool does not make.
    EXPECT_EQ(dealdb::kindInfo(row.kind).has_value(), !DatabaseManager::isDB2(row.kind)) << row.kind;
  }
}

TEST(GameKinds, EveryKindHasItsNameAndOnlyOneRow) {
  int previous = -1;
  for (const GameKind& row : GameKinds::all()) {
    EXPECT_GT(row.kind, previous) << "kinds in kind-number order, each once";
    previous = row.kind;
    EXPECT_NE(std::string(Games::gameNameKey(row.kind)), "") << row.kind;
    EXPECT_EQ(GameKinds::find(row.kind), &row);
  }
  for (const int unknown : {-1, 9, 115, 119, 900, 903}) {
    EXPECT_EQ(GameKinds::find(unknown), nullptr) << unknown;
    EXPECT_EQ(GameKinds::makeCardGame(unknown), nullptr) << unknown;
  }
}

TEST(GameKinds, OnlyThePyramidKindsHaveACardGameAndEachPlaysItsRules) {
  struct Row {
    int kind;
    PyramidRules::Kind rules;
  };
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
    EXPECT_NE(row->make, nullptr) << p.kind;
    ASSERT_NE(row->pyramid, nullptr) << p.kind;
    EXPECT_EQ(*row->pyramid, p.rules) << p.kind;
  }
  for (const GameKind& row : GameKinds::all()) {
    if (row.family == GameFamily::Pyramid) continue;
    // Klondike and Freecell have no class in this build.
    EXPECT_EQ(row.make, nullptr) << row.kind;
    EXPECT_EQ(row.pyramid, nullptr) << row.kind;
  }
}

}  // namespace
