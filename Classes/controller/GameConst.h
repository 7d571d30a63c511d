// The controller's constants: the table of the 100 fixed stages over the Klondike kinds.
#pragma once

#include <string>
#include <vector>

namespace Solitaire {

class GameConst {
 public:
  /// One fixed stage: a game kind, a stored deal row and whether undo is allowed.
  struct GameStage {
    std::string name;
    std::string caption;
    int gameType = 0;
    int deal = 0;
    bool undo = true;
  };

  static constexpr int kStageCount = 100;

  /// The stages in order, their names and captions localised at every call.
  static std::vector<GameStage> getStages();
};

}  // namespace Solitaire
