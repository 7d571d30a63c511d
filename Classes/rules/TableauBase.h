// The abstract base of the column games (the Klondike and Freecell families): the columns and the
// foundations, their geometry, the fan of a column and its squeeze, the zoom view of a crowded
// column, the hit tests, the moves between columns and foundations with tap-to-move and undo
// placement, the automatic moves to the foundations, the automatic finish, the Klondike no-move
// test and the replay hooks. The variants fill in the other piles, the deal and the rules.
//
// The implementation is split by topic: TableauBase.cpp (construction, layout and the fan),
// TableauBaseZoom.cpp (zoom view and highlight), TableauBaseFinders.cpp (hit tests),
// TableauBaseMoves.cpp (moves to a column or a foundation), TableauBaseTaps.cpp (taps,
// tap-to-move and undo placement) and TableauBaseAuto.cpp (automatic moves, the first-move popup,
// the finish, the no-move test and the replay hooks). The rule questions are TableauRules,
// KlondikeRules and FreecellRules, over a TableauTable copy.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "Classes/cardgame/CardGame.h"
#include "Classes/rules/TableauRules.h"
#include "Classes/rules/TableauTable.h"

class TableauBase : public CardGame {
 public:
  explicit TableauBase(int gameType);
  ~TableauBase() override;

  // ---- CardGame operations, in slot order ----
  void startGame() override;
  /// The common keys, then the variant's piles (saveTableau), then the undo history when undo is on.
  void saveGame(engine::VarMap& map) override;
  /// Reads and checks everything aside first (the common keys, readSavedTableau, the history) and
  /// changes the game only once all of it passed; a refused save leaves the fresh deal as it is.
  void restoreGame(const engine::VarMap& map) override;
  CardList findDragCardArray(float x, float y) override;
  TCard* findDropCard(TCard* card, float x, float y) override;
  CardList toHighlight(TCard* card, bool on, bool wholePile) override;
  TCard* findTapCard(float x, float y) override;
  bool onSingleTap(TCard* card) override;
  bool onSingleTapInCard(CardList& cards) override;
  CardList findZoomCardArray(float x, float y) override;
  void onLongPress(TCard* card) override;
  int adjustCardSizeAspect(int width, int screenWidth, int screenHeight, float factor) override;
  /// Adds the points (recorded for undo) and shows them; unlike the common addScore it leaves the
  /// clock display for its next tick. Nothing while the game keeps no score.
  void addScore(int points) override;
  engine::Vec2 getPointLeftoverOpen(TCard* card, int n, int j) override;
  void moveCurrent(TCard* card, int listType, int listIndex, bool touchable) override;
  TypesLists createTypesLists() override;
  engine::Vec2 getPointTypes(TCard* card, int listType, int listIndex, int position) override;
  void afterAutoMoveTo(const CardList& from, const CardList& to, const PlayItem& item) override;

  // ---- Layout (TableauBase.cpp) ----
  /// Scene point of card place `row` of a column at full open step (the base card at row 0).
  virtual engine::Vec2 getShufflePoint(int column, int row);
  /// Lowest layout y a column's cards may reach.
  virtual int getShuffleBottom(int column);
  /// Scene point of a foundation; (0, 0) here, the variants give it.
  virtual engine::Vec2 getAlignmentPoint(int foundation);
  /// The one-argument form (every card of a foundation lies on one place).
  virtual engine::Vec2 getAlignmentPoint(int foundation, int position);
  /// Re-lays the column's fan, animated or at once.
  virtual void adjustRow(int column, bool animate);
  /// Puts a card on top of a column during the deal, dx to the right of its place.
  virtual void addShuffle(TCard* card, int column, int row, float dx);
  /// Sets the column gap and the x of column 0 for the width.
  virtual void calcRowLocate(int width);
  /// Side layout hook for the stock and its neighbours; nothing here.
  virtual void adjustAlignmentStockLeftRight(int width, int height);

