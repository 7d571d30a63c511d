// The pause menu laid over a running game. So far what the play screen asks of it when it opens and
// closes it; its layout and buttons come with the pause screen itself.
#pragma once

#include <string>

#include "Classes/foundation/MyBaseScene.h"

class PauseScene : public MyBaseScene {
 public:
  /// A new pause layer, not yet added anywhere.
  static PauseScene* createLayer();
  static PauseScene* create();
  /// Prepares the layer once the play screen has added it.
  void onLoad();

  /// The controller's score and high-score key, copied in by the play screen (not shown).
  int mScore = 0;
  std::string mHighScoreKey;
  /// The help screen was pushed from the pause screen.
  bool mHelpShown = false;
};
