// The abstract card table of every solitaire variant: cards and piles, deal choice and dealing, moves,
// play clock, score, stock and waste, hints, undo, saving, replays and deal reports. The variants fill
// in the rules through the virtual operations; the controller drives the game through them.
//
// The implementation is split by topic: CardGame.cpp (life cycle), CardGameLayout.cpp (geometry,
// z-order, stock counter, zoom), CardGameDeal.cpp (dealing and the opening animation),
// CardGameShuffle.cpp (deal choice and the deal string), CardGameMoves.cpp (moves, clock, score, end
// of game), CardGameStock.cpp (stock and waste), CardGameUndo.cpp, CardGameSave.cpp,
// CardGameHints.cpp, CardGameReplay.cpp and CardGameReports.cpp.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AutoPlayManager.h"
#include "MyUndoManager.h"
#include "Score.h"
#include "TCard.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {
class Node;
class Sprite;
class TextLabel;
}  // namespace engine
namespace Solitaire {
class GameLogic;
}  // namespace Solitaire
class CardUndoItem;
class PlayScene;

class CardGame {
 public:
  using PlayItem = AutoPlayManager::PlayItem;
  using PointList = std::vector<engine::Vec2>;
  /// Piles by list type, each in pile-number order (the replay names piles this way).
  using TypesLists = std::map<int, std::vector<CardList*>>;

  // ---- Pile kinds ----
  /// Seconds between replayed moves at the normal and the fast speed.
  static constexpr float kNormalReplayStep = 0.8f;
  static constexpr float kFastReplayStep = 0.3f;

  static constexpr int LISTTYPE_SHUFFLE = 0;
  static constexpr int LISTTYPE_ALIGNMENT = 1;
  static constexpr int LISTTYPE_LEFTOVER = 2;
  static constexpr int LISTTYPE_LEFTOVEROPEN = 3;
  static constexpr int LISTTYPE_FREECELL = 4;
  static constexpr int LISTTYPE_WASTE = 5;
  static constexpr int LISTTYPE_HAND = 6;
  static constexpr int LISTTYPE_RESERVE = 7;
  static constexpr int LISTTYPE_BUTTON = 8;

  // ---- Undo record kinds ----
  static constexpr int MOVE_TYPE_OPEN = 1;
  static constexpr int MOVE_TYPE_CLOSE = 2;
  static constexpr int MOVE_TYPE_POSITION = 3;
  static constexpr int MOVE_TYPE_TYPE = 4;
  static constexpr int MOVE_TYPE_VALUE1 = 5;
  static constexpr int MOVE_TYPE_COUNT = 6;
  static constexpr int MOVE_TYPE_SCORE = 7;
  static constexpr int MOVE_TYPE_SCORE_ADD = 8;

  // ---- Static data ----
  static MyUndoManager mUndoManager;
  static int sPrevWinningDealGameId;
  static int sPrevWinningDealIndex;
  static bool mStopAutoMove;
  static int leftMargin;
  static int rightMargin;
  static int topMargin;
  static int bottomMargin;
  static int bottomSpaceHeight;
  /// Puts the static data above back to its start values (the undo stack aside, which every deal
  /// starts afresh).
  static void resetStaticState();

  explicit CardGame(int gameType);
  virtual ~CardGame();
  CardGame(const CardGame&) = delete;
  CardGame& operator=(const CardGame&) = delete;

