// Touch routing through the real Pyramid on the live play table: the play screen's touches become
// taps, drags and drops, the drag threshold, a held touch, the drop-target tint and the refused
// tap's wiggle under their settings switches, the undo and hint buttons, and touches refused while
// the opening deal runs or before the start's begin step.
#include "Classes/controller/GameLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/cardgame/TCard.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/screens/PlayScene.h"
#include "engine/scene/Listener.h"
#include "rules/PyramidGameFixture.h"

namespace {

using pyramid_test::PyramidGameTest;

class TouchRoutingTest : public PyramidGameTest {
 protected:
  /// The card's place in the scene, where a finger would touch i
  engine::Vec2 at(const TCard* card) const { return area->convertToWorldSpace(card->getPosition()); }
  void press(engine::Vec2 p) { scene->onTouchesBegan({engine::Touch::create(0, p)}); }
  void slide(engine::Vec2 p) { scene->onTouchesMoved({engine::Touch::create(0, p)}); }
  void lift(engine::Vec2 p) { scene->onTouchesEnded({engine::Touch::create(0, p)}); }
  void tapAt(engine::Vec2 p) {
    press(p);
    lift(p);
  }
  /// The dealt card of that deal position.
  TCard* dealt(int position) const { return order.at(position); }
  bool discarded(const TCard* card) const { return card->getListType() == CardGame::LISTTYPE_ALIGNMENT; }
  /// Starts the deal with the given cards placed; nothing else pairs.
  void deal(const std::map<int, std::string>& placed) {
    start(5, quietDealWith(placed));
    order = dealOrder();
  }
  CardList order;
};

// Positions on the base row of the pyramid.
constexpr int kKing = 21;
constexpr int kSix = 23;
constexpr int kSeven = 24;
const std::map<int, std::string> kTable = {{kKing, "0D"}, {kSix, "06"}, {kSeven, "07"}};

TEST_F(TouchRoutingTest, GesturesOnThePyramid) {
  struct Row {
    const char* name;
    std::function<void()> gesture;
    std::vector<int> discardedPositions;  // of kKing, kSix, kSeven
    int moves;
  };
  const Row rows[] = {
      {"a tap on the king removes it", [this] { tapAt(at(dealt(kKing))); }, {kKing}, 1},
      {"a drag of the six onto the seven removes the pair",
       [this] {
         press(at(dealt(kSix)));
         slide(at(dealt(kSeven)));
         lift(at(dealt(kSeven)));
       },
       {kSix, kSeven},
       1},
      {"a move of 8 points is still a tap",
       [this] {
         const engine::Vec2 p = at(dealt(kKing));
         press(p);
         slide(p + engine::Vec2(8, 0));
         EXPECT_FALSE(logic->mDragMoved);
         lift(p + engine::Vec2(8, 0));
       },
       {kKing},
       1},
      {"a move of 9 points starts a drag, and its drop on another card is refused",
       [this] {
         const engine::Vec2 p = at(dealt(kKing));
         press(p);
         slide(p + engine::Vec2(9, 0));
         EXPECT_TRUE(logic->mDragMoved);
         lift(p + engine::Vec2(9, 0));
       },
       {},
       0},
      {"a drop on the bare table is refused",
       [this] {
         press(at(dealt(kSix)));
         slide(area->convertToWorldSpace({160, 10}));
         lift(area->convertToWorldSpace({160, 10}));
       },
       {},
       0},
      {"a touch held for 0.5 s opens no zoom view on the pyramid, and its lift still taps",
       [this] {
         press(at(dealt(kKing)));
         settle(0.6f);
         EXPECT_FALSE(logic->mLongPressed);
         EXPECT_EQ(logic->mLongPressAction, nullptr);
         lift(at(dealt(kKing)));
       },
       {kKing},
       1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    deal(kTable);
    std::map<TCard*, engine::Vec2> places;
    for (int p : {kKing, kSix, kSeven}) places[dealt(p)] = dealt(p)->getPosition();
    row.gesture();
    settle();
    for (int p : {kKing, kSix, kSeven}) {
      const bool expected = std::find(row.discardedPositions.begin(), row.discardedPositions.end(), p) !=
                            row.discardedPositions.end();
      EXPECT_EQ(discarded(dealt(p)), expected) << "position " << p;
      // A card the move left stands where it was dealt, with its z order back.
      if (!expected) {
        EXPECT_EQ(dealt(p)->getPosition(), places[dealt(p)]) << "position " << p;
      }
    }
    EXPECT_EQ(game->cardMoveCount, row.moves);
    EXPECT_TRUE(logic->mDragCards.empty());
    EXPECT_FALSE(logic->mDragMoved);
  }
}

TEST_F(TouchRoutingTest, ARefusedDropFliesBackIn015Seconds) {
  deal(kTable);
  TCard* six = dealt(kSix);
  const engine::Vec2 home = six->getPosition();
  const int z = six->getLocalZOrder();
  press(at(six));
  slide(area->convertToWorldSpace({160, 10}));
  EXPECT_NE(six->getPosition(), home);
  EXPECT_GT(six->getLocalZOrder(), z) << "lifted above the table while dragged";
  lift(area->convertToWorldSpace({160, 10}));
  settle(0.1f);
  EXPECT_NE(six->getPosition(), home) << "still on its way back";
  settle(0.1f);
  EXPECT_EQ(six->getPosition(), home);
  EXPECT_EQ(six->getLocalZOrder(), z);
}

// The settings' highlight switch: a drag over a card it may be dropped on tints that card only
// while the switch is on.
TEST_F(TouchRoutingTest, TheDropTargetIsTintedOnlyWithTheHighlightSwitchOn) {
  const engine::Color3B plain(255, 255, 255);
  for (bool highlight : {false, true}) {
    SCOPED_TRACE(highlight ? "highlight on" : "highlight off");
    SolitaireOptions::getInstance()->dragHighlight = highlight;
    deal(kTable);
    TCard* seven = dealt(kSeven);
    press(at(dealt(kSix)));
    slide(at(seven));
    ASSERT_TRUE(logic->mDragMoved);
    EXPECT_EQ(logic->mHighlightTarget, highlight ? seven : nullptr);
    EXPECT_EQ(seven->getColor() != plain, highlight) << "the seven's tint";
    lift(at(seven));
    settle();
    EXPECT_EQ(seven->getColor(), plain) << "the tint goes with the drop";
  }
}

// The settings' refused-move switch: a tap that moves nothing wiggles the card only while it is on.
TEST_F(TouchRoutingTest, ARefusedTapWigglesTheCardOnlyWithTheAnimationSwitchOn) {
  SolitaireOptions::getInstance()->tapMode = 2;
  for (bool animation : {false, true}) {
    SCOPED_TRACE(animation ? "animation on" : "animation off");
    SolitaireOptions::getInstance()->ngAnime = animation;
    deal({{kSix, "06"}});  // nothing on the table pairs with the six
    TCard* six = dealt(kSix);
    tapAt(at(six));
    EXPECT_FALSE(discarded(six));
    EXPECT_EQ(six->getNumberOfRunningActions() > 0, animation);
    settle(0.05f);
    EXPECT_EQ(six->getRotation() != 0, animation) << "turned away mid-wiggle";
    settle();
    EXPECT_EQ(six->getRotation(), 0) << "and upright again";
    EXPECT_EQ(six->getNumberOfRunningActions(), 0);
  }
}

TEST_F(TouchRoutingTest, UndoAndHintButtons) {
  deal(kTable);
  const pyramid_test::TableState before = state();
  tapAt(at(dealt(kKing)));
  settle();
  ASSERT_TRUE(discarded(dealt(kKing)));
  scene->onClickUndo();
  settle();
  EXPECT_EQ(state(), before) << "the undo button takes the removal back";

  // While a card is dragged, undo does nothing.
  press(at(dealt(kSix)));
  slide(at(dealt(kSeven)));
  scene->onClickUndo();
  EXPECT_FALSE(logic->mDragCards.empty());
  lift(at(dealt(kSeven)));
  settle();
  ASSERT_TRUE(discarded(dealt(kSix)));
  scene->onClickUndo();
  settle();
  EXPECT_EQ(state(), before);

  // The hint shows the king, which goes alone.
  EXPECT_FALSE(TCard::inHint);
  scene->onClickHint();
  EXPECT_TRUE(TCard::inHint);
  EXPECT_NE(std::find(game->hintCards.begin(), game->hintCards.end(), dealt(kKing)), game->hintCards.end());
  settle(1.2f);
}

// The opening deal and the begin step of a start from the top screen (2.0 s after the start, when the
// card game resets its counters) both refuse touches: a move made before the begin step would be wiped.
TEST_F(TouchRoutingTest, TouchesWaitForTheOpeningDealAndTheBeginStep) {
  table.openScreen({kBoardWidth, kBoardHeight}, play_test::PlayTable::View::Phone, 0.05f);
  table.makeController(5, -1, -1, new play_test::DealtPyramid(5, quietDealWith(kTable)));
  logic->setup();
  game = dynamic_cast<Pyramid*>(logic->mCardGame);
  ASSERT_NE(game, nullptr);
  order = dealOrder();
  settle(0.05f);
  scene->mDelayedStart = true;
  logic->start();
  TCard* king = dealt(kKing);
  ASSERT_TRUE(game->dealAnimating);
  tapAt(at(king));
  settle(0.05f);
  EXPECT_FALSE(discarded(king)) << "refused while the deal animates";
  while (game->dealAnimating) settle(0.05f);
  ASSERT_TRUE(logic->mBeginPending);
  tapAt(at(king));
  settle(0.05f);
  EXPECT_FALSE(discarded(king)) << "refused before the begin step";
  settle(1.0f);
  ASSERT_FALSE(logic->mBeginPending);
  tapAt(at(king));
  settle();
  EXPECT_TRUE(discarded(king));
  EXPECT_EQ(game->cardMoveCount, 1);
}

}  // namespace
