// The rules base of the Freecell family: the free cells (single-card places beside the columns),
// their geometry, the free places that bound a run, moves into a free cell, runs moved between
// columns in one animation, the foundations and scoring. Freecell deals, hit-tests and ends.
//
// The implementation is split by topic: FreecellBase.cpp (geometry, piles, scoring, replay) and
// FreecellBaseMoves.cpp (moves onto a column or into a free cell, tap-to-move).
#pragma once

#include "Classes/rules/TableauBase.h"

class FreecellBase : public TableauBase {
 public:
  explicit FreecellBase(int gameType);
  ~FreecellBase() override;

  // ---- CardGame operations, in slot order ----
  void startGame() override;
  TypesLists createTypesLists() override;
  engine::Vec2 getPointTypes(TCard* card, int listType, int listIndex, int position) override;
  void preAutoMoveTo(CardList& cards, const PlayItem& item) override;

  // ---- TableauBase operations ----
  using TableauBase::getAlignmentPoint;
  using TableauBase::moveToNext;
  using TableauBase::moveToShuffle;
  int getShuffleBottom(int column) override;
  engine::Vec2 getAlignmentPoint(int foundation) override;
  void adjustAlignmentStockLeftRight(int width, int height) override;
  bool moveToAlignment(TCard* card, int foundation, bool sound) override;
  bool moveToNext(TCard* card) override;
  std::vector<int> checkRemoveOtherInMoveToAlignment(TCard* card) override;
  /// With part moves allowed.
  bool moveToShuffle(CardList& cards, TCard* target) override;
  bool moveToNext(CardList& cards, int column, bool toEmpty) override;
  TableauTable snapshot() const override;
  TCard* cardOf(const TableauRef& ref) const override;

  // ---- Added operations, in slot order ----
  /// Scene point of a free cell.
  virtual engine::Vec2 getFreecellPoint(int cell);
  /// Empty free cells plus empty columns.
  virtual int countFreecell();
  /// Moves the run onto the column whose top entry is target; with allowPart a run whose bottom
  /// does not fit may leave its lower cards behind. The list is shortened to the cards that moved.
  virtual bool moveToShuffle(CardList& cards, TCard* target, bool allowPart);
  /// Moves one card into a free cell (below 0: the first empty one).
  virtual bool moveToFreecell(TCard* card, int cell);

  // ---- Members, in declaration order ----
  std::vector<CardList> freecellCards;
  int freecellCount = 4;
  int freecellGap = 3;
  int edgeMargin = 7;
  int freecellTop = 0;
  int freecellLeft = 0;

 protected:
  CardList* freecell(int index);
  void takeFromPile(TCard* card) override;
  bool putIntoPile(TCard* card, int listType, int listIndex) override;
};
