// The player's place from the ranking reply, achievement progress reports and the sway animation.
#include "GameHelpers.h"

#include <algorithm>
#include <string>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/json/JsonTree.h"
#include "engine/scene/Node.h"

namespace {

constexpr int kMissingCount = -0x7fffffff;

double percentOf(double part, double whole) {
  return std::min(100.0, part / whole * 100.0);
}

}  // namespace

GameHelpers::RegistRankingMyRank GameHelpers::parseRegistRankingMyRank(const engine::JsonNode* reply) {
  RegistRankingMyRank result;
  const engine::JsonNode* myBest = engine::jsonChild(reply, "myBest");
  const engine::JsonNode* ranks = myBest == nullptr ? nullptr : engine::jsonChild(myBest, "ranks");
  if (ranks == nullptr) return result;
  result.rank = MyHelpers::Json_getInt(ranks, "ranking", -1);
  // The score is a number, or a time text that Json_getDouble reads as seconds.
  result.score = MyHelpers::Json_getDouble(ranks, "score", 0);
  const engine::JsonNode* board = engine::jsonChild(reply, "count");
  const int count = board == nullptr ? kMissingCount : MyHelpers::Json_getInt(board, "count", kMissingCount);
  result.count = count == kMissingCount ? result.rank : count;
  return result;
}

void GameHelpers::reportAchivementItemTotalClearCount(int clears) {
  for (const auto& [threshold, id] : Constant::CLEAR_ACHIVEMENTS) {
    MyOSService::reportOSAchievementItem(id, percentOf(clears, threshold), false);
  }
}

void GameHelpers::reportAchivementItemTotalClearDeals(int kind, int clearedDeals) {
  const auto found = Constant::DEALS_ALL_CLEAR_ACHIVEMENTS.find(kind);
  if (found == Constant::DEALS_ALL_CLEAR_ACHIVEMENTS.end()) return;
  MyOSService::reportOSAchievementItem(found->second.first, percentOf(clearedDeals, kDealsPerKind),
                                       found->second.second);
}

void GameHelpers::balloonAnime(engine::Node* node) {
  if (node == nullptr) return;
  namespace act = engine::act;
  const float wait = static_cast<float>(engine::randomInt() % 100) * 0.01f;
  // The sway path through (0,0) (5,0) (5,5) (0,5) and back, walked the other way round on an even draw.
  std::vector<engine::Vec2> legs = {{5, 0}, {0, 5}, {-5, 0}, {0, -5}};
  if (engine::randomInt() % 2 == 0) legs = {{0, 5}, {5, 0}, {0, -5}, {-5, 0}};
  // The repeating actions are made when the wait ends, by the node's own action, so nothing
  // autoreleased has to outlive the frame.
  node->runAction(
      act::chain({act::wait(wait), act::call([node, legs] {
                    std::vector<engine::IntervalAction*> path;
                    for (const engine::Vec2& leg : legs) path.push_back(act::glideBy(1.5f, leg));
                    node->runAction(act::forever(act::chain(path)));
                    node->runAction(act::forever(act::chain({act::turnBy(3, 2.5f), act::turnBy(3, -2.5f)})));
                  })}));
}
