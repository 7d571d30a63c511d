// Reading a ranking board reply of 100 rows as the game does on the game thread: the reply parsed into
// the JSON tree, the player's place taken out of it, and every row's fields read.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Classes/cardgame/GameHelpers.h"
#include "engine/json/JsonTree.h"

namespace {

constexpr int kRows = 100;

// Builds the reply once as text. Row 1 carries score 00:01:11.45, value 899 and value2 41; row 100
// carries 00:01:10.45, 800 and 40. The seconds stay within 10 to 59, so they need no zero padding.
std::string boardReply() {
  std::string rows;
  for (int i = 1; i <= kRows; ++i) {
    // The comma goes before each row but the first, which keeps the array valid JSON.
    if (i > 1) rows += ",";
    rows += R"({"ranks":{"ranking":)" + std::to_string(i) + R"(,"user_nickname":"Player )" +
            std::to_string(i) + R"(","score":"00:01:)" + std::to_string(10 + i % 50) + R"(.45","value":")" +
            std::to_string(900 - i) + R"(","value2":")" + std::to_string(40 + i % 20) +
            R"(","image_url":"/img/u)" + std::to_string(i) + R"(.png"}})";
  }
  return R"({"myBest":{"ranks":{"ranking":12,"score":"00:01:23.45","value":"120","value2":"45",)"
         R"("image_url":"/img/me.png"}},"count":{"count":3456},"rankings":[)" +
         rows + "]}";
}

void BM_RankingBoardReply100Rows(benchmark::State& state) {
  const std::string body = boardReply();
  for (auto _ : state) {
    // Parsing sits inside the loop, so building the tree and freeing it at the end of the
    // iteration are both timed. The row pointers below point into this tree and last only as long
    // as root.
    std::unique_ptr<engine::JsonNode> root = engine::JsonTree::parse(body, "the bench reply");
    const GameHelpers::RegistRankingMyRank mine = GameHelpers::parseRegistRankingMyRank(root.get());
    benchmark::DoNotOptimize(mine);
    int read = 0;
    for (const engine::JsonNode* row = engine::jsonChild(root.get(), "rankings")->firstChild();
         row != nullptr; row = row->nextSibling()) {
      const engine::JsonNode* ranks = row->child("ranks");
      // Summing the lengths gives the field reads a result, which DoNotOptimize then keeps from
      // being discarded.
      read +=
          static_cast<int>(ranks->getString("score", "...").size() + ranks->getString("value", "0").size() +
                           ranks->getString("value2", "0").size() + ranks->getString("image_url", "").size() +
                           ranks->getString("user_nickname", "").size());
    }
    benchmark::DoNotOptimize(read);
  }
  // Bytes are counted as body size times iterations, so the report also shows parsing throughput.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_RankingBoardReply100Rows);

}  // namespace
