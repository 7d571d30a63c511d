// The solitaire controller: owns the card game of the play screen's game kind, runs its one-second
// timer, and answers the card game's calls (game over, deal information, cancelling a drag).
#pragma once

#include <string>
#include <vector>

#include "Classes/cardgame/ClearAnime.h"
#include "GameLogicBase.h"

class TCard;

namespace Solitaire {

class GameLogic : public GameLogicBase {
 public:
  GameLogic(PlayScene* playScene, int gameType, int stageIndex, int dealIndex);
  ~GameLogic() override;

  /// Makes the card game of the kind from the kind table (unless one was attached), wires it to the
  /// play screen and lays it out in the play area. For a kind without a card game it logs and stops.
  void setup() override;
  bool isCanceledGame() override;
  void save(engine::VarMap& map) override;
  std::string getHighScoreKey() override;
  void onRepeatTimer(float seconds) override;
  void startRepeatTimer() override;
  void stopRepeatTimer() override;
  engine::Sprite* getTelopSprite() override { return nullptr; }
  void updateGame(double seconds) override;
  void onUndo() override;
  void onHint() override;
  void changeDemoSpeed(int speed) override;
  /// Stops the timer and the music and notes the pause start (the first one stands).
  void pause() override;
  /// Restarts the timer, takes the paused span out of the play time, and plays the music again after a pause.
  void resume() override;
  /// Notes the moment of the pause unless a pause is already running.
  void pauseTimer() override;
  /// Moves the start times forward by the paused span and restarts the timer; nothing without a pause.
  void resumeTimer() override;
  /// Hides or shows the board ("playArea", "infobar", "toolbar") while paused.
  void toScreenPauseMode(bool on) override;

  /// Takes ownership of a card game made for the play screen's kind (a test's own variant); setup()
  /// then wires it instead of making one.
  void attachCardGame(CardGame* game);
  /// Ends the game once (later calls do nothing while not playing): the clear animation plays over
  /// every card, then the finish step records the result and, 0.4 s later, hands over to the result.
  void gameOver(bool cleared);
  /// Once per deal, before the variant deals.
  void toastDealInfo();
  /// Returns the dragged cards to where the drag began and clears the drag state.
  void cancelDrag(bool animated);

  /// Deal string and move list of a replay fetched from the web service; the card game takes both.
  static std::string autoPlayDeal;
  static std::string autoPlayData;

  // ---- Members, in declaration order ----
  double mStartTime = 0;
  std::vector<TCard*> mDragCards;
  std::vector<engine::Vec2> mDragStartPositions;
  std::vector<int> mDragZOrders;
  engine::Vec2 mTouchDownPoint;
  bool mDragMoved = false;
  bool mLongPressed = false;
  TCard* mHighlightTarget = nullptr;
  int mDragThreshold = 0;
  std::string mStageName;
  std::string mStageCaption;
  int mStageGameType = 0;
  int mStageDeal = 0;
  bool mStageUndo = true;
  int mStageIndex = -1;
  /// The result of the last game over: cleared or not.
  bool mClearedResult = false;
  ClearAnime mClearAnime;

 private:
  // Game over (GameLogicOver.cpp).
  /// The end of the clear animation: the saved game goes, the clear and the best time are recorded.
  void finishGame(bool cleared);
  /// Opens the result screen through the play screen's result step.
  void handOverResult(bool cleared, bool registered, float prevBest);
};

}  // namespace Solitaire
