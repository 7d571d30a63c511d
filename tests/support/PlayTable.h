// One live play table for the tests and benchmarks: a play screen with its play area in the running
// scene (or none, for a headless game whose moves land at once), its controller and card game, on
// the engine's manual clock. The owner sets up its own asset and writable folders; the table resets
// the play state that outlives a screen, and gives back the clock and the options when it goes.
#pragma once

#include "Classes/foundation/SolitaireOptions.h"
#include "engine/base/Geometry.h"

class CardGame;
class PlayScene;
namespace engine {
class Node;
class Scene;
}  // namespace engine
namespace Solitaire {
class GameLogic;
}  // namespace Solitaire

namespace play_test {

/// Puts a play scene made by PlayScene::createScene on stage as the game does (the first scene runs,
/// a later one replaces the running one) and steps it past its opening animation; answers the play
/// screen then current.
PlayScene* stagePlayScene(engine::Scene* built);

class PlayTable {
 public:
  /// Whether the screen gets a phone-sized view of 320 x 480 design points first (the card width
  /// then follows the view's width).
  enum class View { Default, Phone };

  /// Puts the manual clock at `clockStart` and resets the engine and the static play state.
  explicit PlayTable(double clockStart);
  /// Closes the table, resets the play state again and gives back the real clock and the options.
  ~PlayTable();
  PlayTable(const PlayTable&) = delete;
  PlayTable& operator=(const PlayTable&) = delete;

  /// A play screen holding a play area of that size in a fresh running scene, after one frame of
  /// `firstFrame` seconds. Closes an earlier table first.
  PlayScene* openScreen(engine::Size areaSize, View view = View::Default, float firstFrame = 0);
  /// The controller for the kind on the open screen (headless when none is open), wired to it, with
  /// `game` attached; a null game is made by the controller's setup from the kind table. Releases
  /// an earlier controller. The caller runs setup() and start().
  Solitaire::GameLogic* makeController(int kind, int stageIndex, int dealIndex, CardGame* game);
  /// Steps the engine in frames of `frame` seconds.
  static void run(float seconds, float frame = 0.025f);
  /// Releases the controller and its game and ends the screen.
  void close();

  PlayScene* scene = nullptr;
  engine::Node* area = nullptr;
  Solitaire::GameLogic* logic = nullptr;

 private:
  SolitaireOptions mSavedOptions;
};

}  // namespace play_test
