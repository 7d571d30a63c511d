// Real Klondike and Freecell games on the real card game core, driven as the controller drives them
// (the live-table fixture): taps and drags go through the game's own hit tests at points where the
// card shows, and a move list of the deal tool is played move by move.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/cardgame/AutoPlayManager.h"
#include "Classes/rules/Freecell.h"
#include "Classes/rules/Klondike.h"
#include "rules/LiveTableFixture.h"
#include "support/DealtGame.h"

namespace tableau_test {

/// Klondike and Freecell dealing a given deal string instead of choosing one from the database.
using DealtKlondike = play_test::Dealt<Klondike>;
using DealtFreecell = play_test::Dealt<Freecell>;

using livetable::CardPlace;
using livetable::TableState;

/// A small table to lay on a dealt game, written as text (see TableauTableBuilder.h): the cards it
/// does not name are taken off the table.
struct Layout {
  std::vector<std::string> columns = {};  ///< bottom card first; '-' marks a face-down card
  std::vector<std::string> foundations =
      {};                               ///< each foundation's top card, built up from its ace ("" empty)
  std::vector<std::string> cells = {};  ///< Freecell's free cells ("" empty)
  std::string stock = {};               ///< bottom first: the last card is drawn next
  std::string waste = {};               ///< bottom first
  int redeals = -1;
};

/// Who makes the automatic moves of a move list (the tool's lists hold them).
enum class AutoMoves {
  AsWritten,      ///< the game's own automatic moves are off: the driver plays every move
  GameMakesThem,  ///< the game makes them on the manual clock; the driver skips those it made
};

class TableauGameTest : public livetable::LiveTableTest {
 protected:
  void SetUp() override;

  /// Deals the kind (a Klondike kind or 4) on a board of that size; restores the saved game when given.
  TableauBase* start(int kind, const std::string& deal, const engine::VarMap* saved = nullptr,
                     engine::Size board = {kBoardWidth, kBoardHeight});
  Klondike* klondike() const { return dynamic_cast<Klondike*>(game); }
  Freecell* freecell() const { return dynamic_cast<Freecell*>(game); }

  /// Lays the table on the game dealt last: every pile keeps only its base card, then takes the
  /// cards named, as face up or down as named; the other cards leave the table; the history is empty.
  void lay(const Layout& layout);
  /// The card of deck 0 with that text ("7h"), wherever it lies.
  TCard* card(const std::string& text) const;

  /// A point where the card shows: its centre when nothing lies on it, else the middle of the
  /// strip the next card of its column leaves uncovered.
  engine::Vec2 touchPoint(TCard* card) const;
  /// What a drag of the card onto the target met: the run the touch picked up, the card the drop
  /// search found there, and whether the game took the drop.
  struct DropResult {
    CardList dragged;
    TCard* found = nullptr;
    bool taken = false;
  };
  /// With settleAfter the move's animations run to their end before it answers.
  DropResult dropAt(TCard* card, TCard* target, bool settleAfter = true);
  /// The deck of the kind in suit order, as a deal string.
  static std::string orderedDeal(int decks);
  /// A tap on the card as the controller makes it: the game's hit test there must find the card.
  void tap(TCard* card);
  /// A drag of the card (with the cards above it) onto the target and its drop, as the controller
  /// makes them; answers whether the game took the drop. The hit tests must pick up exactly that
  /// run and find that target.
  bool drop(TCard* card, TCard* target);
  /// Steps the clock until no automatic move waits and no card moves.
  void waitUntilIdle(float maxSeconds = 30.0f);

  /// The pile a move list names.
  CardList& pile(int listType, int index) const;
  /// Plays one move of a move list by tap or drop.
  void play(const AutoPlayManager::PlayItem& item);
  /// Plays the list from `first` up to (not including) `last` or until the automatic finish
  /// starts; answers the index of the move after which it started, or `last`.
  std::size_t playUntilFinish(const std::vector<AutoPlayManager::PlayItem>& items, std::size_t first,
                              std::size_t last);

  /// The table as values; a card's touchable flag counts only while it is face up (a face-down
  /// card is never picked up).
  TableState state() const;

  TableauBase* game = nullptr;
  AutoMoves autoMoves = AutoMoves::AsWritten;
  int skippedMoves = 0;  ///< moves of the list the game had already made by itself

 private:
  /// Whether the game already made the list's move by itself.
  bool madeByGame(const AutoPlayManager::PlayItem& item) const;
};

}  // namespace tableau_test
