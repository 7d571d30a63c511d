// Batch generation: deterministic whatever the threads, idx and cards_id rules, stage rows.
#include "tools/dealdb/common/Generator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tools/dealdb/common/Kinds.h"

namespace dealdb {
namespace {

// Checks batch generation from the outside: which deals come out, how they are numbered, how the
// counters add up and which requests are refused. The tests build their requests with this helper,
// which fixes the seed at 5 and the budget at 200000, and some then change further fields before
// calling generate. The result is read only after ok() has been looked at, except where a failure
// is expected or a second seed is compared. Stage rows are matched to stageRows() by idx, so their
// place in the list does not matter.
GenerateRequest request(std::vector<int> kinds, int count, int threads) {
  GenerateRequest r;
  r.kinds = std::move(kinds);
  r.count = count;
  r.seed = 5;
  r.budget = 200000;
  r.threads = threads;
  return r;
}

TEST(Generator, SameSeedSameDealsOnOneOrManyThreads) {
  // The two requests also name the kinds in opposite order, so equal rows show that neither the
  // thread count nor the order of the kinds changes the batch.
  const GenerateResult one = generate(request({6, 5}, 30, 1), nullptr);
  const GenerateResult many = generate(request({5, 6}, 30, 8), nullptr);
  ASSERT_TRUE(one.ok()) << one.error;
  ASSERT_TRUE(many.ok()) << many.error;
  ASSERT_EQ(one.deals.size(), 60u);
  // Both sizes must hold before the loop, which indexes the second list by the length of the
  // first.
  ASSERT_EQ(many.deals.size(), 60u);
  for (std::size_t i = 0; i < one.deals.size(); ++i) {
    EXPECT_EQ(one.deals[i].idx, many.deals[i].idx);
    EXPECT_EQ(one.deals[i].cards, many.deals[i].cards);
    EXPECT_EQ(one.deals[i].moves, many.deals[i].moves);
  }
  // A different seed gives other deals.
  GenerateRequest other = request({5}, 30, 8);
  other.seed = 6;
  EXPECT_NE(generate(other, nullptr).deals[0].cards, one.deals[0].cards);
}

TEST(Generator, ListedRowsAreNumberedByKindInIdxOrder) {
  const GenerateResult r = generate(request({116, 5}, 20, 0), nullptr);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.deals.size(), 40u);
  std::set<std::int64_t> ids;
  for (std::size_t i = 0; i < r.deals.size(); ++i) {
    const StoredDeal& d = r.deals[i];
    EXPECT_EQ(d.idx, std::int64_t(i + 1));
    EXPECT_EQ(d.cardsId, d.idx);
    // Kinds come out in ascending order although the request names 116 first: idx 1 to 20 are kind
    // 5, 21 to 40 are kind 116.
    EXPECT_EQ(d.kind, i < 20 ? 5 : 116);
    EXPECT_EQ(d.type, kListedType);
    ids.insert(d.cardsId);
  }
  EXPECT_EQ(ids.size(), 40u);
  ASSERT_EQ(r.stats.size(), 2u);
  EXPECT_EQ(r.stats[0].kind, 5);
  EXPECT_GE(r.stats[0].tried, r.stats[0].solved);
  EXPECT_GE(r.stats[0].solved, 20u);
  // A tried deal ends in exactly one of the three counters, so they must add up to the total.
  EXPECT_EQ(r.stats[0].tried, r.stats[0].solved + r.stats[0].unsolvable + r.stats[0].skipped);
}

TEST(Generator, ListedIdxSkipsTheStageRowsAndTheSpecialDeal) {
  // 5 kinds x 1500 rows run past 7330: the stage rows' numbers stay free.
  GenerateRequest many = request({5, 6, 7, 8, 116}, 1500, 0);
  many.budget = 20000;
  const GenerateResult r = generate(many, nullptr);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.deals.size(), 7500u);
  for (const StoredDeal& d : r.deals) {
    // The request does not ask for stages, yet their numbers stay free: 7330 to 7334 are 5 and
    // 7368 to 7462 are 95, the hundred stage rows.
    EXPECT_FALSE(d.idx >= 7330 && d.idx <= 7334) << d.idx;
    EXPECT_FALSE(d.idx >= 7368 && d.idx <= 7462) << d.idx;
    EXPECT_NE(d.cardsId, kSpecialCardsId);
  }
  // Rows 1 to 7329 keep their own number, the next 33 take 7335 to 7367, and the last 138 take
  // 7463 to 7600.
  EXPECT_EQ(r.deals.back().idx, 7500 + 5 + 95);
}