  // ---- Virtual operations, in slot order ----
  virtual void startGame();
  virtual bool cancelModal();
  virtual void saveGame(engine::VarMap& map);
  virtual void restoreGame(const engine::VarMap& map);
  virtual void setup(int width, int height) = 0;
  virtual CardList findDragCardArray(float x, float y) = 0;
  virtual bool onDragStart(TCard* card);
  virtual TCard* findDropCard(TCard* card, float x, float y) = 0;
  virtual CardList toHighlight(TCard* card, bool on, bool wholePile);
  virtual TCard* findTapCard(float x, float y) = 0;
  virtual bool isEnableTapAuto();
  virtual bool onSingleTapNoWait(TCard* card);
  virtual bool onSingleTap(TCard* card);
  virtual void onDoubleTap(TCard* card);
  virtual bool onDrop(CardList& cards, TCard* target);
  virtual void afterOnDrop();
  virtual void deselectCards(CardList& cards);
  virtual void setStopAutoMove(bool stop);
  virtual bool onSingleTapInCard(CardList& cards);
  virtual void toTopList(CardList& cards);
  virtual void toTopCard(TCard* card);
  virtual void reorderZList(CardList& cards);
  virtual void updateTime();
  virtual void applyOptions();
  virtual CardList findZoomCardArray(float x, float y);
  virtual void onLongPress(TCard* card);
  virtual void preMoveCard();
  virtual void calcCardZoomSize(int minSide);
  virtual void dealStartGame(int width, int height);
  virtual void applyCardGap();
  virtual void updateScoreFrameType(int width, int height);
  virtual void updateLocateInfo(int width, int height) = 0;
  virtual void addMargin();
  virtual void createAllCards();
  virtual void shuffleCards();
  virtual void preDealCard();
  virtual void dealCard() = 0;
  virtual void displayGameTitle();
  virtual void afterZoomMode();
  virtual void initPointCards() = 0;
  virtual int getNumDeck();
  virtual CardList shuffleList00(CardList& cards);
  virtual CardList shuffleList(CardList& cards);
  virtual int getNumOpenLeftover();
  virtual int adjustCardSizeAspect(int width, int screenWidth, int screenHeight, float factor);
  virtual void updateCardWidth(int width);
  virtual engine::Vec2 getLeftoverPoint();
  virtual engine::Vec2 getPointLeftoverOpen(TCard* card, int n, int j);
  virtual int adjustLeftoverOpenIndex(TCard* card, int* n, int j);
  virtual bool isRightStock();
  virtual bool isLeftStock();
  virtual float getLeftoverOpenDx(int n, int j);
  virtual int getNumLeftoverOpenDisplay();
  virtual bool isBottomStockLocate();
  virtual void setupStockText();
  virtual void moveToLeftover(CardList& cards, bool animate, float dx);
  virtual void updateStockInfo();
  virtual void afterMoveCard();
  virtual void afterMoveCard(bool userMove);
  virtual int getStockNum();
  virtual void autoMoveCard();
  virtual void firstMoveCard();
  virtual bool clearCheck();
  virtual bool autoOpenStockImpl();
  virtual bool isBelowLeftoverOpen();
  virtual void onTapLeftover();
  virtual void nextUndoUnit();
  virtual bool isSupportHint();
  virtual void setLeftoverOpenValue(TCard* card, int value);
  virtual void addScore(int points);
  virtual bool isGameOver();
  virtual bool isPointContinued();
  virtual bool isAutoMoveItem(const PlayItem& item);
  virtual void moveCurrent(TCard* card, int listType, int listIndex, bool touchable) = 0;
  virtual void addClearBonus();
  virtual int adjustStockLocate(int locate);
  virtual TCard* findCard(CardList& cards, int number, int suit);
  virtual TCard* findCard(CardList& cards, int key);
  virtual void startZoomMode();
  virtual TypesLists createTypesLists();
  virtual void adjustAutoMoveCard(TCard* card, int n);
  virtual engine::Vec2 getPointTypes(TCard* card, int listType, int listIndex, int position);
  virtual engine::Vec2 getPointTypesAutoMove(const PlayItem& item, int position, const engine::Vec2& previous,
                                             TCard* card);
  virtual void addAutoMoveItem(const PlayItem& item, CardList& cards, PointList& points);
  virtual void preAutoMoveTo(CardList& cards, const PlayItem& item);
  virtual void afterAutoMoveTo(const CardList& from, const CardList& to, const PlayItem& item);
  virtual bool isNextAutoMove(const PlayItem& item);
  virtual void adjustListZOrder(const CardList& cards);
  // Added after the operations above; the variants may extend them.
  /// Whether the piles the variant rebuilt from a saved game form a possible table: by default,
  /// every card of allCards lies in exactly one of the piles of createTypesLists().
  virtual bool isPossibleTable();
  /// Whether a card may stand in pile `listIndex` of kind `listType` (a saved undo record names one):
  /// by default, the kind is one of createTypesLists() and the number below its pile count; a kind
  /// of one pile numbers its cards by place, so there the number is below the card count.
  virtual bool isKnownPile(int listType, int listIndex);

