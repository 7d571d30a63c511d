// The result screen shown after every game over: time, score and moves, the kind's cleared deals, the
// daily stamp panel, and the records of the game (counts, totals, streaks, the total clear count,
// leaderboards, achievements, design unlocks, the day's stamp and the review request).
//
//   PlayResultScene.cpp         creation, bindings, show and remove, adverts, buttons and back key
//   PlayResultSceneFigures.cpp  the load step: figures, clear records, stamp panel, decoration
//   PlayResultSceneRecords.cpp  the preference records: counts, totals, streaks, reportLose
//   PlayResultSceneRanking.cpp  the online ranking: the place, the leader and the profile pictures
//   PlayResultSceneMenus.cpp    the buttons, the back key and the play, other and share menus
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Classes/foundation/MyBaseScene.h"
#include "engine/base/Geometry.h"
#include "engine/layout/Binding.h"

namespace engine {
class JsonNode;
class PushButton;
class Scene;
class Sprite;
class TextLabel;
}  // namespace engine

class PlayResultScene : public MyBaseScene, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// What the game-over hand-over knows of the finished game; see the matching m-fields.
  struct Figures {
    /// Seconds, two decimals at float precision ("%.2f" of the play time read back as a float).
    double clearTime = 0;
    int score = 0;
    int moves = 0;
    /// False for a game without moves left, and for a replay.
    bool cleared = false;
    /// The deal's time goes to the online ranking (else the ranking is only fetched).
    bool registerRanking = false;
    std::string title;
    int stageIndex = -1;
    int gameType = -1;
    int gameId = 13;
    int dealIndex = -1;
    int dealId = -1;
    bool lastStage = false;
    /// The deal's stored best time before this game, in seconds; 0.001 when it had none.
    float prevBestTime = 0.001f;
    /// A replay or demonstration ended: it shows its figures but records no streak.
    bool replay = false;
  };

  /// The result scene: the screen built from "PlayResult.ccbi" as the scene's last child. The
  /// argument is not used. The caller fills the figures and runs onLoad before showing it.
  static engine::Scene* createScene(bool cleared);
  /// createScene, the figures filled in and the load step run: the scene to replace the running one
  /// with. Null when the layout cannot be built.
  static engine::Scene* createScene(const Figures& figures);
  /// The result screen of a scene made by createScene; null for any other scene.
  static PlayResultScene* screenOf(engine::Scene* scene);

  /// Shows and records the result (runs once, before the screen is on screen).
  void onLoad();
  /// Records an abandoned game of the kind as lost (the streak rules of a loss).
  static void reportLose(int kind);
  /// Sends the screen name "Result".
  static void sendScreenAnalyze();
  std::string analyticsScreenName() const override;
  /// The live result screen, or null.
  static PlayResultScene* getCurrentScene() { return sCurrentScene; }

  void onEnter() override;
  void onExit() override;
  void onBackKey() override;
  /// The banner in the bounding box of "adParent", when banners are on.
  void createAd() override;

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  // ---- Figures filled before the load step ----
  double mClearTime = 0;
  int mScore = 0;
  int mMoves = 0;
  bool mCleared = false;
  bool mRegisterRanking = false;
  std::string mTitle;
  int mStageIndex = -1;
  int mGameType = -1;
  int mGameId = 13;
  /// Kept for callers; the screen reads PlayScene::dealIndex and PlayScene::dealId.
  int mDealIndex = -1;
  int mDealId = -1;
  bool mLastStage = false;
  float mPrevBestTime = 0;
  bool mReplay = false;

  // ---- The screen's own fields ----
  /// Lives to award on load; nothing sets it.
  int mLifeBonus = 0;
  /// A high-score list to add the time to; nothing sets it.
  std::string mHighScoreKey;
  bool mShowStageNumber = true;
  bool mShowNextParent = false;
  bool mSubMenuOpen = false;
  bool mBusy = false;
  /// Where the banner goes back to when a sub-menu closes.
  engine::Vec2 mSavedAdPosition;
  engine::Size mSavedAdSize;

  // ---- Members bound from "PlayResult.ccbi" ----
  engine::Node* scoreParent = nullptr;
  engine::Node* bestScoreParent = nullptr;
  engine::Node* linesParent = nullptr;
  engine::Node* stageParent = nullptr;
  engine::Node* balloon = nullptr;
  engine::Node* heart = nullptr;
  engine::Node* retryButton = nullptr;
  engine::Node* lifePanel = nullptr;
  engine::TextLabel* lifeLabel = nullptr;
  engine::Sprite* newMark1st = nullptr;
  engine::PushButton* nextButton = nullptr;
  engine::Node* adParent = nullptr;
  engine::Sprite* star1 = nullptr;
  engine::Sprite* star2 = nullptr;
  engine::Sprite* star3 = nullptr;
  engine::Sprite* balloonParent = nullptr;
  engine::Sprite* title = nullptr;
  engine::TextLabel* worldRankingLogo = nullptr;
  engine::TextLabel* worldRankingRank = nullptr;
  engine::TextLabel* worldRankingUnit = nullptr;
  engine::PushButton* leaderBoardButton = nullptr;
  engine::Node* backgroundParent = nullptr;
  engine::Sprite* unlockTitle = nullptr;
  engine::Node* nextButtonParent = nullptr;
  engine::Node* toolbar = nullptr;
  engine::Node* rankingBack = nullptr;
  engine::Node* clearedDealCountParent = nullptr;
  engine::Node* myTimeParent = nullptr;
  engine::Node* myScoreParent = nullptr;
  engine::Node* myMovesParent = nullptr;
  engine::Node* campTimeParent = nullptr;
  engine::Node* campScoreParent = nullptr;
  engine::Node* campMovesParent = nullptr;
  engine::Node* myRankParent = nullptr;
  engine::TextLabel* gameTitle = nullptr;
  engine::Sprite* myImage = nullptr;
  engine::Sprite* campImage = nullptr;
  engine::Node* campParent = nullptr;
  engine::Sprite* badgeBack = nullptr;
  engine::Node* allCountParent = nullptr;
  engine::Node* light = nullptr;

  /// The digit rows the load step made, for whoever looks at the screen.
  std::vector<engine::Sprite*> mTimeSprites, mScoreSprites, mMovesSprites, mClearedDealSprites, mStageSprites;

  /// The time as shown: "mm:ss.hh" from the whole hundredths rounded to nearest.
  static std::string formatClearTime(double seconds);

  // ---- Online ranking (PlayResultSceneRanking.cpp) ----
  /// Fills the profile picture and up to three digit rows (time, score, moves) from a ranking entry.
  void applyRanking(const engine::JsonNode* entry, const std::string& imageName, engine::Sprite* image,
                    const std::vector<engine::Node*>& nodes);
  /// The digit rows of the place, the ranked count and the leader's time, score and moves.
  std::vector<engine::Sprite*> mRankSprites, mCountSprites;
  std::array<std::vector<engine::Sprite*>, 3> mLeaderSprites;

  // ---- Buttons and menus (PlayResultSceneMenus.cpp) ----
  /// The share menu on `parent` for the kind and the 1-based deal number; `callback`, when set,
  /// runs first on every choice.
  static void goShare(engine::Node* parent, int kind, int dealNumber, std::function<void()> callback);
  /// The result text of the social posts.
  std::string createSnsText() const;
  void closeSubMenu();

 private:
  // ---- Load step parts (PlayResultSceneFigures.cpp) ----
  void showStageAndNext();
  void showNewRecordMark();
  void showFigures();
  void recordClear();
  void showDailyStamp(int clearsToday);
  void toastDailyStamp(int clearsToday);
  void askForReview(int totalClears, bool stageReview);
  void decorate();

  // ---- Records (PlayResultSceneRecords.cpp) ----
  /// Adds the clear to the kind's count, total time and total points.
  void addClearTotals();
  /// The streak rules of a finished game of the kind.
  void updateStreaks();

  // ---- Online ranking ----
  void startRanking();
  void onRankingReply(bool ok, const engine::JsonNode* reply, bool posted);
  void showPlace(const engine::JsonNode* reply);
  void downloadRankingImage(const std::string& url, const std::string& imageName, engine::Sprite* image);
  /// The one ranking request of this screen has been sent.
  bool mRankingAsked = false;

  // ---- Buttons and menus ----
  /// The handler of a button of the layout; null for a name it does not know.
  engine::ControlHandler buttonHandler(const std::string& name);
  void openPlayMenu();
  void onPlayMenu(int tag);
  void openOtherMenu();
  void onOtherMenu(int tag);
  void openRankingMenu();
  /// The settings popup over this screen; closing it changes nothing here.
  void openSettings();
  /// Runs `start` at once, or after a yes to the today-retry question when the deal was cleared today.
  static void askTodayRetry(int kind, int dealId, std::function<void()> start);
  /// Replaces the running scene by the top screen.
  void toTopScreen();

  static PlayResultScene* sCurrentScene;
};
