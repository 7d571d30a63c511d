// The Klondike family (kinds 0 to 3, 112, 113, 117, 118; 901 and 902 of the add-on packs): one,
// two or three decks, cards drawn from the stock one or three at a time, columns built down in
// alternating colours, foundations built up by suit from the ace.
//
// The implementation is split by topic: Klondike.cpp (kind, deal, column rule, scoring, end
// tests) and KlondikeLayout.cpp (card width, pile places, the waste fan). The rule questions are
// KlondikeRules over a TableauTable copy; the layout numbers KlondikeGeometry.
#pragma once

#include "Classes/rules/KlondikeBase.h"
#include "Classes/rules/KlondikeRules.h"

class Klondike : public KlondikeBase {
 public:
  explicit Klondike(int gameType);
  ~Klondike() override;

  // ---- CardGame operations, in slot order ----
  void startGame() override;
  void setup(int width, int height) override;
  void applyOptions() override;
  void updateLocateInfo(int width, int height) override;
  void dealCard() override;
  int getNumDeck() override;
  int getNumOpenLeftover() override;
  engine::Vec2 getPointLeftoverOpen(TCard* card, int n, int j) override;
  float getLeftoverOpenDx(int n, int j) override;
  int getNumLeftoverOpenDisplay() override;
  bool clearCheck() override;
  bool isGameOver() override;

  // ---- TableauBase operations ----
  using TableauBase::getAlignmentPoint;
  engine::Vec2 getAlignmentPoint(int foundation) override;
  bool canDragAlignment() override;
  bool moveToAlignment(TCard* card, int foundation, bool sound) override;
  bool isMoveToShuffle(TCard* card, TCard* target) override;
  void preStockToShuffle(TCard* card) override;
  void openCard(TCard* card) override;
  void preAlignmentToShuffle(TCard* card) override;

  // ---- KlondikeBase operations ----
  void setShuffleTableNo(TCard* card) override;

  /// The kind's rules (kind 0's for a kind the kind table gives none).
  const KlondikeRules::Kind& kind() const { return mKind; }

 protected:
  bool isPossibleRedealCount(int redeals) const override;

 private:
  KlondikeRules::Kind mKind;
};