  // ---- Move hooks (TableauBaseMoves.cpp, TableauBaseTaps.cpp) ----
  virtual bool canDragAlignment();
  virtual bool canDragArrayTop(TCard* card);
  virtual bool canDragArray();
  virtual bool canDragArrayShuffle(int column);
  /// The card is visible and touchable.
  virtual bool canDropCard(TCard* card);
  /// Moves a face-up card to a foundation (-1: the first that takes it); false changes nothing.
  virtual bool moveToAlignment(TCard* card, int foundation, bool sound);
  /// Tap-to-move of one card.
  virtual bool moveToNext(TCard* card);
  /// A variant's own pile takes the card out; answers {pile, position}, or empty.
  virtual std::vector<int> checkRemoveOtherInMoveToAlignment(TCard* card);
  /// The foundation that takes the card (-1: any), or -1.
  virtual int findDropAlignmentIndex(TCard* card, int foundation);
  /// Called when a card lands on a foundation; nothing here.
  virtual void toAlignmentSetting(TCard* card);
  /// Clears noAutoMove on every column and waste card.
  virtual void clearNoAutoMove();
  /// Turns the column's new top card up at the moment of the move.
  virtual void afterMoveFromShuffle0(int column);
  /// The same after a move to a foundation; true when the variant handled it.
  virtual bool afterMoveFromShuffle0(int column, int foundation);
  /// moveToShuffle(cards, target, 0.15).
  virtual bool moveToShuffle(CardList& cards, TCard* target);
  /// Moves the run (bottom card first) onto the column whose top entry is target.
  virtual bool moveToShuffle(CardList& cards, TCard* target, float duration);
  /// The cards animated with a foundation move; a copy here.
  virtual CardList moveToAlignmentAdd(CardList& cards, PointList& points);
  /// Tap-to-move of one card from a column (-1: not from a column), with sounds.
  virtual bool moveToNext(TCard* card, int column);
  /// One scan over the columns from the one after `column`, cyclically.
  virtual bool moveToNext(CardList& cards, int column, bool toEmpty, bool sameSuit);
  /// One pass, the same-suit scan first when the variant asks for it.
  virtual bool moveToNext(CardList& cards, int column, bool toEmpty);
  virtual bool isSameSuitPriorityOnOneTap();
  /// A variant's extra permission for a whole run; false here.
  virtual bool isMoveToShuffleA(CardList& cards, TCard* target);
  /// May `upper` lie on `lower` inside a run; false here.
  virtual bool isMoveToShuffleArray(TCard* upper, TCard* lower);
  /// The column rule; false here.
  virtual bool isMoveToShuffle(TCard* card, TCard* target);
  /// True would forbid moving `count` cards to that column; false here.
  virtual bool isOverToShuffle(int count, int column);
  /// Scoring hooks.
  virtual void preStockToShuffle(TCard* card);
  virtual void openCard(TCard* card);
  virtual void preAlignmentToShuffle(TCard* card);
  /// A variant's own pile takes the card out before a column move; answers {pile, position}.
  virtual std::vector<int> checkRemoveOtherInMoveToShuffle(TCard* card);
  /// The cards animated with a column move; a copy here.
  virtual CardList moveToShuffleAdd(CardList& cards, PointList& points);
  virtual void afterMoveToAlignment(int foundation);
  /// Follow-up of a source column after a foundation move; true when the variant handled it.
  virtual bool afterMoveFromShuffle(int column, int foundation, bool relay);
  virtual void afterMoveToShuffle();

  // ---- Automatic moves and end tests (TableauBaseAuto.cpp) ----
  /// One step of the automatic finish.
  virtual void autoOpenAll();
  /// The Klondike no-move test (true: no move left); in a hint search it reports the hints.
  virtual bool isGameOverForKondike();
  virtual bool isMoveToAlignment(TCard* card);
  /// Schedules the card's automatic move to a foundation; true when automatic moves are off, the
  /// move was scheduled or the card is on a foundation already, false when refused now.
  virtual bool autoMoveToAlignment(TCard* card, int foundation);
  /// Face up, a real number.
  virtual bool canDragShuffleCard(TCard* card);
  /// Whether a run of that many cards may move; true here.
  virtual bool canMoveCardCount(int count);