TEST(Generator, StageTableNamesItsHundredRows) {
  const auto rows = stageRows();
  ASSERT_EQ(rows.size(), 100u);
  struct Expect {
    int stage, kind;
    std::int64_t idx;
  };
  // Idx does not simply follow the stage: stage 23 has 7392, stage 24 steps back to 7368, and
  // stage 25 goes on at 7393. The last five stages lie apart, from 7330.
  const Expect cases[] = {{0, 0, 7369},    {1, 0, 7370},    {2, 0, 7371},    {23, 0, 7392},
                          {24, 0, 7368},   {25, 1, 7393},   {49, 1, 7417},   {50, 2, 7418},
                          {60, 3, 7428},   {70, 117, 7438}, {80, 118, 7448}, {89, 118, 7457},
                          {90, 112, 7458}, {94, 112, 7462}, {95, 113, 7330}, {99, 113, 7334}};
  for (const Expect& e : cases) {
    EXPECT_EQ(rows[std::size_t(e.stage)].kind, e.kind) << "stage " << e.stage;
    EXPECT_EQ(rows[std::size_t(e.stage)].idx, e.idx) << "stage " << e.stage;
  }
  std::set<std::int64_t> idx;
  for (const StageRow& r : rows) idx.insert(r.idx);
  EXPECT_EQ(idx.size(), 100u);
}

TEST(Generator, TheStageBudgetGovernsOnlyTheStageDeals) {
  // A one-node budget solves almost no column game deal: with it the stage rows cannot be made,
  // while the listed deals still get the full budget.
  GenerateRequest starved = request({6}, 5, 0);
  starved.stages = true;
  starved.stageBudget = 1;
  const GenerateResult r = generate(starved, nullptr);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("stage deals of kind 0"), std::string::npos) << r.error;
  ASSERT_GE(r.stats.size(), 2u);
  EXPECT_EQ(r.stats[0].kind, 6);
  EXPECT_GE(r.stats[0].solved, 5u);
  EXPECT_TRUE(r.stats[1].stage);
  // Stages 0 to 24 are kind 0, so fewer than 25 solved deals cannot fill its rows.
  EXPECT_LT(r.stats[1].solved, 25u);
  EXPECT_GT(r.stats[1].skipped, 0u);
}

TEST(Generator, SmallStageBudgetStillFillsEveryStageRowWithItsKind) {
  GenerateRequest small = request({6}, 2, 0);
  small.stages = true;
  small.stageBudget = 10000;
  const GenerateResult r = generate(small, nullptr);
  ASSERT_TRUE(r.ok()) << r.error;
  std::map<std::int64_t, const StoredDeal*> byIdx;
  for (const StoredDeal& d : r.deals) byIdx[d.idx] = &d;
  for (const StageRow& s : stageRows()) {
    ASSERT_TRUE(byIdx.count(s.idx)) << "stage " << s.stage;
    EXPECT_EQ(byIdx[s.idx]->kind, s.kind) << "stage " << s.stage;
    EXPECT_EQ(byIdx[s.idx]->type, kStageType) << "stage " << s.stage;
    EXPECT_FALSE(byIdx[s.idx]->moves.empty()) << "stage " << s.stage;
  }
  for (const KindStats& k : r.stats) {
    if (!k.stage) continue;
    // A deal may pass its budget by one node, hence 10000 + 1 for each deal tried: 3 tried deals
    // allow 30003 nodes. Listed kinds are left out above because they run under the larger budget.
    EXPECT_LE(k.nodes, k.tried * 10001) << "stage kind " << k.kind;
  }
}

TEST(Generator, RefusesWhatItCannotMake) {
  EXPECT_FALSE(generate(request({}, 10, 1), nullptr).ok());
  EXPECT_FALSE(generate(request({42}, 10, 1), nullptr).ok());
  EXPECT_FALSE(generate(request({5}, 0, 1), nullptr).ok());
  EXPECT_FALSE(generate(request({5}, 100001, 1), nullptr).ok());
}

TEST(Generator, ReportsProgressWithTheCountersSoFar) {
  int calls = 0;
  std::uint64_t lastTried = 0;
  const GenerateResult r =
      generate(request({5}, 10, 2), [&](const std::vector<KindStats>& stats, double seconds) {
        ++calls;
        EXPECT_GE(seconds, 0.0);
        // A failed ASSERT here returns from the lambda only; generate carries on.
        ASSERT_FALSE(stats.empty());
        lastTried = stats[0].tried;
      });
  ASSERT_TRUE(r.ok());
  EXPECT_GE(calls, 1);
  // Each report overwrites lastTried, so this holds only if a last report is made with the final
  // counters.
  EXPECT_EQ(lastTried, r.stats[0].tried);
}

}  // namespace
}  // namespace dealdb
