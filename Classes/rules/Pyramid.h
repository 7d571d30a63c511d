// The Pyramid family (kinds 5, 6, 7, 8 and 116): 28 cards dealt as a pyramid of 7 rows, the rest
// on the stock; single cards or pairs of uncovered cards making the target sum go to the discard
// pile, and the game is won when the pyramid is empty.
//
// The implementation is split by topic: Pyramid.cpp (construction, deal, hit tests, taps and
// drops), PyramidRemoval.cpp (pairing and removal), PyramidStock.cpp (stock, waste, end tests,
// undo and replay hooks), PyramidLayout.cpp (layout and card positions) and PyramidSave.cpp
// (saved game). The rule questions themselves are PyramidRules, over a PyramidTable copy.
#pragma once

#include <functional>
#include <optional>

#include "Classes/cardgame/CardGame.h"
#include "Classes/rules/PyramidRules.h"
#include "Classes/rules/PyramidTable.h"

class Pyramid : public CardGame {
 public:
  explicit Pyramid(int gameType);
  ~Pyramid() override;

  // ---- CardGame operations, in slot order ----
  void startGame() override;
  void saveGame(engine::VarMap& map) override;
  void restoreGame(const engine::VarMap& map) override;
  void setup(int width, int height) override;
  CardList findDragCardArray(float x, float y) override;
  bool onDragStart(TCard* card) override;
  TCard* findDropCard(TCard* card, float x, float y) override;
  TCard* findTapCard(float x, float y) override;
  bool onSingleTap(TCard* card) override;
  bool onDrop(CardList& cards, TCard* target) override;
  void applyOptions() override;
  void updateLocateInfo(int width, int height) override;
  void addMargin() override;
  void dealCard() override;
  void initPointCards() override;
  int getNumOpenLeftover() override;
  engine::Vec2 getPointLeftoverOpen(TCard* card, int n, int j) override;
  float getLeftoverOpenDx(int n, int j) override;
  bool clearCheck() override;
  bool isBelowLeftoverOpen() override;
  void onTapLeftover() override;
  bool isSupportHint() override;
  bool isGameOver() override;
  void moveCurrent(TCard* card, int listType, int listIndex, bool touchable) override;
  TypesLists createTypesLists() override;
  engine::Vec2 getPointTypes(TCard* card, int listType, int listIndex, int position) override;
  void afterAutoMoveTo(const CardList& from, const CardList& to, const PlayItem& item) override;
  bool isPossibleTable() override;
  /// A pyramid card's pile number is its column.
  bool isKnownPile(int listType, int listIndex) override;
  /// Finds a partner for a tapped card and removes the pair; false when none was found.
  virtual bool moveToNext(TCard* card);

  // ---- Removal ----
  /// Removes the card (with the partner) when the removal rule allows it: both in play (an
  /// uncovered pyramid card or a playable waste card) and making the target sum.
  bool moveToShuffle(TCard* card, TCard* partner);
  /// Takes the card, then the partner, to the discard pile and animates it.
  void moveToAlignment(TCard* card, TCard* partner);
  /// The card's number, plus the partner's, is the target sum.
  bool isMovable(TCard* card, TCard* partner) const;
  /// Waste cards that play, from the top: 1, or 2 in kind 116 while the top card is in slot 0.
  int countTouchableLeftoverOpen() const;

  // ---- Pyramid cards ----
  /// The pyramid card is covered by a card of the next row.
  bool hasChildren(TCard* card) const;
  /// 1 at either end of its row, plus 1 per neighbour still in its row.
  int leftRightCount(TCard* card) const;
  /// Every uncovered pyramid card turns face up and becomes touchable.
  void autoOpenInner();
  void autoOpen() {}
  void addShuffle(TCard* card, int column, int row, float dx);
  engine::Vec2 getShufflePoint(int column, int row);
  engine::Vec2 getAlignmentPoint();

  /// A plain copy of the piles for the rule questions.
  PyramidTable snapshot() const;
  /// The pyramid part of that copy, in list order.
  std::vector<PyramidCard> pyramidTable() const;
  /// Whether the card (and partner) may leave for the discard pile as the table stands: the one
  /// removal rule that taps and drops go through.
  bool isRemovable(TCard* card, TCard* partner) const;

  // ---- Members, in declaration order ----
  CardList alignmentCards;
  CardList pyramidCards;
  int rowCount = 7;
  int cardGap = 5;
  bool allOpen = false;
  int targetSum = 13;
  int pyramidLeft = 0;
  int pyramidTop = 0;
  int alignmentTop = 0;
  int alignmentLeft = 0;

 private:
  bool isTwoSlotKind() const;
  PyramidWasteMode wasteMode() const;
  TCard* cardOf(const PyramidCardRef& ref) const;
  std::optional<PyramidCardRef> refOf(TCard* card) const;
  bool isPlayableWasteCard(TCard* card) const;
  TCard* firstPyramidCardAt(float x, float y, TCard* except) const;
  TCard* firstWasteCardAt(float x, float y, TCard* except, bool needOpen) const;
  void refreshTouchable();
  void drawTwoSlots();
  /// The rules of this kind, from the kind table.
  PyramidRules::Kind mRules;
  /// A replayed redeal counts like a tapped one.
  void countReplayedRedeal();
  /// A replayed draw leaves the waste as a tap leaves it: top card playable, the card below it
  /// in the second slot of the two-slot kind.
  void afterReplayedDraw();
  /// Moves the cards to the points in that time on the play screen, then runs done (at once when
  void takeToDiscard(TCard* card);
  CardList* listOfType(int listType);
  /// A table read from a saved game (or taken from the live piles) for the possibility checks.
  struct SavedTable {
    SavedPile stock;  ///< without the base card
    SavedPile waste;
    SavedPile pyramid;
    SavedPile discard;
    int redeals = 0;
    engine::VarList records;  ///< the stored lists the piles' records point into
  };
  bool checkSavedKeys(const engine::VarMap& map);
  /// Reads and checks the saved piles without touching the table; false (refused) when impossible.
  bool readSavedPiles(const engine::VarMap& map, SavedTable& out);
  /// Gives the piles the saved table's cards and states.
  void placeSavedTable(const SavedTable& table);
  SavedTable liveTable() const;
  bool isPossiblePyramid(const SavedTable& table) const;
  /// Undoes the whole history on a copy of the table, unit by unit from the last, as undo would;
  /// false when a record names a card the copy does not hold or a unit leaves an impossible table.
  bool undoHistoryFits(SavedTable table, const MyUndoManager& history) const;
  /// One record of an undo unit applied to the copy as undo applies it to the piles.
  bool undoOnCopy(SavedTable& table, const CardUndoItem& record) const;
};
