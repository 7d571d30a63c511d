// The play screen: the static play state that survives scene replacement, the one entry that starts
// a game, the layout's nodes the card game draws into, buttons, touches, the back key, the table
// background, the saved game, and the delayed and move actions the card games run on it.
//
// Split by topic:
//   PlayScene.cpp        static state, creation, delayed and move actions
//   PlaySceneStart.cpp   playGame, createScene, the loaded step, the start decision, guidance
//   PlaySceneLayout.cpp  layout members, buttons, touches, the back key, backgrounds
//   PlaySceneApp.cpp     background and foreground steps, adverts, the saved game file
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/controller/GameLogicBase.h"
#include "Classes/foundation/AdService.h"
#include "Classes/foundation/MyBaseScene.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/layout/Binding.h"

namespace picojson {
class value;
}

namespace engine {
class Action;
class PushButton;
class Scene;
class SolidLayer;
class Sprite;
class TextLabel;
class Touch;
}  // namespace engine

/// The play screen layer.
class PlayScene : public MyBaseScene,
                  public engine::MemberBinder,
                  public engine::HandlerResolver,
                  public engine::LoadedHook,
                  public AdService::AdEventListener,
                  public AdService::MyInterstitialDelegate {
 public:
  using StageInfo = GameLogicBase::StageInfo;
  /// The saved game in progress, as read from and written to "savegame.pfile".
  using SavedGameMap = engine::VarMap;

  // ---- Backup clear records and start links (PlaySceneBackup.cpp) ----
  /// A start link opened the app (keys "g" game kind and "d" 1-based deal, "&"-joined, alone or as
  /// the link's query), on the game thread: the deal starts on the next frame. A link without both,
  /// or with values that are not positive decimals, is ignored with a log line. Answers 0.
  static int openedURL(const std::string& link);
  /// Adds the database's clear records and "app.AppliId" to the backup document (an object).
  static bool addBackup(picojson::value& document);
  /// Writes a restored document's clear records into the database, all or none; false when a record
  /// does not read or the database refuses them.
  static bool restoreDB(const std::map<std::string, picojson::value>& document);
  /// Whether every clear record of a restored document reads completely; writes nothing.
  static bool checkClearRecords(const std::map<std::string, picojson::value>& document);

  // ---- Static play state ----
  static int gameId;
  /// The game kind in play.
  static int gameId2;
  /// The deal index asked for; -1 asks the card game for a random or daily deal.
  static int gameId3;
  static int stageIndex;
  static int dealIndex;
  static int dealId;
  static bool dailyChallenge;
  static bool autoPlay;
  static bool demoPlay;
  static bool needDealInfo;
  static bool playPopup;
  static bool gameSelectPopup;
  static int firstFlow;
  /// Puts the static play state back to its start values, as at the launch of the app (the live
  /// screen pointer stays: it follows the screen's own life).
  static void resetStaticState();

  /// An empty play screen layer with its members at their start values (createScene fills it from
  /// the layout file).
  static PlayScene* create();
  bool init() override;
  ~PlayScene() override;

  /// The play screen that is alive, or null.
  static PlayScene* getCurrentScene();

  // ---- Starting a game (PlaySceneStart.cpp) ----
  /// Replaces whatever screen runs by a new play screen for that game (the fourth argument is not used).
  static void playGame(int gameId, int kind, int dealIndex, int spare, bool autoPlay, bool dailyChallenge);
  /// A new scene holding a play screen for the current static play state (a saved game is picked up);
  /// the caller runs or replaces it. Null when the screen cannot be made.
  static engine::Scene* createScene();
  /// The stage description of the game in play (game id 0 for a free deal).
  static StageInfo curStage();
  static std::vector<StageInfo> getStages(int gameId, int spare);
  static StageInfo nextStage();
  /// Counts a loss for the kind in play when a game is being abandoned.
  static void reportLoseIfPlaying();
  /// The first-run guidance pointer: pulses three times, then hides.
  void hand();
  /// Hides the guidance pointer (its actions stopped) when it shows.
  void hideHand();
  /// The decision made 0.05 s after the screen is built: start, the play menu, the game-kind
  /// chooser, or leave the deal unstarted.
  void startOrMenu();

  // ---- Layout, buttons, touches and backgrounds (PlaySceneLayout.cpp) ----
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;
  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  /// The loaded step: the screen is bound; the controller is made, set up and its start scheduled.
  void onLayoutLoaded(engine::Node* root) override;
  void onClickPlay();
  void onClickDebug();
  void onClickUndo();
  void onClickHint();
  void onClickMenu();
  void onClickButton1();
  void onClickSetting();
  void onClickDemoStop();
  void onClickDemoSpeed(engine::Object* sender);
  /// Touches of the screen's listener; only the first touch of an event is used.
  void onTouchesBegan(const std::vector<engine::Touch*>& touches);
  void onTouchesMoved(const std::vector<engine::Touch*>& touches);
  void onTouchesEnded(const std::vector<engine::Touch*>& touches);
  /// Closes the pause screen while paused; otherwise asks whether to quit the app.
  void onBackKey() override;
  bool isSupportLandscale() override { return true; }
  /// Opens the settings popup over the play screen (the game is saved first).
  void settingPopup(std::function<void()> onClose);
  /// An option changed (0 card fronts, 1 card backs, 2 background, 3 game options).
  void changedOptions(int what);
  /// Dresses the two sprites with the table background of the background option; answers the sheet
  /// name, or "" for a downloaded sheet that is not valid.
  static std::string applyBackground(engine::Sprite* first, engine::Sprite* second);
  /// Applies the background option to "background1" and "background2", unloading the old sheet's frames.
  void updateBackground();
  /// Removes the decorations nothing draws on the card table.
  void freeResources();
  /// The background's figure animation at the position, repeated forever.
  static void applyBackgroundAnime(engine::Sprite* figure, engine::Vec2 position);

  /// Runs the action on the play screen after the delay.
  void runActionDelayed(engine::Action* action, float seconds);
  /// Runs the closure on the play screen after the delay (dies with the screen).
  void runActionDelayed(std::function<void()> callback, float seconds);
  // ---- Result hand-over, adverts and move actions (PlaySceneResult.cpp) ----
  /// Shows the loading overlay, then runs the result step once: 0.5 s later when no full-screen
  /// advert is due, else 0.3 s after the advert closes, or 10 s later when it never opened.
  void preResult(std::function<void()> result);
  /// The banner in the "adParent" area (moved there when it exists).
  void createAd() override;
  /// Removes both icon adverts and clears their handles; the banner stays.
  static void removeAd();
  /// The game ended: the icon adverts go.
  void onGameOver();
  void startAd();
  /// Moves node i to point i in duration i (type 2 bounce, 3 elastic, 4 eased move then a hop, else
  /// plain) and calls done once after the longest duration (at once with no node).
  void runActionMoveAnimeWithImtesPointsDurations(const std::vector<engine::Node*>& nodes,
                                                  const std::vector<engine::Vec2>& points,
                                                  const std::vector<float>& durations,
                                                  std::function<void()> done, int type);
  /// Moves each node to the point of the same index in the given time and calls back once after that
  /// time (at once with no node). The int is not used.
  void runActionMoveAnimeWithImtesPointsDuration(const std::vector<engine::Node*>& nodes,
                                                 const std::vector<engine::Vec2>& points, float seconds,
                                                 std::function<void()> callback, int unused);
  /// The same with one point for every node.
  void runActionMoveAnimeWithImtesPointsDuration(const std::vector<engine::Node*>& nodes,
                                                 const engine::Vec2& point, float seconds,
                                                 std::function<void()> callback, int unused);
  /// The controller's one-second tick.
  void onRepeatTimer(float seconds);
  // ---- Pause (PlaySceneTimer.cpp) ----
  /// The pause button: pauses the game and lays the pause screen over it (not twice, not after the end).
  void onClickPause();
  /// Takes the pause screen away and lets the game run again.
  void closePause();
  /// Pause mode on, the controller paused, the whole scene's node tree paused.
  void pauseGame();
  /// The node tree resumed, the controller resumed (unless paused), pause mode off.
  void resumeGame();
  /// The advert wall opened / closed over the game.
  void onViewWallPresented() override;
  void onViewWallDismissed() override;
  /// Entering the running scene: a paused screen pauses again beneath its pause layer; a screen whose
  /// clock stood still while another screen covered it resumes.
  void onEnter() override;
  /// Leaving it: the game's sounds stop and the controller pauses.
  void onExit() override;
  // ---- App background and foreground (PlaySceneApp.cpp) ----
  /// Pauses the game logic and removes the icon adverts (the app leaves, or an interstitial opens).
  void onPauseScene();
  /// Unless the screen is paused, resumes the game logic.
  void onResumeScene();
  /// True when the game view is active and the screen is not paused.
  bool didActive();
  /// While the controller plays, writes the game in progress (the controller's keys and the
  /// "common.*" keys) to "savegame.pfile" in the writable folder, replacing the old file whole; writes
  /// nothing when the controller adds no key. Answers whether a file was written.
  bool saveGame();
  /// Whether "savegame.pfile" exists in the writable folder; after an app start from a start link
  /// the saved game is deleted and the answer is false. The start-link flag is cleared every time.
  static bool isSaveGame();
  /// The saved game's path: the writable folder followed by "savegame.pfile".
  static std::string saveGamePath();
  /// Where a saved game that cannot be resumed is kept instead of being deleted.
  static std::string setAsideSaveGamePath();
  /// Deletes the saved game (a missing file is no error).
  static void removeSaveGame();
  /// The pause screen's way home: the same as removeSaveGame().
  static void endGame();
  /// The reading step of a new play screen: when a saved game exists, reads it into mSavedGame,
  /// deletes the file and takes the play state from its "common.*" entries. A file that cannot be
  /// read or names no game this build offers (game id, kind, stage, deal out of range) is set aside
  /// with a log line and nothing is taken: a fresh deal starts. Answers whether a game was taken.
  bool readSaveGame();
  /// The card game refused to lay out mSavedGame (no possible table): it is set aside with a log
  /// line, and the fresh deal on the table goes on.
  void onSavedGameRefused(const std::string& why);
  /// A popup covers the screen: the play clock's pause starts (only when not already paused), the
  /// looping sound pauses and, unless the board must stay visible, the board goes into pause mode.
  void pauseTimer();
  /// The last popup closed: pause mode off, the paused span leaves the play time, the loop resumes.
  void resumeTimer();
  /// Sends the screen name "Game".
  static void sendScreenAnalyze();
  std::string analyticsScreenName() const override;
  // ---- Full-screen adverts (PlaySceneResult.cpp) ----
  /// A full-screen advert opened over this screen.
  void onInterstitialPresent() override;
  /// The advert closed: the banner shows again and a waiting result step runs 0.3 s later.
  void onInterstitialDismiss() override;
  /// While a result step waits, a native screen over the game view counts as the advert.
  void onGameViewDeactivated() override;
  void onGameViewActivated() override;
  /// Whether a saved game waits to be restored into the deal being made.
  bool hasSavedGameToRestore() const { return !mSavedGame.empty(); }

  // ---- Members ----
  SavedGameMap mSavedGame;
  std::string mDealText;
  // Layout members: sprites.
  engine::Sprite* background = nullptr;
  engine::Sprite* background1 = nullptr;
  engine::Sprite* background2 = nullptr;
  engine::Sprite* backgroundBack = nullptr;
  engine::Sprite* starGauge = nullptr;
  engine::Sprite* nextBackGauge = nullptr;
  engine::Sprite* nextBackGaugeBack = nullptr;
  engine::Sprite* txtStage = nullptr;
  engine::Sprite* txtMission = nullptr;
  engine::Sprite* timeGauge = nullptr;
  engine::Sprite* timeGaugeFrame = nullptr;
  engine::Sprite* leftTree = nullptr;
  engine::Sprite* rightTree = nullptr;
  engine::Sprite* tutorialMessage = nullptr;
  engine::Sprite* modeIcon = nullptr;
  engine::Sprite* star1 = nullptr;
  engine::Sprite* star2 = nullptr;
  engine::Sprite* star3 = nullptr;
  engine::Sprite* bombGauge = nullptr;
  engine::Sprite* feverBomb = nullptr;
  engine::Sprite* chara = nullptr;
  engine::Sprite* bgAnime = nullptr;
  engine::Sprite* firstFlowPointer = nullptr;
  engine::Sprite* telop = nullptr;
  // Labels.
  engine::TextLabel* pointLabel = nullptr;
  engine::TextLabel* movesLabel = nullptr;
  engine::TextLabel* timeLabel = nullptr;
  engine::TextLabel* titleLabel = nullptr;
  engine::TextLabel* normaLabel1 = nullptr;
  engine::TextLabel* normaLabel2 = nullptr;
  engine::TextLabel* normaLabel3 = nullptr;
  engine::TextLabel* normaLabel4 = nullptr;
  engine::TextLabel* dealLabel = nullptr;
  engine::TextLabel* stageLabel1 = nullptr;
  engine::TextLabel* stageLabel2 = nullptr;
  engine::TextLabel* numLabel = nullptr;
  engine::TextLabel* gameNameLabel = nullptr;
  // Colour layers.
  engine::SolidLayer* timeGaugeBack = nullptr;
  engine::SolidLayer* gaugeBack = nullptr;
  engine::SolidLayer* gauge = nullptr;
  // Control buttons.
  engine::PushButton* demoStopButton = nullptr;
  engine::PushButton* demoSpeed1Button = nullptr;
  engine::PushButton* demoSpeed2Button = nullptr;
  // Plain nodes.
  engine::Node* bgAlert = nullptr;
  engine::Node* bgAlert1 = nullptr;
  engine::Node* bgAlert2 = nullptr;
  engine::Node* gaugeArrow = nullptr;
  engine::Node* bgAnimePoint = nullptr;
  engine::Node* backBlack = nullptr;
  engine::Node* playArea = nullptr;
  engine::Node* playArea35 = nullptr;
  engine::Node* button1 = nullptr;
  engine::Node* ownItemsParent = nullptr;
  engine::Node* adParent = nullptr;
  engine::Node* shootPos = nullptr;
  engine::Node* bubbleArrow = nullptr;
  engine::Node* movesBaloon = nullptr;
  engine::Node* bottomLine = nullptr;
  engine::Node* topLine = nullptr;
  engine::Node* scoreParent = nullptr;
  engine::Node* timeParent = nullptr;
  engine::Node* blockWallParent = nullptr;
  engine::Node* infobar = nullptr;
  engine::Node* telopParent = nullptr;
  engine::Node* pieceCountParent = nullptr;
  engine::Node* movesParent = nullptr;
  engine::Node* redealParent = nullptr;
  engine::Node* toolbar = nullptr;
  /// The controller's start waits 0.5 s more (the top screen opened this screen).
  bool mDelayedStart = false;
  bool mPaused = false;
  /// The result step waiting for a full-screen advert to close; empty when none waits.
  std::function<void()> mResultCallback;
  /// A full-screen advert opened over this screen (never cleared while the screen lives).
  bool mInterstitialShown = false;
  /// Keeps the board visible while a popup covers it (the settings popup); resumeTimer clears it.
  bool mSettingOpen = false;
  unsigned int mEffectId = 0;
  /// Point of the touch in progress, in scene coordinates; (-1, -1) before the first.
  engine::Vec2 mTouchPoint{-1, -1};
  GameLogicBase* mGameLogic = nullptr;
  /// A touch began on the screen and has not ended.
  bool mTouching = false;
  /// Sheet of the table background now applied.
  std::string mBackgroundSheet;

 private:
  /// The pause screen when it is the play screen's last child, else null.
  MyBaseScene* pauseLayer() const;
  void setPauseMode(bool on);
  void repauseBeneathPauseLayer();
  /// Lets the popup queue reach the live play screen.
  static void installNeighbours();
  /// A start link's deal: asks first when it was cleared today, then starts it.
  static void startDealFromUrl(int kind, int deal);
  /// Leaves whatever runs and starts that deal, remembering it as the kind's chosen deal.
  static void startLinkedDeal(int kind, int deal);
  /// The loaded step, run once the layout is bound and the layer is in its scene.
  void loadedStep();
  /// The steps of the loaded step after the touches are installed (game id 13 only).
  void makeController();
  void firstRunStep();
  void menuWithDealNumber();

  static PlayScene* sCurrentScene;
};
