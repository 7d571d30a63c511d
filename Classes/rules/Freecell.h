// Freecell (kind 4): one deck dealt face up into 8 columns, 4 free cells, 4 foundations, no stock.
// Columns are built down in alternating colours, any card or valid run may go into an empty
// column, foundations are built up by suit from the ace; won when every card is home.
//
// The implementation is split by topic: Freecell.cpp (deal, hit tests, touches, rules, end
// tests), FreecellLayout.cpp (card width and pile places) and FreecellSave.cpp (saved game). The
// rule questions are FreecellRules over a TableauTable copy; the layout numbers FreecellGeometry.
#pragma once

#include "Classes/rules/FreecellBase.h"

class Freecell : public FreecellBase {
 public:
  explicit Freecell(int gameType);
  ~Freecell() override;

  // ---- CardGame operations, in slot order ----
  void setup(int width, int height) override;
  CardList findDragCardArray(float x, float y) override;
  bool onDragStart(TCard* card) override;
  TCard* findDropCard(TCard* card, float x, float y) override;
  TCard* findTapCard(float x, float y) override;
  bool onSingleTapNoWait(TCard* card) override;
  bool onSingleTap(TCard* card) override;
  bool onDrop(CardList& cards, TCard* target) override;
  void updateLocateInfo(int width, int height) override;
  void addMargin() override;
  void dealCard() override;
  void initPointCards() override;
  bool clearCheck() override;
  bool isSupportHint() override;
  bool isGameOver() override;
  /// Freecell has no stock or waste: a saved history naming them does not fit.
  bool isKnownPile(int listType, int listIndex) override;

  // ---- TableauBase operations ----
  /// Any card: foundation cards are untouchable yet take drops.
  bool canDropCard(TCard* card) override;
  /// A card on a foundation can no longer be picked up or tapped.
  void toAlignmentSetting(TCard* card) override;
  bool isMoveToShuffleArray(TCard* upper, TCard* lower) override;
  bool isMoveToShuffle(TCard* card, TCard* target) override;
  bool canMoveCardCount(int count) override;

 private:
  /// The tap on a column top or a free-cell card; false when nothing moved.
  bool tapMove(TCard* card);
  /// The empty answer of a drag search that found a run it may not lift; during a tap-selection
  /// search also the cancel sound and the touched card's refused-move wiggle.
  CardList refuseLift(TCard* touched);

 protected:
  // ---- Saved game (FreecellSave.cpp) ----
  void saveTableau(engine::VarMap& map) override;
  bool readSavedTableau(const engine::VarMap& map, SavedTableau& out) override;
  /// The columns and foundations, then the free cells.
  void placeSavedTableau(const SavedTableau& table) override;
};
