// A real card game on the real card game core, driven as the controller drives it: an asset tree
// with a generated card sheet and the live play table (play screen, play area, controller, manual
// clock). The variants' fixtures build on it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/cardgame/AutoPlayManager.h"
#include "Classes/cardgame/CardGame.h"
#include "Classes/controller/GameLogic.h"
#include "engine/base/Geometry.h"
#include "support/FileRootsGuard.h"
#include "support/PlayTable.h"
#include "support/TempFolder.h"

namespace engine {
class Image;
}  // namespace engine

namespace livetable {

/// One card's place on the table, for comparing whole tables.
struct CardPlace {
  int key = 0;
  int listType = 0;
  int listIndex = 0;
  int value1 = 0;
  bool open = false;
  bool touchable = false;
  int pilePosition = 0;  ///< position in its pile
  friend bool operator==(const CardPlace&, const CardPlace&) = default;
};

/// The whole table as values.
struct TableState {
  std::vector<CardPlace> cards;  ///< by key
  int restLeftover = 0;
  int score = 0;
  friend bool operator==(const TableState&, const TableState&) = default;
};

/// Points every pile-change record of a saved undo history at that pile.
void spoilPileChanges(engine::VarMap& saved, int listType, int listIndex);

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
  /// The moves of a move list's text.
  static std::vector<AutoPlayManager::PlayItem> moves(const std::string& text);
  /// The saved game written to the play screen's file in the writable folder and read back; the
  /// test fails unless it reads back the same.
  engine::VarMap throughFile(const engine::VarMap& saved);
  /// Renders the play area over a table-green background into a PNG file of that name (in the
  /// folder named by SOLITAIRE_PICTURES when set, else the test's own) and decodes it again.
  engine::Image* picture(const std::string& name);

  engine::testsupport::FileRootsGuard fileRoots;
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
