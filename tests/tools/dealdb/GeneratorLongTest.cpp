// Batch generation at the size of a real run: the fixed stages' rows among listed ones.
#include "tools/dealdb/common/Generator.h"

#include <gtest/gtest.h>

#include <map>

namespace dealdb {
namespace {

TEST(GeneratorLong, StageRowsHaveTheirKindsAndAreNotListed) {
  GenerateRequest r;
  r.kinds = {5};
  r.count = 5;
  r.seed = 5;
  r.budget = 200000;
  r.stages = true;
  const GenerateResult g = generate(r, nullptr);
  ASSERT_TRUE(g.ok()) << g.error;
  ASSERT_EQ(g.deals.size(), 105u);
  std::map<std::int64_t, const StoredDeal*> byIdx;
  for (const StoredDeal& d : g.deals) byIdx[d.idx] = &d;
  for (const StageRow& row : stageRows()) {
    ASSERT_TRUE(byIdx.count(row.idx)) << row.idx;
    EXPECT_EQ(byIdx[row.idx]->kind, row.kind);
    EXPECT_EQ(byIdx[row.idx]->type, kStageType);
  }
}

}  // namespace
}  // namespace dealdb
