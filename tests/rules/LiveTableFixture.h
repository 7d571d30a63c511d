// A real card game on the real card game core, driven as the controller drives it: an asset tree
// with a generated card sheet, a play screen with its play area, the controller, and the manual
// clock. The variants' fixtures build on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/cardgame/CardGame.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/screens/PlayScene.h"
#include "engine/base/Geometry.h"
#include "support/TempFolder.h"

namespace engine {
class Image;
}  // namespace engine

namespace livetable {

/// The deck in the order of a deal string, taken from the game's cards; the deck as it was when
/// the string does not name every card once.
CardList dealtInOrder(CardGame& game, const std::string& deal);

class LiveTableTest : public ::testing::Test {
 protected:
  static constexpr float kBoardWidth = 320;
  static constexpr float kBoardHeight = 400;

  void SetUp() override;
  void TearDown() override;

  /// Builds the controller for the game, lays it out on a board of that size in a phone-sized
  /// window and deals; the opening animation runs to its end and play starts. With a saved game,
  /// the deal waits for it and restores it instead.
  void launch(CardGame* game, const engine::VarMap* saved, engine::Size board = {kBoardWidth, kBoardHeight});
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

  engine::testsupport::TempFolder folder{"livetable"};
  PlayScene* scene = nullptr;
  engine::Node* area = nullptr;
  Solitaire::GameLogic* logic = nullptr;
  CardGame* liveGame = nullptr;

 private:
  void writeCardSheet();
  SolitaireOptions mSavedOptions = *SolitaireOptions::getInstance();
};

}  // namespace livetable
