// Helpers used after a game: the player's place read out of the ranking registration reply, and the
// progress reports of the platform game service's achievements.
#pragma once

#include <string>

namespace engine {
class JsonNode;
class Node;
}  // namespace engine

class GameHelpers {
 public:
  /// The player's entry in a ranking registration reply.
  struct RegistRankingMyRank {
    /// "myBest"/"ranks"/"ranking"; -1 when absent.
    int rank = -1;
    /// "myBest"/"ranks"/"score", a number or a time text read as seconds; 0 when absent.
    double score = 0;
    /// "count"/"count", the number of ranked players; the rank when absent (0 without "ranks").
    int count = 0;
  };

  /// Reads the reply tree; (-1, 0, 0) when "myBest" or its "ranks" is missing.
  static RegistRankingMyRank parseRegistRankingMyRank(const engine::JsonNode* reply);
  /// Reports every total-clear achievement: clears / threshold x 100, capped at 100.
  static void reportAchivementItemTotalClearCount(int clears);
  /// Reports the kind's all-deals achievement (1000 deals per kind); nothing for a kind without one.
  static void reportAchivementItemTotalClearDeals(int kind, int clearedDeals);
  /// Stage achievements do not exist in this build: these do nothing.
  static void reportAchivementItemWithClearedStageIndex(int stageIndex) { (void)stageIndex; }
  static void reportAchivementItemWithGameIndexClearedStageIndex(int gameIndex, int stageIndex) {
    (void)gameIndex;
    (void)stageIndex;
  }
  static void reportAchivementItemAllGamesClear(const std::string& id, int count) {
    (void)id;
    (void)count;
  }
  static void reportAchivementItemTotalStars(const std::string& id, int stars) {
    (void)id;
    (void)stars;
  }
  /// Starts an endless sway (spline, skew and rotation together) after a random wait under 1 s.
  static void balloonAnime(engine::Node* node);

  /// Deals per game kind that the all-deals achievement counts to.
  static constexpr int kDealsPerKind = 1000;
};