  // ---- Geometry, dealing and the opening animation ----
  /// Deals (dealStartGame) unless a menu or first-run step is due or the play clock is paused;
  /// then it deals only while options are being applied, else clears the controller's playing flag.
  void startGameOrStop(int width, int height);
  void startAnime();
  void afterStartupAnime();
  /// The cards as nodes, each reset for a move first.
  std::vector<engine::Node*> cl2nl(const CardList& cards);
  /// Layout point (top left, y down, a card's top-left corner) to scene point (a card's centre).
  engine::Vec2 androidP2sceneP(float x, float y) const;
  engine::Vec2 androidP2sceneP(const engine::Vec2& p) const;
  /// Scene point back to layout point.
  engine::Vec2 sceneP2androidP(float x, float y) const;
  engine::Vec2 sceneP2androidP(const engine::Vec2& p) const;
  int topSpace(int width, int height) const;
  int getLargeStockSpace() const;
  /// Closes the zoom view: the first c - k zoomed cards fly back, the last k are put back at once.
  bool cancelZoom(CardList& keep);

  // ---- Deal choice and the deal string ----
  /// Why a deal string was refused.
  enum class DealStringError {
    None,
    Empty,
    NoLeadingN,
    WrongLength,
    BadSuit,
    BadRank,
    RepeatedCard,
    UnknownCard
  };
  /// The cards of a deal string, in its order, as (number, suit) pairs.
  struct DealCard {
    int number = 0;
    int suit = 0;
    bool operator==(const DealCard&) const = default;
  };
  struct DealParse {
    DealStringError error = DealStringError::None;
    std::vector<DealCard> cards;
    bool ok() const { return error == DealStringError::None; }
  };
  /// Reads a deal string that must name every card of a complete deck of `decks` decks (with a joker
  /// each when withJokers) exactly once; anything else is refused with the reason.
  static DealParse parseDealString(const std::string& deal, int decks, bool withJokers);
  /// The cards of `deck` in the order the deal string names them, taken out of `deck`. The string must
  /// name every card of deck exactly once; otherwise the result is empty and deck is unchanged.
  CardList createWinningDealsCardList(const std::string& deal, CardList& deck);
  static int calcDailyChallengeDealIndex(int kind, int year, int month, int day);
  static int getDailyChallengeDealIndex(int kind);
  static int getDailyChallengeDealId(int kind);

  // ---- Moves, clock, score and the end of a game ----
  bool preSingleTap(TCard* card);
  void afterOnSingleTap();
  bool afterCancelDrag();
  bool inPlay() const;
  void playSE(const char* name);
  void afterMoveToAlignmentAnime(TCard* card, const engine::Vec2& at, bool rotate);
  bool gameOverCheck();
  void endGame();
  void clearGame();
  void clearGame(float unused);
  bool noAutoClear() const { return false; }
  void updateScore(int seconds);
  void updateCardMoveCount();
  void resetCard();

  // ---- Stock and waste ----
  bool canTapLeftoverCard() const;
  bool isAnimatingLeftover() const;
  bool isAnimatingLeftoverOpen() const;
  void afterLeftoverOpen();
  void setEventLettoverOpen();
  CardList addLeftoverOpenMove(CardList& cards, PointList& points);

  // ---- Hints ----
  bool isExistHint();
  void showHint();
  void registHint(TCard* from, TCard* to);

  // ---- Undo ----
  static void addUndoItem(TCard* card, int kind);
  static void insertUndoItem(TCard* card, int kind);
  static void addUndoItemCount(int value, int kind);
  static void addUndoItemScoreAdd(int points);
  static bool isEnableUndo();
  TCard* findUndoCard(CardUndoItem* item);
  void goUndoRedo(MyUndoManager::MyUndoUnit* unit);
  bool undo();

