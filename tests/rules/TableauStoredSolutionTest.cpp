// Stored solutions of every Klondike kind and of Freecell, from a deal database the deal tool builds
// for the test, played move by move through the real games to the clear: once with every move of
// the list made by the driver, once with the game making its own automatic moves on the manual
// clock. Every move before the automatic finish is then undone in reverse, each undo giving back
// the table as it stood before that move, down to the deal as dealt.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "rules/StoredDeals.h"
#include "rules/TableauGameFixture.h"

namespace tableau_test {
namespace {

constexpr unsigned kSeed = 7;
// A board large enough that every card of a squeezed column still shows a strip to touch.
constexpr engine::Size kBoard{640, 800};

class StoredSolutionTest : public TableauGameTest,
                           public ::testing::WithParamInterface<std::tuple<int, AutoMoves>> {
 protected:
  std::size_t homeCards() const {
    std::size_t n = 0;
    for (const CardList& f : game->alignmentLists) n += f.size() - 1;
    return n;
  }
};

TEST_P(StoredSolutionTest, PlaysToTheClearAndUndoesBackToTheDeal) {
  const auto [kind, mode] = GetParam();
  autoMoves = mode;
  const std::vector<dealdb::DatabaseRow> rows = livetable::generatedRows(kind, 1, kSeed);
  ASSERT_EQ(rows.size(), 1u) << "no stored deal of kind " << kind;
  const dealdb::DatabaseRow& row = rows.front();
  SCOPED_TRACE("deal " + row.cards);
  const auto items = moves(row.solution);
  ASSERT_FALSE(items.empty());

  start(kind, row.cards, nullptr, kBoard);
  const TableState dealt = state();
  const std::size_t finishAt = playUntilFinish(items, 0, items.size());
  ASSERT_FALSE(HasFatalFailure());
  // The game finishes by itself once only the sorting is left.
  runUntilCleared(600.0f);
  EXPECT_TRUE(game->autoCompleting || game->cleared);
  EXPECT_TRUE(game->cleared);
  EXPECT_TRUE(logic->mClearedResult);
  EXPECT_EQ(homeCards(), game->allCards.size());
  // The last card's points and the clear bonus are in the score the game ended with.
  EXPECT_EQ(logic->mScorePoint, game->scorePoint);
  if (mode == AutoMoves::GameMakesThem) {
    EXPECT_GT(skippedMoves, 0) << "the game made none of the list's automatic moves";
    return;
  }

  // Every move up to the one that started the finish, then undone one by one.
  const std::size_t played = finishAt > 0 ? finishAt - 1 : 0;
  start(kind, row.cards, nullptr, kBoard);
  ASSERT_EQ(state(), dealt);
  std::vector<TableState> before;
  for (std::size_t i = 0; i < played; ++i) {
    before.push_back(state());
    play(items[i]);
    ASSERT_FALSE(HasFatalFailure()) << "move " << i;
    ASSERT_FALSE(game->autoCompleting) << "move " << i;
  }
  for (std::size_t i = played; i-- > 0;) {
    ASSERT_TRUE(game->undo()) << "undo of move " << i;
    settle();
    ASSERT_EQ(state(), before[i]) << "after the undo of move " << i;
  }
  EXPECT_EQ(state(), dealt);
  EXPECT_FALSE(game->undo());
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<int, AutoMoves>>& info) {
  const bool own = std::get<1>(info.param) == AutoMoves::GameMakesThem;
  return "Kind" + std::to_string(std::get<0>(info.param)) + (own ? "_GameMovesByItself" : "_MovesAsWritten");
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoredSolutionTest,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3, 112, 113, 117, 118, 4),
                                            ::testing::Values(AutoMoves::AsWritten,
                                                              AutoMoves::GameMakesThem)),
                         caseName);

}  // namespace
}  // namespace tableau_test
