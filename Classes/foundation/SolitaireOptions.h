// The card games' options: four stored in the preference store ("Sol.op.*"), the rest fixed switches.
#pragma once

#include <string>

/// Created on first use and never freed. Members are read and changed directly.
class SolitaireOptions {
 public:
  static SolitaireOptions* getInstance();

  /// Writes the four stored options to the preference store.
  void save();
  /// Reads the four stored options again (after a restore); a stock place outside 0 to 3 reads as 3.
  void load();
  /// Picture of an empty pile spot: -2 "card_transparent", -1 "crd_space_1", else "crd_space_3_<n>".
  static std::string getCardSpotFile(int tableNo, int value);

  int stockLocate = 3;
  bool autoAlignmentCard = true;
  bool ngAnime = true;
  bool dragHighlight = true;
  bool enableUndo = true;
  bool compactCardGap = true;
  bool enableHint = true;
  bool enableAutoHint = false;
  bool enableAutoOpenStock = true;
  int stockCountDisplay = 1;
  bool showThreeLeftoverOpen = true;
  bool disableSideLayout = false;
  bool alignmentCompleteAnime = true;
  int tapMode = 2;
  /// Freecell marks the cards it deals for the immediate tap move (TCard::tapNoWait).
  bool freecellTapAuto = false;
  int cardSizeMode = 0;
  int topSpaceMode = 1;

 private:
  SolitaireOptions() = default;
};