  // ---- Saving and restoring ----
  /// Rebuilds one pile from card save records; false when a record is not a map or names a key that
  /// is missing or already used (such records are skipped).
  bool restoreTCardVector(const engine::VarList& records, CardList& pile);
  /// The same for several piles from one working copy; false as above, and when there are more
  /// stored lists than piles (the extra lists are not read).
  bool restoreTCardVector(const engine::VarList& lists, std::vector<CardList>& piles);
  /// Marks the saved game being restored as impossible (with a log line naming why) and empties the
  /// undo history; the table stays as dealt and the controller discards the saved game.
  void refuseRestore(const std::string& why);

  // A restore reads and checks everything first and changes the game only once all of it passed, so a
  // refused saved game leaves the fresh deal, its counters and an empty undo history untouched.
  /// The common keys of a saved game, read and checked but not yet applied.
  struct SavedCommon {
    int cardMoveCount = 0;
    int score = 0;
    int useUndoCount = 0;
    int dealIndex = -1;
    int dealId = -1;
    double saveTime = 0;
    bool firstMoved = false;
    bool randomModeAtNoData = false;
    bool stopTimer = false;
    bool dealCleared = false;
  };
  /// One card matched to its save record; the card itself is not changed yet.
  struct SavedCard {
    TCard* card = nullptr;
    const engine::VarMap* record = nullptr;
    int listType = 0;
    int listIndex = 0;
    int value1 = 0;
    bool open = false;
    bool touchable = false;
  };
  using SavedPile = std::vector<SavedCard>;
  /// Starts a restore (clears restoreRefused) and reads the common keys into `out`; false (refused)
  /// when a key is mistyped or out of range.
  bool readSavedCommon(const engine::VarMap& map, SavedCommon& out);
  /// Applies checked common keys: counters, play clock, score display.
  void applySavedCommon(const SavedCommon& saved);
  /// Matches each record to a card taken out of `working`, changing no card; false when a record is
  /// not a map or names a key that is missing or already used (such records are skipped).
  bool matchSavedCards(const engine::VarList& records, CardList& working, SavedPile& pile);
  /// The same for several piles from one working copy of allCards; false as above, and when there
  /// are more lists than `pileCount` (the extra lists are not read).
  bool matchSavedCards(const engine::VarList& lists, size_t pileCount, std::vector<SavedPile>& piles);
  /// Gives each matched card its record's state and appends it to the pile.
  static void placeSavedCards(const SavedPile& saved, CardList& pile);
  /// The same for several piles: the i-th matched pile goes onto the i-th pile.
  static void placeSavedPiles(const std::vector<SavedPile>& saved, const std::vector<CardList*>& piles);
  /// Reads the undo history under "undo" into `scratch` and checks it against this game: every card
  /// record names a card, every pile-change record a pile kind of createTypesLists() and a pile number
  /// below that kind's count. A game saved with undo off has no "undo": an empty history. False when
  /// the history is malformed or does not fit.
  bool readUndoHistory(const engine::VarMap& map, MyUndoManager& scratch);

  // ---- Deal reports ----
  void updateDealPlayed(int kind, int dealId);
  bool updateDealCleared(int kind, int dealId, bool noPost);

  // ---- Replay of a move list ----
  bool autoMoveTo(bool first);
  CardList createAutoMoveTarget(const PlayItem& item, const CardList& pile);
  void tapAnime(TCard* card, std::function<void()> callback);
  bool onSingleTapBack();
  void updateDemoSpeedButton();
  /// Plays the whole queued move list on copies of the piles: true when every move names existing
  /// piles and cards and moves at least one card.
  bool checkReplayMoves();

  // ---- Access to the play screen ----
  /// The play screen through the controller; null when detached.
  PlayScene* playScene() const;
  /// The node holding every card; null when detached.
  engine::Node* playArea() const;
  /// Clock used for the play time and effect spacing: intervals within one run.
  static double now();
  /// Token that lives as long as this game: closures that may outlive it hold a weak copy.
  std::weak_ptr<CardGame*> lifeToken() const { return mLife; }

