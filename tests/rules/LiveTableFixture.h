// A real card game on the real card game core, driven as the controller drives it: an asset tree
// with a generated card sheet and the live play table (play screen, play area, controller, manual
// clock). The variants' fixtures build on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/cardgame/CardGame.h"
#include "Classes/controller/GameLogic.h"
#include "engine/base/Geometry.h"
#include "support/FilesScope.h"
#include "support/PlayTable.h"
#include "support/TempFolder.h"

namespace engine {
class Image;
}  // namespace engine

namespace livetable {

class LiveTableTest : public ::testing::Test {
 protected:
  static constexpr float kBoardWidth = 320;
  static constexpr float kBoardHeight = 400;

  void SetUp() override;
  void TearDown() override;

  /// Opens the play screen with a board of that size in a phone-sized window and the controller
  /// for the kind with the given game (null: the one the controller makes), deals, runs the opening
  /// animation to its end and starts play. With a saved game, the deal waits for it and restores it.
  void launch(int kind, CardGame* game, const engine::VarMap* saved,
              engine::Size board = {kBoardWidth, kBoardHeight});
  /// Steps the manual clock frame by frame until the game is cleared or the seconds run out;
  /// answers the seconds stepped.
  float runUntilCleared(float maxSeconds);
  /// Deletes the controller and its game (the cards go with the play screen).
  void finish();
  /// Frames of the manual clock, enough for every move animation to end.
  void settle(float seconds = 0.6f);
  /// Renders the play area over a table-green background into a PNG file of that name (in the
  /// folder named by SOLITAIRE_PICTURES when set, else the test's own) and decodes it again.
  engine::Image* picture(const std::string& name);

  engine::testsupport::FilesScope filesScope;
  engine::testsupport::TempFolder folder{"livetable"};
  play_test::PlayTable table{1704132245.0};
  PlayScene*& scene = table.scene;
  engine::Node*& area = table.area;
  Solitaire::GameLogic*& logic = table.logic;
  CardGame* liveGame = nullptr;

 private:
  void writeCardSheet();
};

}  // namespace livetable