  // ---- Non-virtual helpers ----
  /// Re-lays two columns in one animation (-1: none); nothing during the automatic finish.
  void adjustRow(int column1, int column2);
  /// adjustRow(c, false) for every column.
  void adjustRowAll();
  /// Where a card placed at list index `row` of the column lands: one open step below the card
  /// it covers, wherever that card stands now.
  engine::Vec2 getShufflePointAdjust(int column, int row);
  /// Spreads the cards out in the zoom view.
  void toZoomMode(const CardList& cards);
  /// The card is the top of its column or of the waste, or a free cell's card.
  bool isTopCard(TCard* card) const;
  /// The card heads a run of its column that may be lifted (isMoveToShuffleArray pairs).
  bool canDragShuffleCardSpider(TCard* card);
  /// Follow-up of a source column: its top turned up, the fan re-laid, the game's own draw.
  void afterMoveFromShuffle(int column, bool relay);
  /// noAutoMove bookkeeping of an undo placement into a column or the waste.
  void adjustAutoMoveAtMoveToShuffle(int oldListType, int pile, TCard* card);
  /// Records the first automatic move and shows its confirmation popup.
  void autoAlignmentMoveFirst();

  // ---- The plain table copy ----
  /// The piles for the rule questions (base cards left out).
  virtual TableauTable snapshot() const;
  /// The card a reference names (a base card for position -1), or null.
  virtual TCard* cardOf(const TableauRef& ref) const;
  /// The real cards of a pile as the rules see them.
  static TableauPile pileOf(const CardList& cards);
  /// Index of the first real card of a pile: 1 behind a base card, else 0.
  static int firstRealIndex(const CardList& cards);
  /// The pile holds no real card (only its base card, or nothing).
  static bool holdsNoCard(const CardList& cards) { return int(cards.size()) <= firstRealIndex(cards); }
  /// The pile's card at a position among its real cards (-1: its base card), or null.
  static TCard* entryOf(const CardList& cards, int position);

  // ---- Members, in declaration order ----
  int shuffleCount = 0;
  int alignmentCount = 0;
  int shuffleLeft = 0;
  int shuffleTop = 0;
  int alignmentTop = 0;
  int alignmentLeft = 0;
  bool twoRowShuffle = false;
  std::vector<CardList> alignmentLists;
  std::vector<CardList> shuffleLists;
  bool autoFinishSoundOn = false;
  bool sideLayout = false;
  int autoMoveCount = 0;
  double lastAutoMoveTime = 0;
  /// Automatic moves scheduled and not yet run; input stays refused while any waits.
  int pendingAutoMoves = 0;

 protected:
  /// A column's list, or null for an index outside the columns.
  CardList* column(int index);
  CardList* foundation(int index);
  /// The hit test of the finders: visible, touchable, face up, a real card, containing the point.
  static bool isHit(TCard* card, float x, float y);
  /// Whether the controller is running this drag search to find a tap selection.
  bool inTapSelectSearch() const;
  /// Tells the controller that a drag or zoom search ran while the zoom view was open.
  void noteZoomSearch();
  /// The y a tap-selection search uses in one column: a point on the visible strip of a face-down
  /// card moves just inside the upper edge of the lowest face-up card passed above it (candidates
  /// from the top down to `lowest`), so the touch picks up the face-up run shown below it.
  static float tapSelectY(const CardList& pile, int lowest, float x, float y);
  /// Makes a pile's base card (touchable, one of the special cards, drawn at z order 0) at the
  /// point and puts it into the pile; null when its picture cannot be made.
  TCard* addBaseCard(int type, int listType, int index, engine::Vec2 at);
  /// Every column card at its place (the base card and the first card at row 0) and every
  /// foundation card on its foundation, each pile drawn in list order.
  void placeColumnsAndFoundations();
  /// moveToAlignment with the points for a card that did not come from a foundation, counted before
  /// the move: the move's own end test may end the game and take its score.
  bool scoredMoveToAlignment(TCard* card, int foundation, bool sound, int points);
  /// Acts on the end test after a move: looks for a dead end while cards are to be sorted, clears
  /// the game when every card is home, starts the automatic finish once only the sorting is left.
  /// Answers `whenFinishing` in the last case, false while playing, true when cleared.
  bool answerEnd(TableauRules::End end, bool whenFinishing);
  /// The columns a tap-to-move scan visits: from the one after `source` (-1: from column 0),
  /// cyclically, leaving out the source.
  std::vector<int> columnsAfter(int source) const;
  /// The top entry of the last pile, going back to the first, that `take` accepts; null when none.
  static TCard* topFromLast(const std::vector<CardList>& piles, const std::function<bool(TCard*)>& take);
  /// Acts on a dead-end search: a hint search reports its hints; otherwise the first card the
  /// game may send up by itself goes. Answers whether no move is left.
  bool answerSearch(const TableauRules::SearchResult& result);
  /// Takes the card out of whatever pile it lies in (undo placement).
  virtual void takeFromPile(TCard* card);
  /// Puts the card into the pile its list fields name (undo placement); false when there is none.
  virtual bool putIntoPile(TCard* card, int listType, int listIndex);

