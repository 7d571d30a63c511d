// Legal and illegal moves of the real Klondike and Freecell games on small tables, made through
// the games' own hit tests as the controller makes them: building down in alternate colours,
// kings (or, in Freecell, any card) to an empty column, runs and Freecell's run limit, foundations
// by suit, scores, stock draws of one and three, the redeal limits of each kind, and face-down
// cards turning up.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/controller/GameKinds.h"
#include "Classes/foundation/Constant.h"
#include "engine/audio/Audio.h"
#include "rules/TableauGameFixture.h"

namespace tableau_test {
namespace {

enum class Act {
  Drag,  ///< drag the card (and those above it) onto the target pile's top entry and drop it
  Lift,  ///< only touch the card to pick it up
  Tap,   ///< tap the card
};

/// A pile by list type and number (the stock and waste are pile 0).
struct At {
  int listType = CardGame::LISTTYPE_SHUFFLE;
  int index = 0;
  friend bool operator==(const At&, const At&) = default;
};
constexpr At column(int n) {
  return {CardGame::LISTTYPE_SHUFFLE, n};
}
constexpr At foundation(int n) {
  return {CardGame::LISTTYPE_ALIGNMENT, n};
}
constexpr At cell(int n) {
  return {CardGame::LISTTYPE_FREECELL, n};
}

struct MoveRow {
  std::string name;
  Layout table;
  Act act;
  std::string card;
  At onto = {};                                        ///< Drag only
  bool moved;                                          ///< the game took the move (Lift: picked it up)
  std::vector<std::pair<std::string, At>> after = {};  ///< where cards lie afterwards
  int score = INT_MIN;                                 ///< the score change, when it counts
  std::vector<std::string> faceUp = {};                ///< cards face up afterwards
};

class TableauMovesTest : public TableauGameTest {
 protected:
  void run(int kind, const std::vector<MoveRow>& rows) {
    for (const MoveRow& r : rows) {
      SCOPED_TRACE(r.name);
      start(kind, orderedDeal(kind == 4 ? 1 : klondikeDecks(kind)));
      lay(r.table);
      const int score = game->scorePoint;
      TCard* moving = card(r.card);
      ASSERT_NE(moving, nullptr);
      const At from{moving->getListType(), moving->getListIndex()};
      bool moved = false;
      switch (r.act) {
        case Act::Drag: {
          const CardList& target = pile(r.onto.listType, r.onto.index);
          ASSERT_FALSE(target.empty());
          moved = dropAt(moving, target.back()).taken;
          break;
        }
        case Act::Lift: {
          const engine::Vec2 at = touchPoint(moving);
          const CardList lifted = game->findDragCardArray(at.x, at.y);
          moved = !lifted.empty() && lifted.front() == moving;
          break;
        }
        case Act::Tap:
          tap(moving);
          moved = !(At{moving->getListType(), moving->getListIndex()} == from);
          break;
      }
      EXPECT_EQ(moved, r.moved);
      for (const auto& [name, where] : r.after) {
        TCard* c = card(name);
        EXPECT_EQ((At{c->getListType(), c->getListIndex()}), where) << name;
      }
      for (const std::string& name : r.faceUp) EXPECT_TRUE(card(name)->isOpen()) << name;
      if (r.score != INT_MIN) {
        EXPECT_EQ(game->scorePoint - score, r.score);
      }
    }
  }
  static int klondikeDecks(int kind) { return Solitaire::GameKinds::find(kind)->decks; }
};

TEST_F(TableauMovesTest, KlondikeColumnsFoundationsAndWaste) {
  // A card on the stock keeps the game from finishing by itself.
  auto laid = [](std::vector<std::string> columns, std::vector<std::string> foundations = {},
                 std::string waste = "") {
    return Layout{columns, foundations, {}, "Qh", waste};
  };
  const Layout colours = laid({"-4c 8s", "7h", "8h", "9s", "", "-2c Kd", "Qd"});
  const Layout runs = laid({"9s 8h 7c", "Td", "Jc"});
  const std::vector<MoveRow> rows = {
      {"a red seven goes on a black eight",
       colours,
       Act::Drag,
       "7h",
       column(0),
       true,
       {{"7h", column(0)}},
       0},
      {"not on a red eight", colours, Act::Drag, "7h", column(2), false, {{"7h", column(1)}}},
      {"not on a black nine", colours, Act::Drag, "7h", column(3), false, {{"7h", column(1)}}},
      {"a king goes to an empty column and the card below turns up, for 5 points",
       colours,
       Act::Drag,
       "Kd",
       column(4),
       true,
       {{"Kd", column(4)}},
       5,
       {"2c"}},
      {"a queen does not go to an empty column",
       colours,
       Act::Drag,
       "Qd",
       column(4),
       false,
       {{"Qd", column(6)}}},
      {"a run goes on as a whole",
       runs,
       Act::Drag,
       "9s",
       column(1),
       true,
       {{"9s", column(1)}, {"8h", column(1)}, {"7c", column(1)}}},
      {"a run whose bottom card does not fit stays",
       runs,
       Act::Drag,
       "8h",
       column(2),
       false,
       {{"8h", column(0)}, {"7c", column(0)}}},
      {"an ace goes to an empty foundation, for 10 points",
       laid({"Ah"}),
       Act::Drag,
       "Ah",
       foundation(2),
       true,
       {{"Ah", foundation(2)}},
       10},
      {"a two goes on the ace of its suit",
       laid({"2h"}, {"Ah"}),
       Act::Drag,
       "2h",
       foundation(0),
       true,
       {{"2h", foundation(0)}}},
      {"not on the ace of another suit",
       laid({"2h"}, {"As"}),
       Act::Drag,
       "2h",
       foundation(0),
       false,
       {{"2h", column(0)}}},
      {"two cards at once never go to a foundation",
       laid({"2h As"}, {"Ah"}),
       Act::Drag,
       "2h",
       foundation(0),
       false,
       {{"2h", column(0)}}},
      {"a foundation card comes back to a column, for -10 points",
       laid({"3s"}, {"2h"}),
       Act::Drag,
       "2h",
       column(0),
       true,
       {{"2h", column(0)}, {"Ah", foundation(0)}},
       -10},
      {"a waste card goes on a column, for 5 points",
       laid({"8s"}, {}, "7h"),
       Act::Drag,
       "7h",
       column(0),
       true,
       {{"7h", column(0)}},
       5},
      {"a waste card goes to a foundation, for 10 points",
       laid({"8s"}, {}, "Ah"),
       Act::Drag,
       "Ah",
       foundation(0),
       true,
       {{"Ah", foundation(0)}},
       10},
      {"a column card to a foundation uncovering a face-down card: 10 and 5 points",
       laid({"-9c Ah"}),
       Act::Drag,
       "Ah",
       foundation(0),
       true,
       {{"Ah", foundation(0)}},
       15,
       {"9c"}},
      {"a tap sends a card to the first foundation that takes it",
       laid({"Ah"}, {"As"}),
       Act::Tap,
       "Ah",
       {},
       true,
       {{"Ah", foundation(1)}}},
      {"a tap sends a card to the next column to its right that takes it",
       laid({"8s", "", "7h", "Kc", "8c"}),
       Act::Tap,
       "7h",
       {},
       true,
       {{"7h", column(4)}}},
      {"a tap with no target leaves the card",
       laid({"8h", "", "7h"}),
       Act::Tap,
       "7h",
       {},
       false,
       {{"7h", column(2)}}},
  };
  run(0, rows);
}

TEST_F(TableauMovesTest, KlondikeADropOnItsOwnColumnFindsNoTarget) {
  start(0, orderedDeal(1));
  lay({{"9s 8h", "Td"}, {}, {}, "Qh"});
  const DropResult r = dropAt(card("8h"), card("9s"));
  EXPECT_EQ(r.dragged, CardList{card("8h")});
  EXPECT_EQ(r.found, nullptr);
  EXPECT_EQ(card("8h")->getListIndex(), 0);
}

TEST_F(TableauMovesTest, FreecellColumnsCellsAndFoundations) {
  const Layout basic{{"Ks", "8s", "9c", "Kd", "Qc", "Jh", "Ts", ""}};
  const char* run6 = "8h 7s 6h 5s 4h 3s";
  const Layout full{{run6, "Ks", "9c", "Kd", "Qc", "Jh", "Ts", "9d"}};
  // Two free cells full and one column empty: four cards move onto a card, three into the empty column.
  const Layout tight{{"7h 6s 5h 4s", "8s", "9c", "Kd", "Qc", "Jh", "Ts", ""}, {}, {"2c", "3c", "", ""}};
  const Layout split{{"9d 8c 7h 6s", "8s", "9c", "Kd", "Qc", "Jh", "Ts", "Jd"}};
  const Layout cells{{"Ks", "8s", "Jc"}, {"Ah"}, {"7h", "As", "", ""}};
  const std::vector<MoveRow> rows = {
      {"a red seven goes on a black eight",
       {{"7h", "8s"}},
       Act::Drag,
       "7h",
       column(1),
       true,
       {{"7h", column(1)}}},
      {"any card goes into an empty column", basic, Act::Drag, "Jh", column(7), true, {{"Jh", column(7)}}},
      {"a run of five lifts with four free cells", full, Act::Lift, "7s", {}, true},
      {"a run of six does not", full, Act::Lift, "8h", {}, false},
      {"a run of four goes on a card with three free places",
       tight,
       Act::Drag,
       "7h",
       column(1),
       true,
       {{"7h", column(1)}, {"4s", column(1)}}},
      {"into the empty column it leaves its bottom card",
       tight,
       Act::Drag,
       "7h",
       column(7),
       true,
       {{"7h", column(0)}, {"6s", column(7)}, {"4s", column(7)}}},
      {"only the upper part fits: the lower cards stay",
       split,
       Act::Drag,
       "9d",
       column(1),
       true,
       {{"9d", column(0)}, {"8c", column(0)}, {"7h", column(1)}, {"6s", column(1)}}},
      {"a card goes into an empty free cell", basic, Act::Drag, "Jh", cell(2), true, {{"Jh", cell(2)}}},
      {"not into an occupied one", cells, Act::Drag, "Jc", cell(0), false, {{"Jc", column(2)}}},
      {"a free-cell card goes on a column", cells, Act::Drag, "7h", column(1), true, {{"7h", column(1)}}},
      {"a free-cell ace goes to a foundation, for 10 points",
       cells,
       Act::Drag,
       "As",
       foundation(1),
       true,
       {{"As", foundation(1)}},
       10},
      {"a two goes on the untouchable ace of its suit",
       {{"2h", "8s"}, {"Ah"}},
       Act::Drag,
       "2h",
       foundation(0),
       true,
       {{"2h", foundation(0)}},
       10},
      {"a two of another suit does not",
       {{"2s", "8s"}, {"Ah"}},
       Act::Drag,
       "2s",
       foundation(0),
       false,
       {{"2s", column(0)}}},
      {"a tap on a column top that fits nowhere goes to the first empty free cell",
       cells,
       Act::Tap,
       "Ks",
       {},
       true,
       {{"Ks", cell(2)}}},
  };
  run(4, rows);
}

// The controller's tap selection runs the drag search with its flag set: a touch on the visible
// strip of a face-down card then picks up the face-up run shown below it, and a run Freecell may
// not lift answers with the cancel sound and the card's wiggle. A plain drag search does neither.
TEST_F(TableauMovesTest, ATapSelectionSearchReachesPastFaceDownCardsAndTellsARefusal) {
  start(0, orderedDeal(1));
  lay({{"-Kc -Qd 8s 7h", "9d"}, {}, {}, "Ah"});
  TCard* hidden = card("Kc");
  const engine::Vec2 strip(hidden->getPositionX(), hidden->getPositionY() + TCard::height / 2 - 2);
  EXPECT_TRUE(game->findDragCardArray(strip.x, strip.y).empty());
  logic->mTapSelectSearch = true;
  EXPECT_EQ(game->findDragCardArray(strip.x, strip.y), (CardList{card("8s"), card("7h")}));
  // A point on the face-up run itself is left where it is.
  const engine::Vec2 onTop = touchPoint(card("7h"));
  EXPECT_EQ(game->findDragCardArray(onTop.x, onTop.y), CardList{card("7h")});
  logic->mTapSelectSearch = false;

  auto cancels = [] {
    int n = 0;
    for (const std::string& line : engine::Audio::calls()) {
      if (line.rfind("playEffect ", 0) == 0 && line.find(Constant::SE::SE_CANCEL) != std::string::npos) ++n;
    }
    return n;
  };
  start(4, orderedDeal(1));
  lay({{"8h 7s 6h 5s 4h 3s", "Ks", "9c", "Kd", "Qc", "Jh", "Ts", "9d"}});
  TCard* bottom = card("8h");
  const engine::Vec2 at = touchPoint(bottom);
  engine::Audio::reset();
  EXPECT_TRUE(game->findDragCardArray(at.x, at.y).empty());
  EXPECT_EQ(cancels(), 0);
  EXPECT_EQ(bottom->getNumberOfRunningActions(), 0u);
  logic->mTapSelectSearch = true;
  EXPECT_TRUE(game->findDragCardArray(at.x, at.y).empty());
  logic->mTapSelectSearch = false;
  EXPECT_EQ(cancels(), 1);
  EXPECT_GT(bottom->getNumberOfRunningActions(), 0u);
}

// Each kind's stock: cards per draw, then redeals until none is left.
TEST_F(TableauMovesTest, StockDrawsAndRedealLimits) {
  struct Row {
    int kind;
    int draw;
    int redeals;  // -1 unlimited
  };
  for (const Row& r : {Row{0, 1, -1}, Row{1, 3, -1}, Row{112, 1, 2}, Row{113, 1, 1}, Row{118, 3, -1}}) {
    SCOPED_TRACE("kind " + std::to_string(r.kind));
    start(r.kind, orderedDeal(klondikeDecks(r.kind)));
    EXPECT_EQ(game->restLeftover, r.redeals);
    EXPECT_EQ(klondike()->getNumOpenLeftover(), r.draw);
    lay({{"Ks"}, {}, {}, "5h 6h 7h 8h", "", r.redeals});
    const int rounds = r.redeals < 0 ? 4 : r.redeals + 1;
    for (int round = 0; round < rounds; ++round) {
      // Draws until the stock is empty: one or three cards a tap, the last tap taking what is left.
      for (int drawn = 0; drawn < 4;) {
        const std::size_t before = game->leftoverOpenCards.size();
        tap(game->leftoverCards.back());
        const int n = int(game->leftoverOpenCards.size() - before);
        EXPECT_EQ(n, std::min(r.draw, 4 - drawn));
        drawn += n;
        if (n == 0) break;
      }
      ASSERT_EQ(game->leftoverCards.size(), 1u);
      EXPECT_EQ(game->leftoverOpenCards.back(), card("5h"));
      // The base card turns the waste back while a redeal is left.
      tap(game->leftoverCards.back());
      const bool redealt = game->leftoverOpenCards.empty();
      EXPECT_EQ(redealt, r.redeals < 0 || round < r.redeals) << "round " << round;
      if (!redealt) {
        // None left: nothing moves, the stock shows its no-redeal face, the game is over.
        EXPECT_EQ(game->leftoverCards.front()->type, -6);
        EXPECT_EQ(game->restLeftover, 0);
        EXPECT_TRUE(game->isGameOver());
        break;
      }
      EXPECT_EQ(game->leftoverCards.back(), card("8h"));
      if (r.redeals > 0) {
        EXPECT_EQ(game->restLeftover, r.redeals - round - 1);
      }
    }
  }
}

}  // namespace
}  // namespace tableau_test
