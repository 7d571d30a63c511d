// Hints: moves reported by the dead-end search are collected only while a hint is wanted; the cards
// wiggle, or the no-moves toast shows.
#include <gtest/gtest.h>

#include "CardGameTestFixture.h"
#include "Classes/foundation/LocalizedString.h"
#include "engine/actions/Actions.h"
#include "engine/scene/TextLabel.h"

namespace cardtest {
namespace {

// A test game whose search reports two moves: column 0 onto 1, and column 2 onto the foundation.
class HintingGame : public TestTableGame {
 public:
  using TestTableGame::TestTableGame;
  // Hints are a by-product of the dead-end search, so the override reports its moves from there. A
  // null partner stands for a move that has no second card to show. Returning false keeps the game
  // going.
  bool isGameOver() override {
    registHint(columns[0].back(), columns[1].back());
    registHint(columns[2].back(), nullptr);
    return false;
  }
};

class CardGameHintsTest : public CardGameTest {
 protected:
  // The three seconds let the opening deal come to rest, because cards still moving get no hint.
  HintingGame* dealHinting() {
    HintingGame* game = start<HintingGame>(Screen::Live);
    run(3.0);
    return game;
  }
  static bool toastShown(PlayScene* scene) { return shownToast(scene) != nullptr; }
};

TEST_F(CardGameHintsTest, ReportsOutsideAHintSearchCollectNothing) {
  HintingGame* game = dealHinting();
  // Emptied first, so whatever an earlier search left cannot be mistaken for a new report.
  game->hintCards.clear();
  game->isGameOver();
  EXPECT_TRUE(game->hintCards.empty());
}

TEST_F(CardGameHintsTest, EveryReportedMoveIsCollectedAndWiggles) {
  HintingGame* game = dealHinting();
  EXPECT_TRUE(game->isExistHint());
  EXPECT_FALSE(game->hintSearch);
  game->hintCards.clear();
  game->showHint();
  // Three cards for two moves, in the order reported: the null partner adds none.
  EXPECT_EQ(game->hintCards,
            (CardList{game->columns[0].back(), game->columns[1].back(), game->columns[2].back()}));
  EXPECT_TRUE(TCard::inHint);
  for (TCard* card : game->hintCards) EXPECT_GT(card->getNumberOfRunningActions(), 0);
  EXPECT_FALSE(toastShown(game->playScene()));
  run(1.5);
  EXPECT_FALSE(TCard::inHint);
}

TEST_F(CardGameHintsTest, ASecondHintWhileTheFirstWigglesDoesNothing) {
  HintingGame* game = dealHinting();
  game->showHint();
  ASSERT_TRUE(TCard::inHint);
  // Emptying the list shows whether the second call searches again; a new search would fill it.
  game->hintCards.clear();
  game->showHint();
  EXPECT_TRUE(game->hintCards.empty());
  run(1.5);
}

TEST_F(CardGameHintsTest, WithHintsSwitchedOffTheNoMovesToastShows) {
  HintingGame* game = dealHinting();
  SolitaireOptions::getInstance()->enableHint = false;
  game->showHint();
  EXPECT_TRUE(game->hintCards.empty());
  EXPECT_FALSE(TCard::inHint);
  const Toast* toast = shownToast(game->playScene());
  ASSERT_NE(toast, nullptr);
  ASSERT_NE(toast->textLabel, nullptr);
  EXPECT_EQ(toast->textLabel->getText(), LocalizedString("手詰まりです..."));
  // The two runs bracket the toast's life: still there after 1.9 seconds, gone by 2.1.
  run(1.9);
  EXPECT_TRUE(toastShown(game->playScene()));
  run(0.2);
  EXPECT_FALSE(toastShown(game->playScene()));
}

TEST_F(CardGameHintsTest, MovingCardsGetNoHint) {
  HintingGame* game = dealHinting();
  // The glide keeps one hinted card busy for a second. The search still collects all three cards,
  // but none of them wiggles.
  game->columns[1].back()->runAction(engine::act::glideTo(1.0f, engine::Vec2(5, 5)));
  game->showHint();
  EXPECT_EQ(game->hintCards.size(), 3u);
  EXPECT_FALSE(TCard::inHint);
  run(1.1);
}

}  // namespace
}  // namespace cardtest