  // ---- Saved games (TableauBaseSave.cpp) ----
  /// Whether a stored pile list starts with its base card's record.
  enum class BaseRecord { Required, Optional, None };
  /// A table read from a saved game, checked but not yet applied.
  struct SavedTableau {
    std::vector<SavedPile> columns;
    std::vector<SavedPile> foundations;
    std::vector<SavedPile> freeCells;
    SavedPile stock;  ///< without its base card
    SavedPile waste;
    int redeals = -1;
    int prevScore = 0;
    std::deque<engine::VarList> records;  ///< the card records the piles point into
  };
  /// The variant's keys of the saved game.
  virtual void saveTableau(engine::VarMap& map) = 0;
  /// Reads and checks the variant's saved piles without touching the table; false (the save
  /// refused, with the reason logged) when they are missing or impossible.
  virtual bool readSavedTableau(const engine::VarMap& map, SavedTableau& out) = 0;
  /// The variant's own state after a restore, once every card is laid out; nothing here.
  virtual void afterRestore(const SavedTableau& table);
  /// Reads a stored list of `count` pile lists into piles, taking the cards out of `working`;
  /// false when it is not such a list, a pile lacks its base record, or a record names no card of
  /// the game or one already placed.
  bool readSavedPiles(const engine::Var& stored, std::size_t count, CardList& working,
                      std::vector<SavedPile>& piles, SavedTableau& table);
  /// The same for one stored pile list.
  bool readSavedPile(const engine::Var& stored, BaseRecord base, CardList& working, SavedPile& pile,
                     SavedTableau& table);
  /// Whether the read piles form a table play can leave: every card placed once with its pile's
  /// list fields; in a column no face-down card above a face-up one; foundations built up by suit
  /// from the ace; the stock face down, the waste face up; at most one card in a free cell.
  bool isPossibleTableau(const SavedTableau& table) const;
  /// Gives the columns, foundations, stock and waste the read cards (each keeps its base card).
  virtual void placeSavedTableau(const SavedTableau& table);

 private:
  /// The re-lay of one column: moved cards and their new points (at once when not collecting).
  void adjustRowImpl(int column, CardList* cards, PointList* points);
  void adjustRowAnime(CardList& cards, const PointList& points);
  void runScheduledAutoMove(TCard* card, int foundation);
  static void showAutoMovePopup();
  /// The end of a foundation move's animation.
  void afterAlignmentAnimation(TCard* card, int column, int foundation, engine::Vec2 point,
                               bool finishRunning);
  /// The cards' new places for a move onto a column.
  PointList shuffleTargets(const CardList& cards, TCard* target, int column);
  /// Takes a foundation-bound card out of its source; answers the source column or -1.
  int takeForAlignment(TCard* card, bool* refan);
};
