// Stored solutions played through the real Pyramid on the real card game core: a sample of the
// packaged database's deals (kinds 5 and 6) and of deals the tool stores for kinds 7, 8 and 116,
// each played move by move to a clear, once with every draw as written and once with the game's
// own stock draws on (the stored lists hold no draw the game makes by itself).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Classes/foundation/SolitaireOptions.h"
#include "rules/PyramidGameFixture.h"
#include "rules/StoredPyramidDeals.h"

namespace pyramid_test {
namespace {

constexpr int kPackagedSample = 4;
constexpr int kGeneratedSample = 3;
constexpr unsigned kGeneratedSeed = 7;

std::vector<dealdb::DatabaseRow> sampleOf(int kind) {
  if (kind == 5 || kind == 6) return packagedSample(kind, kPackagedSample);
  return generatedRows(kind, kGeneratedSample, kGeneratedSeed);
}

class StoredSolutionSampleTest : public PyramidGameTest,
                                 public ::testing::WithParamInterface<std::tuple<int, StockDraws>> {};

TEST_P(StoredSolutionSampleTest, EveryStoredSolutionOfTheSampleClears) {
  const auto [kind, draws] = GetParam();
  stockDraws = draws;
  SolitaireOptions::getInstance()->enableAutoOpenStock = draws == StockDraws::SkipGameMadeDraws;
  const std::vector<dealdb::DatabaseRow> rows = sampleOf(kind);
  ASSERT_FALSE(rows.empty()) << "no stored deal of kind " << kind;
  for (const dealdb::DatabaseRow& row : rows) {
    SCOPED_TRACE("deal idx " + std::to_string(row.idx) + " " + row.cards);
    start(kind, row.cards);
    ASSERT_EQ(game->pyramidCards.size(), 28u);
    const auto items = moves(row.solution);
    ASSERT_FALSE(items.empty());
    ASSERT_EQ(playAll(items), items.size());
    EXPECT_TRUE(game->pyramidCards.empty());
    EXPECT_TRUE(game->cleared);
    EXPECT_TRUE(logic->mClearedResult);
    EXPECT_EQ(game->alignmentCards.size() + game->leftoverOpenCards.size() + game->leftoverCards.size(), 53u);
  }
  // With its own draws on, the game must actually have drawn by itself somewhere in the sample.
  if (draws == StockDraws::SkipGameMadeDraws) {
    EXPECT_GT(skippedDraws, 0);
  }
}

std::string sampleName(const ::testing::TestParamInfo<std::tuple<int, StockDraws>>& info) {
  const bool own = std::get<1>(info.param) == StockDraws::SkipGameMadeDraws;
  return "Kind" + std::to_string(std::get<0>(info.param)) + (own ? "_GameDrawsByItself" : "_DrawsAsWritten");
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoredSolutionSampleTest,
                         ::testing::Combine(::testing::Values(5, 6, 7, 8, 116),
                                            ::testing::Values(StockDraws::AsWritten,
                                                              StockDraws::SkipGameMadeDraws)),
                         sampleName);

}  // namespace
}  // namespace pyramid_test
