// A real Pyramid on the real card game core, driven as the controller drives it (the live-table
// fixture). Taps and drops go through the game's own hit tests and virtual operations.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/cardgame/AutoPlayManager.h"
#include "Classes/rules/Pyramid.h"
#include "rules/LiveTableFixture.h"
#include "support/DealtPyramid.h"

namespace pyramid_test {

using play_test::DealtPyramid;

using livetable::CardPlace;
using livetable::TableState;

/// How the driver treats the stock draws of a move list.
enum class StockDraws {
  AsWritten,          ///< every draw is a stock tap; the game must never draw by itself
  SkipGameMadeDraws,  ///< a draw of a card the game already turned over by itself is skipped
};

/// Where a replay's deal and move list come from.
enum class ReplaySource {
  Demonstration,  ///< the kind's built-in demonstration
  Fetched,        ///< a deal and move list handed over as the controller does for a fetched solution
};

class PyramidGameTest : public livetable::LiveTableTest {
 public:
  /// A deal string with the given cards (suit digit and rank character) at the given deal
  /// positions (0-27 the pyramid row by row, 28 the first stock card drawn), the rest of the deck
  /// filling the other positions in suit-major order.
  static std::string dealWith(const std::map<int, std::string>& placed);
  /// A deal where nothing pairs (high cards under the base row, aces and twos on it, threes to
  /// eights on the stock), then each chosen card swapped into its deal position.
  static std::string quietDealWith(const std::map<int, std::string>& chosen);

 protected:
  /// Builds the controller and the game, lays it out and deals; the opening animation runs to
  /// its end and play starts. With a saved game, the deal waits for it and restores it instead.
  Pyramid* start(int kind, const std::string& deal, const engine::VarMap* saved = nullptr);
  /// Builds the controller, which makes the kind's game from its kind table in replay mode; after
  /// its opening animation the game plays the move list by itself on the manual clock. The deal
  /// and moves serve Fetched only.
  Pyramid* startReplay(int kind, ReplaySource source, const std::string& deal = "",
                       const std::string& moves = "");
  /// A tap on the card as the controller makes it: hit test at the card, then the tap calls.
  void tap(TCard* card);
  /// A drag of the card onto the target and its drop; answers whether the game took the drop.
  bool drop(TCard* card, TCard* target);
  /// A tap at the card's place, made only when the game's hit test finds that very card there;
  /// answers whether it did (then the tap calls ran and the table settled).
  bool tapIfHit(TCard* card);
  /// A drag from the card's place onto the target's place, dropped only when the game's hit tests
  /// pick up that card and find that target; answers whether the game took the drop.
  bool dropIfHit(TCard* card, TCard* target);
  /// The records in the whole undo history.
  static int undoRecordCount();
  /// Plays one move of a move list by tap or drop.
  void play(const AutoPlayManager::PlayItem& item);
  /// Plays a whole move list; answers the index of the first move that failed, or the list's size.
  std::size_t playAll(const std::vector<AutoPlayManager::PlayItem>& items);

  /// The cards by deal position (the pyramid row by row, then the stock in drawing order); read
  /// it straight after the deal, before anything moves.
  CardList dealOrder() const;
  TableState state() const;
  Pyramid* game = nullptr;
  StockDraws stockDraws = StockDraws::AsWritten;
  int skippedDraws = 0;  ///< draws of the list that the game had already made by itself

 private:
  /// Opens the play screen and the controller for the kind with the given game (null: the one the
  /// controller makes), deals, runs the opening animation and starts play.
  Pyramid* launch(int kind, Pyramid* pyramid, const engine::VarMap* saved);
};

}  // namespace pyramid_test