  // ---- Members, in declaration order ----
  int columnGap = 0;
  int openFanStep = 0;
  int closedFanStep = 0;
  Solitaire::GameLogic* logic = nullptr;
  CardList allCards;
  double playTime = 0;
  double startTime = 0;
  double savedPlayTime = 0;
  CardList specialCards;
  CardList leftoverCards;
  CardList leftoverOpenCards;
  int restLeftover = -1;
  int useUndoCount = 0;
  int gameType = 0;
  unsigned int loopSoundId = 0;
  int stockX = 10;
  int stockY = 10;
  int stockLocate = 0;
  bool showThreeLeftoverOpen = false;
  int scorePoint = 0;
  int cardMoveCount = 0;
  bool autoCompleting = false;
  bool timerStopped = false;
  int playMode = 0;
  bool gameEnded = false;
  int maxCardWidth = 0;
  CardList zoomCards;
  PointList zoomPositions;
  std::vector<int> zoomZOrders;
  bool dragFromZoom = false;
  bool withJokers = false;
  bool randomModeAtNoData = false;
  engine::TextLabel* stockLabel = nullptr;
  engine::Sprite* stockLabelBack = nullptr;
  CardList hintCards;
  bool hintSearch = false;
  bool autoOpenStock = false;
  bool noMovesShown = false;
  int idleTicks = 0;
  bool autoPlayMode = false;
  float replayStep = kNormalReplayStep;
  bool demoMode = false;
  bool bottomStockLocate = false;
  bool compactCardGap = false;
  bool cleared = false;
  int prevScore = 0;
  bool firstMoved = false;
  int dealIndexInPlay = -1;
  int dealIdInPlay = -1;
  bool dealClearedInPlay = false;
  bool muteCancelSound = false;
  AutoPlayManager autoPlayManager;
  bool startingUp = false;
  bool applyingOptions = false;
  Score scoreDisplay;
  std::vector<double> foundationEffectTimes;
  bool dealAnimating = false;
  engine::Sprite* tapHighlight = nullptr;
  CardList* replayFromPile = nullptr;
  CardList* replayToPile = nullptr;
  CardList* replayWithPile = nullptr;
  CardList replayCards;
  /// Set when the saved game being restored was refused: it could not be read or describes no possible
  /// table. The game then holds the fresh deal with an empty undo history; while set, saveGame writes
  /// nothing (the refused file must not be rewritten) and undo does nothing. The controller discards
  /// the saved game and deals afresh.
  bool restoreRefused = false;
  /// Whether the queued move list of a replay has been checked against the dealt piles.
  bool replayListChecked = false;

 protected:
  /// Moves the cards to the points in the given time on the play screen, then calls done (at once,
  /// with the cards placed, when the game has no play screen); nothing runs once the game is gone.
  void runMove(const std::vector<engine::Node*>& nodes, const PointList& points, float seconds,
               std::function<void()> done);
  /// One redeal fewer (no undo record); the stock's base card shows when none is left.
  void spendRedeal();
  /// Stops every card where it is and drops the end steps of the moves still under way: an undo or a
  /// restore lays the table out anew, and a late end step would move a card it no longer owns (or
  /// draw again from the stock).
  void dropPendingMoveSteps();

 private:
  // The opening animation's remembered state.
  struct StartupState {
    std::vector<int> zOrders;
    PointList targets;
    TCard* flipped = nullptr;
    float width = 0;
  };
  void startupPhase2();
  void startupPhase3();
  void startupFinish();
  void pickStoredDeal(int count, bool unclearedOnly);
  bool takeReplayDeal();
  void takeChosenDeal(int k, bool dailyDeal);
  bool takeDealCards(const std::string& deal);
  void randomDeal();
  void shuffleAtRandom();
  bool takeSavedDeal();
  void setCaption(const std::string& caption);
  void drawLeftover(int n);
  void redealLeftover();
  engine::Vec2 stockBasePoint() const;
  void runAfter(float seconds, std::function<void()> callback);
  void applyUndoItem(CardUndoItem* item, TCard* card);
  void replayMove(const PlayItem& item);
  void replayStepEnd(const PlayItem& item);
  void refuseReplay();

  StartupState mStartup;
  /// Moves started before the last dropPendingMoveSteps() run no end step.
  unsigned mMoveRound = 0;
  std::shared_ptr<CardGame*> mLife;
};
