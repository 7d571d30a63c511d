// The solitaire controller: owns the card game of the play screen's game kind, runs its one-second
// timer, routes the player's touches, undo and hints to it, and answers the card game's calls (game
// over, deal information, cancelling a drag).
//
// Split by topic:
//   GameLogic.cpp       construction, the timer, pause accounting, game over, undo and hints
//   GameLogicStart.cpp  setup, start, option changes, replay speed, the deal-information toast
//   GameLogicTouch.cpp  touches: drags, drops, taps, tap selections and long presses
//   GameLogicStages.cpp the fixed stages: their records for the screens and their unlocks
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/cardgame/ClearAnime.h"
#include "GameLogicBase.h"

class TCard;
namespace engine {
class Action;
}  // namespace engine

namespace Solitaire {

class GameLogic : public GameLogicBase {
 public:
  /// Option-change codes of the settings (PlayScene::changedOptions).
  static constexpr int CHANGED_OPTION_CARD = 0;
  static constexpr int CHANGED_OPTION_CARD_BACK = 1;
  static constexpr int CHANGED_OPTION_BACKGROUND = 2;
  static constexpr int CHANGED_OPTION_GAME = 3;

  GameLogic(PlayScene* playScene, int gameType, int stageIndex, int dealIndex);
  ~GameLogic() override;

  // ---- Setup and start (GameLogicStart.cpp) ----
  /// Makes the card game of the kind from the kind table (unless one was attached), wires it to the
  /// play screen and lays it out in the play area. For a kind without a card game it logs and stops.
  void setup() override;
  /// Starts play: restores the play screen's saved game, or counts a play and deals with the start
  /// sound (the card game's startGame follows 1.5 s later).
  void start() override;
  /// 0 card fronts, 1 card backs, 2 the table background, 3 the card game's options (while playing).
  void changedOptions(int code) override;
  /// 0 the normal replay step, 1 the fast one; any other keeps it.
  void changeDemoSpeed(int speed) override;
  /// Once per deal, before the variant deals.
  void toastDealInfo();
  void onDebug() override;
  void onMenu() override;
  void onPlayMenu() override;
  bool isEnableRestart() override;
  bool isEnable() override;
  engine::Sprite* getTelopSprite() override;

  bool isCanceledGame() override;
  void save(engine::VarMap& map) override;
  std::string getHighScoreKey() override;
  void onRepeatTimer(float seconds) override;
  void startRepeatTimer() override;
  void stopRepeatTimer() override;
  void updateGame(double seconds) override;
  void onUndo() override;
  void onHint() override;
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
  /// Adds n to the score, never below 0.
  void addPoint(int n, double unused);

  // ---- Touches (GameLogicTouch.cpp); points in screen coordinates ----
  void onTouchDown(const engine::Vec2& point) override;
  void onTouchMove(const engine::Vec2& point) override;
  void onTouchUp(const engine::Vec2& point) override;
  /// Moves the dragged cards with the touch (play-area point) and highlights the drop target.
  void onTouchMoveExec(const engine::Vec2& point);
  /// Turns the highlight of the drop target on or off; off forgets the target.
  void toHighlight(bool on, bool wholePile);
  /// The card game's drop of a copy of the cards on the target; answers whether it took them.
  bool onDrop(const std::vector<TCard*>& cards, TCard* target);
  /// Returns the dragged cards to where the drag began (in 0.15 s) and clears the drag state.
  void cancelDrag(bool restoreZ);
  void onSingleTap(TCard* card, const engine::Vec2& point);
  bool onSingleTapNoWait(TCard* card);
  void onSingleTapBack();
  bool isEnableTapAuto();
  bool isEnableTapSelect();
  /// Tap selection at a play-area point; answers whether the drag search found cards there.
  bool selectTapHightlight(const engine::Vec2& point);
  void selectHighlightCards(const std::vector<TCard*>& cards);
  /// Highlights the selected cards or, when off, deselects them and forgets them.
  void toSelect(bool on, bool flag);
  /// True when any of the cards is moving.
  static bool isAnimating(const std::vector<TCard*>& cards);
  /// Whether touches reach the card game now: a game in play, past its opening deal and its begin
  /// step, with no automatic move or finish under way.
  bool acceptsTouches() const;

