// Every stored deal of this build's packaged database, played through the real Pyramid on the
// real card game core to a clear: move by move as a player would (once with every draw as
// written, once with the game's own stock draws on, as a player has it by default), and by the
// game itself in replay mode. The deals are split into shards that ctest runs side by side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/foundation/SolitaireOptions.h"
#include "rules/PyramidGameFixture.h"
#include "rules/StoredPyramidDeals.h"

namespace pyramid_test {
namespace {

constexpr int kShards = 20;

struct Shard {
  int kind = 0;
  int index = 0;
};

class PackagedDatabaseTest : public PyramidGameTest, public ::testing::WithParamInterface<Shard> {};

// The shard's rows: every kShards-th stored deal of the kind.
std::vector<dealdb::DatabaseRow> rowsOf(const Shard& shard) {
  const std::vector<dealdb::DatabaseRow> all = packagedRows(shard.kind);
  std::vector<dealdb::DatabaseRow> out;
  for (std::size_t i = std::size_t(shard.index); i < all.size(); i += kShards) out.push_back(all[i]);
  return out;
}

TEST_P(PackagedDatabaseTest, EveryStoredSolutionOfTheShardClearsWhenPlayed) {
  const Shard shard = GetParam();
  const std::vector<dealdb::DatabaseRow> rows = rowsOf(shard);
  ASSERT_FALSE(rows.empty()) << "no kind " << shard.kind << " deal in " << packagedDatabasePath();
  for (const StockDraws draws : {StockDraws::AsWritten, StockDraws::SkipGameMadeDraws}) {
    stockDraws = draws;
    SolitaireOptions::getInstance()->enableAutoOpenStock = draws == StockDraws::SkipGameMadeDraws;
    for (const dealdb::DatabaseRow& row : rows) {
      SCOPED_TRACE("deal idx " + std::to_string(row.idx) + " " + row.cards + " " + row.solution);
      start(shard.kind, row.cards);
      ASSERT_EQ(game->pyramidCards.size(), 28u);
      const auto items = moves(row.solution);
      ASSERT_EQ(playAll(items), items.size());
      ASSERT_TRUE(game->cleared);
      ASSERT_TRUE(logic->mClearedResult);
    }
  }
}

TEST_P(PackagedDatabaseTest, EveryStoredSolutionOfTheShardClearsWhenReplayed) {
  const Shard shard = GetParam();
  const std::vector<dealdb::DatabaseRow> rows = rowsOf(shard);
  ASSERT_FALSE(rows.empty());
  for (const dealdb::DatabaseRow& row : rows) {
    SCOPED_TRACE("deal idx " + std::to_string(row.idx) + " " + row.cards + " " + row.solution);
    startReplay(shard.kind, ReplaySource::Fetched, row.cards, row.solution);
    const int queued = game->autoPlayManager.getCount();
    ASSERT_GT(queued, 0);
    // Fast step: the replay's timing is covered elsewhere; here only where the moves lead.
    game->onSingleTapBack();
    runUntilCleared(float(queued) * 2.0f + 10.0f);
    ASSERT_TRUE(game->cleared) << "moves left " << game->autoPlayManager.getCount();
    ASSERT_TRUE(game->pyramidCards.empty());
  }
}

std::vector<Shard> shards() {
  std::vector<Shard> out;
  for (int kind : {5, 6}) {
    for (int i = 0; i < kShards; ++i) out.push_back({kind, i});
  }
  return out;
}

std::string shardName(const ::testing::TestParamInfo<Shard>& info) {
  return "Kind" + std::to_string(info.param.kind) + "_Shard" + std::to_string(info.param.index);
}

INSTANTIATE_TEST_SUITE_P(Shards, PackagedDatabaseTest, ::testing::ValuesIn(shards()), shardName);

}  // namespace
}  // namespace pyramid_test
