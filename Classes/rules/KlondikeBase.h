// The rules base of the Klondike family: the base cards that mark empty columns and foundations,
// the skeleton of the deal, the placement of every card, the answers to a drag start, a drop and
// a tap, and the game's keys in the saved game. Klondike fills in what depends on the kind.
//
// The implementation is split by topic: KlondikeBase.cpp (deal skeleton, placement, touches) and
// KlondikeBaseSave.cpp (its keys of the saved game).
#pragma once

#include "Classes/rules/TableauBase.h"

class KlondikeBase : public TableauBase {
 public:
  explicit KlondikeBase(int gameType);
  ~KlondikeBase() override;

  // ---- CardGame operations, in slot order ----
  void startGame() override;
  bool onDragStart(TCard* card) override;
  bool onSingleTap(TCard* card) override;
  bool onDrop(CardList& cards, TCard* target) override;
  void initPointCards() override;

  // ---- Added operations, in slot order ----
  /// Run at the end of the card placement; nothing here.
  virtual void initPointCardOther();
  /// Makes the base cards of the columns and foundations and answers the deck to deal (empty,
  /// making nothing, when the game has no cards).
  virtual CardList dealCardBase();
  /// The type of a column base card: -2.
  virtual int getShuffleBaseCardType();
  /// Gives a column base card its table number (the number an empty column takes).
  virtual void setShuffleTableNo(TCard* card) = 0;
  /// Gives a foundation base card table number 1 (an ace starts it).
  virtual void setAlignmentTableNo(TCard* card);

 protected:
  // ---- Saved game (KlondikeBaseSave.cpp) ----
  void saveTableau(engine::VarMap& map) override;
  bool readSavedTableau(const engine::VarMap& map, SavedTableau& out) override;
  /// The previous score, the stock counter and the no-redeal face.
  void afterRestore(const SavedTableau& table) override;
  /// The redeal count a saved game may hold for this kind.
  virtual bool isPossibleRedealCount(int redeals) const;
};