  /// The game-kind chooser: each offered kind with its clear rate, the last chosen one marked;
  /// in the first-run guidance it shows its first-run panel. `callback` gets the pressed tag
  /// (negative when closed).
  static void gameSelectMenu(std::function<void(int)> callback);
  /// The chooser whose choice starts a random deal of the chosen kind.
  static void gameSelectMenu();
  /// The default handler of the chooser for the pressed tag.
  static void onGameSelected(int tag);
  /// The stored "selectGame" index, or 0 (with a log line) when it names no offered kind.
  static int selectedGameIndex();
  /// The chooser's tag of the button that opens the publisher's other apps (apart from the rate
  /// labels' tags 20 + i, which it would otherwise share with the first kind's).
  static constexpr int kOtherAppsTag = 60;

  // ---- Fixed stages (GameLogicStages.cpp) ----
  /// The preference holding the highest stage open to play (missing: only stage 0).
  static constexpr const char* kMaxStageKey = "solitaire.maxStageIndex";
  /// The 100 stages as the screens see them, each marked unlocked up to the stored highest stage.
  static std::vector<StageInfo> getStageInfos();
  /// The record of a fixed stage (0 to 99), or of the free deal of that kind and deal index; a stage
  /// beyond the table is logged and answered as the free deal.
  static StageInfo getStageInfo(int stageIndex, int gameType, int deal);
  /// After a clear of a stage, opens the one after it (the stored highest stage never goes down).
  static void unlockStageAfter(int clearedStage);
  // ---- The play menus (GameLogicMenus.cpp) ----
  /// The other menu's choice by tag (-1 when closed).
  void onOtherMenu(int tag);
  void onRankingMenu(int tag);
  void onShareMenu(int tag);
  /// The play menu's choice by tag (-1 when closed).
  void onPlayMenuChoice(int tag);
  /// A demonstration, or a table without cards and without a deal index: the deal's own choices are greyed.
  bool menuDealUnavailable() const;

  // ---- Replays fetched from the web service (GameLogicReplay.cpp) ----
  /// Asks the game-data service for the deal and a solving move list of the kind's deal; a good
  /// answer opens the replay while the screen that asked is still running, any other shows a toast.
  static void startAutoPlay(int gameType, int dealIndex);
  /// Opens a new play screen that replays the moves on the deal (the server id is not used).
  static void startAutoPlayWithDealData(int gameType, int dealIndex, int serverId, const std::string& deal,
                                        const std::string& moves);
  /// Whether a fetched deal and move list read completely (a deal of one or two decks, one move at least).
  static bool isReadableReplay(const std::string& deal, const std::string& moves);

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
  engine::Action* mLongPressAction = nullptr;
  TCard* mTouchedCard = nullptr;
  std::string mStageName;
  std::string mStageCaption;
  int mStageGameType = 0;
  int mStageDeal = 0;
  bool mStageUndo = true;
  int mStageIndex = -1;
  ClearAnime mClearAnime;
  /// The result of the last game over: cleared or not.
  bool mClearedResult = false;
  /// The begin step of a new deal (the card game's startGame) has not run yet: touches wait for it,
  /// so a move made before it is not wiped by its reset of the counters.
  bool mBeginPending = false;

 private:
  /// Runs the step on the play screen after the delay, unless this controller has gone by then.
  void runLater(float seconds, std::function<void()> step);
  void playStartSound();
  void beginGame();
  /// Arms the long press of the touch that went down at the play-area point (0.5 s).
  void armLongPress(const engine::Vec2& point);
  /// The long press fired: the card game opens its zoom view of the cards there.
  void longPressAt(const engine::Vec2& point);
  /// Forgets the pending long press (it fired or was stopped).
  void releaseLongPress();
  /// Stops the pending long press on the play screen.
  void stopLongPress();
  void dropDragged();
  void tapAt(const engine::Vec2& point);
  /// The rules, help and information pages: the game is saved before the page opens.
  void leaveForPage(int tag);
  /// The debug choices 100 to 102.
  void onDebugChoice(int tag);

  std::shared_ptr<GameLogic*> mLife = std::make_shared<GameLogic*>(this);
  // Game over (GameLogicOver.cpp).
  /// The end of the clear animation: the saved game goes, the clear and the best time are recorded.
  void finishGame(bool cleared);
  /// Opens the result screen through the play screen's result step.
  void handOverResult(bool cleared, bool registered, float prevBest);
};

}  // namespace Solitaire
