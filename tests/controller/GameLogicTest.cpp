// The controller makes its card game from the kind table: a Pyramid of the kind's rules for every
// Pyramid kind, a Klondike of the kind's decks and draws for every Klondike kind, a Freecell for
// kind 4, with the play screen's replay flags, and no card game for a kind the table does not know
// (then it logs, shows nothing and counts the game as cancelled).
#include "Classes/controller/GameLogic.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/cardgame/Games.h"
#include "Classes/rules/Freecell.h"
#include "Classes/rules/Klondike.h"
#include "Classes/rules/Pyramid.h"
#include "Classes/screens/PlayScene.h"
#include "cardgame/CardGameTestFixture.h"
#include "engine/scene/Node.h"
#include "support/DealtPyramid.h"
#include "support/LogCapture.h"

namespace {

class ControllerTest : public cardtest::CardGameTest {
 protected:
  /// The controller for the kind on a fresh play screen, set up: its card game made and dealt.
  Solitaire::GameLogic* setUp(int kind, CardGame* attached = nullptr) {
    openScreen();
    table.makeController(kind, -1, -1, attached);
    logic->setup();
    return logic;
  }
};

TEST_F(ControllerTest, MakesThePyramidOfEachPyramidKind) {
  struct Row {
    int kind;
    int targetSum;
    bool allOpen;
  };
  const Row rows[] = {{Games::GAME_TYPE_PYRAMID, 13, false},
                      {Games::GAME_TYPE_PYRAMID2, 13, true},
                      {Games::GAME_TYPE_PYRAMID_14, 14, false},
                      {Games::GAME_TYPE_PYRAMID2_14, 14, true},
                      {Games::GAME_TYPE_PYRAMID_VERY_EASY, 13, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    setUp(row.kind);
    auto* game = dynamic_cast<Pyramid*>(logic->mCardGame);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameType, row.kind);
    EXPECT_EQ(game->logic, logic);
    EXPECT_EQ(game->targetSum, row.targetSum);
    EXPECT_EQ(game->allOpen, row.allOpen);
    EXPECT_EQ(game->pyramidCards.size(), 28u);
    EXPECT_FALSE(logic->isCanceledGame());
    EXPECT_FALSE(game->autoPlayMode);
    EXPECT_FALSE(game->demoMode);
  }
}

TEST_F(ControllerTest, TheGameItMakesPlaysTheReplayThePlayScreenWasOpenedFor) {
  PlayScene::autoPlay = PlayScene::demoPlay = true;
  setUp(Games::GAME_TYPE_PYRAMID);
  ASSERT_NE(logic->mCardGame, nullptr);
  EXPECT_TRUE(logic->mCardGame->autoPlayMode);
  EXPECT_TRUE(logic->mCardGame->demoMode);
}

TEST_F(ControllerTest, AnAttachedGameIsWiredAsItIs) {
  auto* dealt = new play_test::DealtPyramid(Games::GAME_TYPE_PYRAMID2, "");
  PlayScene::autoPlay = true;
  setUp(Games::GAME_TYPE_PYRAMID2, dealt);
  EXPECT_EQ(logic->mCardGame, dealt);
  EXPECT_EQ(dealt->logic, logic);
  EXPECT_FALSE(dealt->autoPlayMode);
}

TEST_F(ControllerTest, MakesTheColumnGameOfEachKlondikeKindAndFreecell) {
  struct Row {
    int kind;
    std::size_t columns;
    std::size_t stock;  // real cards left on the stock after the deal
    int draw;
  };
  const Row rows[] = {
      {Games::GAME_TYPE_KLONDIKE1, 7, 24, 1},         {Games::GAME_TYPE_KLONDIKE3, 7, 24, 3},
      {Games::GAME_TYPE_DOUBLE_KLONDIKE1, 9, 59, 1},  {Games::GAME_TYPE_DOUBLE_KLONDIKE3, 9, 59, 3},
      {Games::GAME_TYPE_KLONDIKE1_HARD, 7, 24, 1},    {Games::GAME_TYPE_DOUBLE_KLONDIKE1_HARD, 9, 59, 1},
      {Games::GAME_TYPE_TRIPLE_KLONDIKE1, 13, 65, 1}, {Games::GAME_TYPE_TRIPLE_KLONDIKE3, 13, 65, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    setUp(row.kind);
    auto* game = dynamic_cast<Klondike*>(logic->mCardGame);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameType, row.kind);
    EXPECT_EQ(game->logic, logic);
    ASSERT_EQ(game->shuffleLists.size(), row.columns);
    for (std::size_t c = 0; c < row.columns; ++c) EXPECT_EQ(game->shuffleLists[c].size(), c + 2);
    EXPECT_EQ(game->leftoverCards.size(), row.stock + 1);
    EXPECT_EQ(game->getNumOpenLeftover(), row.draw);
    EXPECT_FALSE(logic->isCanceledGame());
  }
  setUp(Games::GAME_TYPE_FREECELL);
  auto* freecell = dynamic_cast<Freecell*>(logic->mCardGame);
  ASSERT_NE(freecell, nullptr);
  for (std::size_t c = 0; c < 8; ++c) EXPECT_EQ(freecell->shuffleLists[c].size(), c < 4 ? 8u : 7u);
  EXPECT_EQ(freecell->freecellCards.size(), 4u);
}

TEST_F(ControllerTest, AKindTheTableDoesNotKnowGetsNoGameAndShowsNothing) {
  for (const int kind : {9, 115, 903}) {
    SCOPED_TRACE(kind);
    engine::testsupport::LogCapture log;
    setUp(kind);
    EXPECT_EQ(logic->mCardGame, nullptr);
    EXPECT_TRUE(logic->isCanceledGame());
    EXPECT_TRUE(log.has("no card game for kind " + std::to_string(kind))) << log.text();
    EXPECT_TRUE(table.area->getChildren().empty());
    // Play asks of the controller then do nothing.
    logic->start();
    logic->onUndo();
    logic->onHint();
    engine::VarMap saved;
    logic->save(saved);
    EXPECT_TRUE(saved.empty());
    EXPECT_FALSE(table.scene->saveGame());
  }
}

}  // namespace
