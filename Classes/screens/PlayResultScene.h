// The result screen. So far what the app shell asks of it and what the controller hands over to it.
#pragma once

#include <string>

#include "Classes/foundation/MyBaseScene.h"

namespace engine {
class Scene;
}  // namespace engine

class PlayResultScene : public MyBaseScene {
 public:
  /// A new scene whose last child is the result screen, its figures at their initial values. The
  /// caller fills the figures, runs onLoad() and replaces the running scene with it.
  static engine::Scene* createScene(bool cleared);
  static PlayResultScene* create();
  /// Shows and records the result (the screen's content is not built yet).
  void onLoad();
  /// Sends the screen name "Result".
  static void sendScreenAnalyze();
  std::string analyticsScreenName() const override;

  // ---- Figures filled by the controller ----
  double mClearTime = 0;
  int mScore = 0;
  int mMoves = 0;
  bool mCleared = false;
  /// The result is of a replay or a demonstration, not of the player's own game.
  bool mReplay = false;
  bool mRegisterRanking = false;
  std::string mTitle;
  int mStageIndex = -1;
  int mGameType = 0;
  int mGameId = 0;
  int mDealIndex = -1;
  int mDealId = -1;
  bool mLastStage = false;
  float mPrevBestTime = 0;
};
