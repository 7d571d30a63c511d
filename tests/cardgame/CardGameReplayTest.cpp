// Replay of a move list on the small test game: the cards a move takes, where they land, one flashed
// and counted move per step, the clear after the last move, refused moves, and the speed switch.
#include <gtest/gtest.h>

#include "CardGameTestFixture.h"
#include "Classes/foundation/MyHelpers.h"
#include "engine/ui/PushButton.h"

namespace cardtest {
namespace {

using Item = AutoPlayManager::PlayItem;

// Reads one move: kind, pile and index of the source, the same three for the target, then
// optionally a card count. A text that does not parse fails the test but still returns the item,
// so the test runs on.
Item parsed(const std::string& text) {
  Item item;
  EXPECT_TRUE(AutoPlayManager::parseItem(text, &item)) << text;
  return item;
}

class CardGameReplayTest : public CardGameTest {};

TEST_F(CardGameReplayTest, TheStockGivesItsCardsUpwardsInReverseAndTheWasteDownwards) {
  TestTableGame* game = deal();
  const CardList& stock = game->leftoverCards;
  ASSERT_GE(stock.size(), 8u);
  // Three cards from index 5 of the stock, kind 2: the run goes up to index 7 and is handed over
  // from its far end, 7, 6, 5.
  EXPECT_EQ(game->createAutoMoveTarget(parsed("2-0-5-3-0-0-3"), stock),
            (CardList{stock[7], stock[6], stock[5]}));
  // The waste, kind 3, counts down from the index named, giving 5 and 4; a column, kind 0, counts
  // up and keeps the order, giving 5 and 6.
  EXPECT_EQ(game->createAutoMoveTarget(parsed("3-0-5-2-0-0-2"), stock), (CardList{stock[5], stock[4]}));
  EXPECT_EQ(game->createAutoMoveTarget(parsed("0-0-5-0-1-0-2"), stock), (CardList{stock[5], stock[6]}));
}

TEST_F(CardGameReplayTest, ASourcePastThePileEndTakesNothing) {
  TestTableGame* game = deal();
  const CardList& column = game->columns[0];
  // The column holds three cards. Index 3 is one past the end, two cards from index 2 would need
  // index 3, and three cards counted down from index 1 would need index -1. A run that fits only
  // in part gives no cards at all.
  EXPECT_TRUE(game->createAutoMoveTarget(parsed("0-0-3-0-1-3"), column).empty());
  EXPECT_TRUE(game->createAutoMoveTarget(parsed("0-0-2-0-1-3-2"), column).empty());
  EXPECT_TRUE(game->createAutoMoveTarget(parsed("3-0-1-0-1-3-3"), column).empty());
}

TEST_F(CardGameReplayTest, TheSecondCardOntoAColumnLandsOneFanStepBelowTheFirst) {
  TestTableGame* game = deal();
  const Item item = parsed("0-0-1-0-1-3-2");
  const engine::Vec2 first(50, 300);
  // The move puts its first card at place 3 of the target column, so place 4 belongs to the second
  // card. Its point is worked out from where the first one landed, one fan step lower.
  EXPECT_EQ(game->getPointTypesAutoMove(item, 4, first, game->columns[0][2]),
            engine::Vec2(50, 300 - static_cast<float>(game->openFanStep)));
  // The first card of a move onto a column has no point of its own in the base game.
  EXPECT_EQ(game->getPointTypesAutoMove(item, 3, engine::Vec2(-1, -1), game->columns[0][1]),
            engine::Vec2(-1, -1));
}

TEST_F(CardGameReplayTest, AStepFlashesCountsAndMovesThenTheLastMoveClearsTheGame) {
  TestTableGame* game = deal(Screen::Live);
  run(3.0);
  game->autoPlayMode = true;
  game->tapHighlight = MyHelpers::createSprite("card_tap_highlight");
  ASSERT_NE(game->tapHighlight, nullptr);
  game->playArea()->addChild(game->tapHighlight);
  TCard* moved = game->columns[0][2];
  // A single move, so this step is also the last one and must lead to the clear.
  ASSERT_TRUE(game->autoPlayManager.load("0-0-2-0-1-3"));
  const int movesBefore = game->cardMoveCount;
  ASSERT_TRUE(game->autoMoveTo(true));
  // The move is counted at once, while the card stays in its pile until the flash ends. The code
  // between the two must not assume the piles already changed.
  EXPECT_EQ(game->cardMoveCount, movesBefore + 1);
  EXPECT_EQ(game->columns[0].size(), 3u);  // the move waits for the flash
  EXPECT_TRUE(game->tapHighlight->isVisible());
  run(0.2);
  EXPECT_FALSE(game->tapHighlight->isVisible());
  EXPECT_EQ(game->columns[1].back(), moved);
  // The card's own list index must follow it to column 1, not only the pile's contents.
  EXPECT_EQ(moved->getListIndex(), 1);
  run(0.2);
  EXPECT_EQ(game->autoPlayManager.getCount(), 0);
  EXPECT_TRUE(game->cleared);
}

TEST_F(CardGameReplayTest, MovesAreReplayedOneStepApart) {
  TestTableGame* game = deal(Screen::Live);
  run(3.0);
  game->autoPlayMode = true;
  // The moves build on each other: columns 1 and 3 each receive a fourth card at place 3, and the
  // third move takes that new card of column 1 to place 2 of column 2, which the second move
  // freed.
  ASSERT_TRUE(game->autoPlayManager.load("0-0-2-0-1-3,0-2-2-0-3-3,0-1-3-0-2-2"));
  game->autoMoveCard();
  // One step is the 0.8 second wait plus 0.35 seconds for the flash and the move.
  run(0.8 + 0.35);
  EXPECT_EQ(game->autoPlayManager.getCount(), 2);
  run(0.8 + 0.35);
  EXPECT_EQ(game->autoPlayManager.getCount(), 1);
  // Changed in the middle of the replay: the third move must be done after 0.65 seconds, sooner
  // than the old wait alone would allow.
  game->replayStep = 0.3f;
  run(0.3 + 0.35);
  EXPECT_EQ(game->autoPlayManager.getCount(), 0);
  EXPECT_TRUE(game->cleared);
}

TEST_F(CardGameReplayTest, MovesNamingMissingPilesOrBaseCardsAreRefusedAndStayQueued) {
  TestTableGame* game = deal(Screen::Live);
  run(3.0);
  for (const char* move : {"0-9-2-0-1-3", "0-0-2-0-9-3", "7-0-0-0-1-3", "2-0-0-3-0-0", "0-0-2-1-0-0-0-9-0",
                           "0-0-2-1-0-0-0-0-2", "0-0-9-0-1-3"}) {
    ASSERT_TRUE(game->autoPlayManager.load(move));
    const int moves = game->cardMoveCount;
    EXPECT_FALSE(game->autoMoveTo(true)) << move;
    // A refused move changes nothing: it stays queued and uncounted, so the refusal has to come
    // before any side effect.
    EXPECT_EQ(game->autoPlayManager.getCount(), 1) << move;
    EXPECT_EQ(game->cardMoveCount, moves) << move;
  }
  EXPECT_FALSE(game->cleared);
}

// The piles of the test game as card lists, to compare before and after.
std::vector<CardList> pilesOf(TestTableGame& game) {
  // The lists are copied, so a snapshot does not follow later changes on the table; two snapshots
  // are equal when the same cards lie in the same order in every pile.
  std::vector<CardList> piles;
  for (const auto& [type, lists] : game.createTypesLists()) {
    for (const CardList* pile : lists) piles.push_back(*pile);
  }
  return piles;
}

TEST_F(CardGameReplayTest, AWholeListIsCheckedOnCopiesOfThePilesAndLeavesTheTableAsItWas) {
  TestTableGame* game = deal();
  const std::vector<CardList> before = pilesOf(*game);
  ASSERT_TRUE(game->autoPlayManager.load("0-0-2-0-1-3,0-2-2-0-3-3,0-1-3-0-2-2"));
  EXPECT_TRUE(game->checkReplayMoves());
  EXPECT_EQ(pilesOf(*game), before);
  // The check reads the queue without using it up, so the replay can still play all three moves.
  EXPECT_EQ(game->autoPlayManager.getCount(), 3);
  // Each move is checked against the piles the moves before it leave: column 0 keeps two cards
  // after the first move, so a second move from its index 2 names no card.
  ASSERT_TRUE(game->autoPlayManager.load("0-0-2-0-1-3,0-0-2-0-1-4"));
  EXPECT_FALSE(game->checkReplayMoves());
  EXPECT_EQ(pilesOf(*game), before);
}

// A list of moves with a fault in it; the name becomes the suffix of the test's name.
struct BadListRow {
  const char* name;
  const char* moves;
};

class ReplayListCheckTest : public CardGameTest, public testing::WithParamInterface<BadListRow> {};

TEST_P(ReplayListCheckTest, ABadMoveAnywhereRefusesTheReplayBeforeItsFirstMove) {
  TestTableGame* game = deal(Screen::Live);
  run(3.0);
  game->autoPlayMode = true;
  const std::vector<CardList> before = pilesOf(*game);
  ASSERT_TRUE(game->autoPlayManager.load(GetParam().moves));
  const int moves = game->cardMoveCount;
  game->autoMoveCard();
  // Longer than one step, so a first move that was let through would have been played by now.
  run(0.8 + 0.5);
  // Nothing is played or counted, and no move is left to stall on.
  EXPECT_EQ(game->autoPlayManager.getCount(), 0);
  EXPECT_EQ(game->cardMoveCount, moves);
  EXPECT_EQ(pilesOf(*game), before);
  EXPECT_FALSE(game->cleared);
  // The mark says that the check has run, not that the list passed it.
  EXPECT_TRUE(game->replayListChecked);
}

// Every row opens with a good move. Checking only the move about to be played would let that one
// through, so the rows prove that the whole list is examined before the first card moves. In the
// last row the trailing 0-0-3 points at index 3 of column 0, which has two cards left by then.
INSTANTIATE_TEST_SUITE_P(Rows, ReplayListCheckTest,
                         testing::Values(BadListRow{"MissingSourcePile", "0-0-2-0-1-3,0-9-2-0-1-3"},
                                         BadListRow{"MissingTargetPile", "0-0-2-0-1-3,0-2-2-0-9-3"},
                                         BadListRow{"MissingPileKind", "0-0-2-0-1-3,7-0-0-0-1-3"},
                                         BadListRow{"CardPastThePileEnd", "0-0-2-0-1-3,0-1-9-0-2-2"},
                                         BadListRow{"CardTakenByAnEarlierMove", "0-0-2-0-1-3,0-0-2-0-1-4"},
                                         BadListRow{"MissingPartnerCard", "0-0-2-0-1-3,0-2-2-0-3-9-0-0-3"}),
                         [](const testing::TestParamInfo<BadListRow>& row) {
                           return std::string(row.param.name);
                         });

TEST_F(CardGameReplayTest, AGoodListIsCheckedOnceAndPlaysToTheClear) {
  TestTableGame* game = deal(Screen::Live);
  run(3.0);
  game->autoPlayMode = true;
  ASSERT_TRUE(game->autoPlayManager.load("0-0-2-0-1-3,0-2-2-0-3-3,0-1-3-0-2-2"));
  game->autoMoveCard();
  run(0.8 + 0.35);
  EXPECT_TRUE(game->replayListChecked);
  EXPECT_EQ(game->autoPlayManager.getCount(), 2);
  // The two moves left, each with its full wait and its flash.
  run(2 * (0.8 + 0.35));
  EXPECT_EQ(game->autoPlayManager.getCount(), 0);
  EXPECT_TRUE(game->cleared);
}

TEST_F(CardGameReplayTest, AnEmptyQueueMovesNothing) {
  TestTableGame* game = deal();
  EXPECT_FALSE(game->autoMoveTo(true));
}

TEST_F(CardGameReplayTest, TappingTheTableInAReplaySwitchesTheSpeedAndDimsTheButtonInEffect) {
  TestTableGame* game = deal(Screen::Live);
  PlayScene* scene = game->playScene();
  ASSERT_NE(scene, nullptr);
  engine::Ref<engine::PushButton> normal = engine::PushButton::create();
  engine::Ref<engine::PushButton> fast = engine::PushButton::create();
  // The scene keeps plain pointers, while the two Refs above own the buttons.
  scene->demoSpeed1Button = normal.get();
  scene->demoSpeed2Button = fast.get();
  // Outside a replay the tap is not taken, so it stays free for other use.
  EXPECT_FALSE(game->onSingleTapBack());
  game->autoPlayMode = true;
  EXPECT_TRUE(game->onSingleTapBack());
  // Each tap switches between 0.8 and 0.3 seconds. The button of the speed in effect is dimmed to
  // 127 and disabled, which leaves the other one as the choice still open.
  EXPECT_FLOAT_EQ(game->replayStep, 0.3f);
  EXPECT_EQ(fast->getOpacity(), 127);
  EXPECT_FALSE(fast->isEnabled());
  EXPECT_EQ(normal->getOpacity(), 255);
  EXPECT_TRUE(normal->isEnabled());
  EXPECT_TRUE(game->onSingleTapBack());
  EXPECT_FLOAT_EQ(game->replayStep, 0.8f);
  EXPECT_EQ(normal->getOpacity(), 127);
  EXPECT_TRUE(fast->isEnabled());
  // Cleared before the Refs go out of scope, or the scene would be left pointing at destroyed
  // buttons.
  scene->demoSpeed1Button = scene->demoSpeed2Button = nullptr;
}

TEST_F(CardGameReplayTest, TheBaseGameNamesOnlyItsStockAndWaste) {
  TestTableGame* game = deal();
  // The qualified call goes past the test game's own override, which also names its columns.
  CardGame::TypesLists types = game->CardGame::createTypesLists();
  ASSERT_EQ(types.size(), 2u);
  // The lists hold pointers to the game's own piles, not copies, so a move made through them
  // changes the table.
  EXPECT_EQ(types[CardGame::LISTTYPE_LEFTOVER + 0], std::vector<CardList*>{&game->leftoverCards});
  EXPECT_EQ(types[CardGame::LISTTYPE_LEFTOVEROPEN + 0], std::vector<CardList*>{&game->leftoverOpenCards});
}

}  // namespace
}  // namespace cardtest
