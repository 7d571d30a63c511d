// The Pyramid playing a move list by itself (replay mode): the built-in demonstrations and fetched
// stored solutions replay to a clear on the manual clock through the game's pile map, points and
// after-move hook; the speed switch, redeals and the two-slot waste during a replay; a move
// naming a card that is not there leaves the replay standing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/cardgame/DemoPlayData.h"
#include "Classes/cardgame/TCard.h"
#include "engine/core/Runtime.h"
#include "rules/PyramidGameFixture.h"
#include "rules/StoredPyramidDeals.h"

namespace pyramid_test {
namespace {

// Far more manual-clock time than any list needs: a move lasts under 1.5 s at the normal step.
constexpr float kReplayLimit = 400.0f;

int redealsIn(const std::vector<AutoPlayManager::PlayItem>& items) {
  int n = 0;
  for (const auto& m : items)
    n += m.fromType == CardGame::LISTTYPE_LEFTOVEROPEN && m.toType == CardGame::LISTTYPE_LEFTOVER;
  return n;
}

class PyramidReplayTest : public PyramidGameTest {
 protected:
  // Checks the table once the replay has cleared it.
  void expectClearedByReplay(std::size_t moveCount) {
    EXPECT_TRUE(game->cleared);
    EXPECT_TRUE(game->pyramidCards.empty());
    EXPECT_EQ(game->autoPlayManager.getCount(), 0);
    EXPECT_EQ(game->cardMoveCount, int(moveCount));
    EXPECT_EQ(game->alignmentCards.size() + game->leftoverOpenCards.size() + game->leftoverCards.size(), 53u);
    for (TCard* c : game->alignmentCards) EXPECT_EQ(c->getListType(), int(CardGame::LISTTYPE_ALIGNMENT));
    // A replay is no clear of the player's.
    EXPECT_FALSE(logic->mClearedResult);
  }
};

class DemonstrationReplayTest : public PyramidReplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemonstrationReplayTest, TheDemonstrationReplaysToAClear) {
  const int kind = GetParam();
  const std::vector<std::string> demo = DemoPlayData::getDemoWinningDealAndAutoPlayData(kind);
  ASSERT_EQ(demo.size(), 2u);
  const auto items = moves(demo[1]);
  startReplay(kind, ReplaySource::Demonstration);
  ASSERT_EQ(game->autoPlayManager.getCount(), int(items.size()));
  ASSERT_EQ(game->pyramidCards.size(), 28u);
  const float seconds = runUntilCleared(kReplayLimit);
  ASSERT_TRUE(game->cleared) << "moves left " << game->autoPlayManager.getCount() << " after " << seconds
                             << " s";
  expectClearedByReplay(items.size());
  EXPECT_EQ(game->restLeftover, 2 - redealsIn(items));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DemonstrationReplayTest, ::testing::Values(5, 6, 7, 8, 116));

class FetchedReplayTest : public PyramidReplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(FetchedReplayTest, AStoredSolutionHandedOverReplaysToAClear) {
  const int kind = GetParam();
  const std::vector<dealdb::DatabaseRow> rows =
      kind == 5 || kind == 6 ? packagedSample(kind, 1) : generatedRows(kind, 1, 3);
  ASSERT_EQ(rows.size(), 1u);
  const auto items = moves(rows[0].solution);
  startReplay(kind, ReplaySource::Fetched, rows[0].cards, rows[0].solution);
  ASSERT_EQ(game->autoPlayManager.getCount(), int(items.size()));
  runUntilCleared(kReplayLimit);
  ASSERT_TRUE(game->cleared) << "moves left " << game->autoPlayManager.getCount();
  expectClearedByReplay(items.size());
}

INSTANTIATE_TEST_SUITE_P(Kinds, FetchedReplayTest, ::testing::Values(5, 6, 116));

TEST_F(PyramidReplayTest, ATapOnTheTableSwitchesToTheFastStep) {
  const std::vector<std::string> demo = DemoPlayData::getDemoWinningDealAndAutoPlayData(5);
  ASSERT_EQ(demo.size(), 2u);
  startReplay(5, ReplaySource::Demonstration);
  const float normal = runUntilCleared(kReplayLimit);
  ASSERT_TRUE(game->cleared);
  startReplay(5, ReplaySource::Demonstration);
  ASSERT_TRUE(game->onSingleTapBack());  // a tap on the empty table switches the step
  EXPECT_FLOAT_EQ(game->replayStep, 0.3f);
  const float fast = runUntilCleared(kReplayLimit);
  ASSERT_TRUE(game->cleared);
  // Each move waits for its step, so the difference is 0.5 s per move.
  const float perMove = (normal - fast) / float(moves(demo[1]).size());
  EXPECT_NEAR(perMove, 0.5f, 0.06f);
}

TEST_F(PyramidReplayTest, AMoveNamingAMissingCardLeavesTheReplayStanding) {
  const std::vector<dealdb::DatabaseRow> rows = packagedSample(5, 1);
  ASSERT_EQ(rows.size(), 1u);
  // A king alone from pyramid position 40 (the pyramid has 28 cards), then the stored solution.
  startReplay(5, ReplaySource::Fetched, rows[0].cards, "0-0-40-1-0-0," + rows[0].solution);
  const int queued = game->autoPlayManager.getCount();
  ASSERT_GT(queued, 1);
  runUntilCleared(30.0f);
  EXPECT_FALSE(game->cleared);
  // The whole list is checked before its first move: it is refused, and nothing is played.
  EXPECT_EQ(game->autoPlayManager.getCount(), 0);
  EXPECT_EQ(game->pyramidCards.size(), 28u);
  EXPECT_EQ(game->cardMoveCount, 0);
}

// Steps the replay move by move, checking the table after each move has ended.
class ReplayStepTest : public PyramidReplayTest {
 protected:
  // The check runs once the move and its follow-up animations have ended, before the next
  // step's delay is over.
  template <typename Check>
  void eachStep(const Check& check) {
    int left = game->autoPlayManager.getCount();
    float checkAt = -1;
    for (float t = 0; t < kReplayLimit && !game->cleared; t += 0.05f) {
      engine::Runtime::instance().step(0.05f);
      if (game->autoPlayManager.getCount() != left) {
        left = game->autoPlayManager.getCount();
        checkAt = t + 0.2f;
      }
      if (checkAt < 0 || t < checkAt) continue;
      checkAt = -1;
      check();
      if (HasFatalFailure()) return;
    }
  }
};

TEST_F(ReplayStepTest, TwoSlotWasteKeepsTheCardBelowTheTopInTheSecondSlot) {
  const std::vector<std::string> demo = DemoPlayData::getDemoWinningDealAndAutoPlayData(116);
  ASSERT_EQ(demo.size(), 2u);
  startReplay(116, ReplaySource::Demonstration);
  int withTwo = 0;
  eachStep([&] {
    const CardList& waste = game->leftoverOpenCards;
    for (std::size_t i = 0; i + 1 < waste.size(); ++i)
      ASSERT_EQ(waste[i]->getValue1(), 1) << "waste card " << i;
    if (waste.size() < 2) return;
    ++withTwo;
    TCard* top = waste.back();
    TCard* below = waste[waste.size() - 2];
    if (top->getValue1() == 0) {
      EXPECT_GT(std::abs(top->getPositionX() - below->getPositionX()), float(TCard::mStandardWidth));
      EXPECT_EQ(game->countTouchableLeftoverOpen(), 2);
    }
    EXPECT_TRUE(top->touchable);
  });
  EXPECT_TRUE(game->cleared);
  EXPECT_GT(withTwo, 0);
}

TEST_F(ReplayStepTest, PyramidCardsTurnUpAndPlayOnceUncovered) {
  const std::vector<std::string> demo = DemoPlayData::getDemoWinningDealAndAutoPlayData(5);
  ASSERT_EQ(demo.size(), 2u);
  startReplay(5, ReplaySource::Demonstration);
  eachStep([&] {
    for (TCard* c : game->pyramidCards) {
      const bool uncovered = !game->hasChildren(c);
      EXPECT_EQ(c->isOpen(), uncovered) << c->key;
      EXPECT_EQ(c->touchable, uncovered) << c->key;
    }
  });
  EXPECT_TRUE(game->cleared);
}

}  // namespace
}  // namespace pyramid_test
