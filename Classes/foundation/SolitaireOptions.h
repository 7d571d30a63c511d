// The card games' options: four stored in the preference store ("Sol.op.*"), the rest fixed switches.
#pragma once

#include <string>

/// Created on first use and never freed. Members are read and changed directly.
class SolitaireOptions {
 public:
  static SolitaireOptions* getInstance();
  virtual ~SolitaireOptions() = default;
  SolitaireOptions(const SolitaireOptions&) = default;
  SolitaireOptions& operator=(const SolitaireOptions&) = default;

  /// Writes the four stored options to the preference store.
  void save();
  /// Reads the four stored options again (after a restore); a stock place outside 0 to 3 reads as 3.
  void load();
  /// Folder of the card pictures: "card".
  static std::string getCardFolder();
  /// Folder shared by every card design: none.
  static std::string getCardCommonFolder();
  /// Picture of an empty column: "s<n>crd_space_tableau" with n = tableauImageIndex + 1.
  std::string getCardTableau() const;
  /// Picture of an empty free cell: the same as the column's.
  std::string getCardFreecell() const;
  /// Picture of an empty pile spot: -2 "card_transparent", -1 "crd_space_1", else "crd_space_3_<n>".
  static std::string getCardSpotFile(int tableNo, int value);
  static std::string getCardSpotFile(int tableNo) { return getCardSpotFile(tableNo, -1); }

  // ---- Members, in declaration order ----
  int stockLocate = 3;
  bool dragHighlight = true;
  bool enableUndo = true;
  bool compactCardGap = true;
  bool ngAnime = true;
  int stockCountDisplay = 1;
  bool enableHint = true;
  bool enableAutoHint = false;
  bool autoAlignmentCard = true;
  bool enableAutoOpenStock = true;
  bool showThreeLeftoverOpen = true;
  bool disableSideLayout = false;
  bool alignmentCompleteAnime = true;
  /// Taps: 0 do nothing, 1 select cards, 2 select and move a card at once.
  int tapMode = 2;
  int tableauImageIndex = 0;
  int cardSizeMode = 0;
  int topSpaceMode = 1;
  /// Freecell marks the cards it deals for the immediate tap move.
  bool freecellTapAuto = false;

 private:
  SolitaireOptions() = default;
};
