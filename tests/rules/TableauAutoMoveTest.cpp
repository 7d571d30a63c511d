// The column games' own moves on small tables, timed on the manual clock: automatic moves to the
// foundations (never before the first move, their burst timing, a card taken back staying down,
// a free-cell card going up, nothing moving with the option off), the automatic finish, the end
// tests (won, no move left), and the question after the first automatic move with its answers.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/Runtime.h"
#include "rules/TableauGameFixture.h"

namespace tableau_test {
namespace {

constexpr float kTick = 0.01f;

class TableauAutoMoveTest : public TableauGameTest {
 protected:
  // A tap on the stock as the controller makes it, with no time stepped afterwards.
  void tapStockNow() {
    TCard* stock = game->leftoverCards.back();
    const engine::Vec2 at = stock->getPosition();
    ASSERT_EQ(game->findTapCard(at.x, at.y), stock);
    game->preMoveCard();
    game->onSingleTap(stock);
    game->afterOnSingleTap();
  }
  // Steps the clock in small ticks until the condition holds; answers the seconds stepped (or
  // the limit when it never held).
  float stepUntil(const std::function<bool()>& done, float limit = 5.0f) {
    float t = 0;
    for (; t < limit && !done(); t += kTick) engine::Runtime::instance().step(kTick);
    return t;
  }
  bool onFoundation(const std::string& name) {
    return card(name)->getListType() == CardGame::LISTTYPE_ALIGNMENT;
  }
  bool landed(const std::string& name) {
    return onFoundation(name) && card(name)->getNumberOfRunningActions() == 0;
  }
};

TEST_F(TableauAutoMoveTest, NothingGoesUpBeforeTheFirstMoveThenTheAceDoes) {
  autoMoves = AutoMoves::GameMakesThem;
  // In suit order the ace of spades is column 0's top card of the deal.
  start(0, orderedDeal(1));
  ASSERT_EQ(game->shuffleLists[0].back(), card("As"));
  settle(3.0f);
  EXPECT_FALSE(onFoundation("As"));
  tapStockNow();
  const float waited = stepUntil([&] { return onFoundation("As"); });
  // The draw's 0.1 s, then the automatic move's 0.5 s.
  EXPECT_NEAR(waited, 0.6f, 0.03f);
  EXPECT_EQ(game->cardMoveCount, 2);  // the draw and the automatic move, each a move of its own
}

TEST_F(TableauAutoMoveTest, FourAutomaticMovesInARowWaitAndFlyAsABurst) {
  autoMoves = AutoMoves::GameMakesThem;
  start(0, orderedDeal(1));
  lay({{"5h 4s 3s 2s As"}, {}, {}, "Kc"});
  tapStockNow();
  ASSERT_LT(stepUntil([&] { return game->startingUp; }), 1.0f);
  std::vector<float> starts, flights;
  for (const char* name : {"As", "2s", "3s", "4s"}) {
    starts.push_back(stepUntil([&] { return onFoundation(name); }));
    // The move asked for the next one at once: input stays refused while it waits.
    if (std::string(name) != "4s") {
      EXPECT_TRUE(game->startingUp) << name;
    }
    flights.push_back(stepUntil([&] { return landed(name); }));
  }
  // Waits 0.5, 0.5, 0.5 and 0.15 s (measured from the end of the flight before), flights 0.1, 0.1,
  // 0.08 and 0.08 s.
  const std::vector<float> waits = {0.5f, 0.5f - 0.1f, 0.5f - 0.1f, 0.15f - 0.08f};
  const std::vector<float> flown = {0.1f, 0.1f, 0.08f, 0.08f};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(starts[i], waits[i], 0.025f) << "move " << i;
    EXPECT_NEAR(flights[i], flown[i], 0.025f) << "move " << i;
  }
  // Input stays refused while a move waits, and is free once the burst is over.
  settle(1.0f);
  EXPECT_FALSE(game->startingUp);
  EXPECT_EQ(game->pendingAutoMoves, 0);
}

TEST_F(TableauAutoMoveTest, ACardTakenBackStaysDownUntilAnotherCardGoesUp) {
  autoMoves = AutoMoves::GameMakesThem;
  start(0, orderedDeal(1));
  // A face-down card keeps the game from finishing by itself, a waste card from drawing by itself.
  lay({{"2c", "-9d 8s"}, {"Ah"}, {}, "As", "Kd"});
  ASSERT_TRUE(drop(card("Ah"), card("2c")));
  settle(2.0f);
  EXPECT_FALSE(onFoundation("Ah")) << "sent straight back up";
  EXPECT_TRUE(card("Ah")->noAutoMove);
  // The ace of spades drawn goes up by itself; then the ace of hearts may go too.
  tapStockNow();
  settle(2.0f);
  EXPECT_TRUE(onFoundation("As"));
  EXPECT_TRUE(onFoundation("Ah"));
}

TEST_F(TableauAutoMoveTest, WithTheOptionOffNothingMovesButAMoveIsLeft) {
  start(0, orderedDeal(1));
  lay({{"-5c As", "Kd"}});
  game->firstMoved = true;
  EXPECT_FALSE(game->isGameOver());
  settle(2.0f);
  EXPECT_FALSE(onFoundation("As"));
  EXPECT_FALSE(game->startingUp);
}

TEST_F(TableauAutoMoveTest, AFreeCellCardGoesUpByItself) {
  autoMoves = AutoMoves::GameMakesThem;
  start(4, orderedDeal(1));
  lay({{"9s", "8h", "Kc"}, {}, {"", "As", "", ""}});
  ASSERT_TRUE(drop(card("8h"), card("9s")));
  EXPECT_LT(stepUntil([&] { return onFoundation("As"); }), 1.0f);
  EXPECT_FALSE(card("As")->touchable);
}

TEST_F(TableauAutoMoveTest, TheFinishSendsTheColumnTopsUpInColumnOrder) {
  start(0, orderedDeal(1));
  lay({{"2h", "As", "2s", "3h"}, {}, {}, "", "Ah"});
  ASSERT_TRUE(dropAt(card("Ah"), game->alignmentLists[0].back(), false).taken);
  // The last waste card is home: stock and waste are empty and every column card is face up.
  EXPECT_TRUE(game->autoCompleting);
  std::vector<std::string> order;
  std::vector<float> times;
  float t = 0;
  for (const char* name : {"2h", "As", "2s", "3h"}) {
    t += stepUntil([&] { return onFoundation(name); });
    order.push_back(name);
    times.push_back(t);
    // A second end test while the finish runs answers true and starts nothing more.
    if (!game->cleared) {
      const int moves = game->cardMoveCount;
      EXPECT_TRUE(game->clearCheck());
      EXPECT_EQ(game->cardMoveCount, moves);
    }
  }
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.08f, 0.025f) << i;
  settle(0.5f);
  EXPECT_TRUE(game->cleared);
  EXPECT_TRUE(logic->mClearedResult);
  EXPECT_TRUE(game->autoFinishSoundOn);
}

TEST_F(TableauAutoMoveTest, NoMoveLeftIsShownWithUndoOnAndEndsTheGameWithUndoOff) {
  for (bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo on" : "undo off");
    start(112, orderedDeal(1));
    // As in a stage without undo (a free deal's controller turns undo on).
    SolitaireOptions::getInstance()->enableUndo = undo;
    lay({{"Ks", "Td", "-3h 4c"}, {}, {}, "", "9c", 0});
    EXPECT_FALSE(game->isGameOver());
    ASSERT_TRUE(drop(card("9c"), card("Td")));
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(game->noMovesShown, undo);
    EXPECT_EQ(logic->mFinished, !undo);
    EXPECT_FALSE(logic->mClearedResult);
  }
}

TEST_F(TableauAutoMoveTest, FreecellEndTests) {
  // Every column in order and the free cells empty: the finish; a card in a free cell holds it.
  start(4, orderedDeal(1));
  lay({{"2h", "As", "Ah", "", "", "", "", ""}, {}, {"", "", "", ""}});
  EXPECT_FALSE(game->clearCheck());
  settle(1.0f);
  EXPECT_TRUE(game->cleared);
  start(4, orderedDeal(1));
  lay({{"2h", "As", "", "", "", "", "", ""}, {}, {"Ah", "", "", ""}});
  EXPECT_FALSE(game->clearCheck());
  EXPECT_FALSE(game->autoCompleting);
  // No free place and nothing to move: no move left, shown after the move that filled the last cell.
  start(4, orderedDeal(1));
  lay({{"Ks", "Kc", "Qs", "Qc", "Js", "Jc", "9s", "9c 5s"}, {}, {"5c", "6s", "6c", ""}});
  EXPECT_FALSE(game->isGameOver());
  ASSERT_TRUE(drop(card("5s"), freecell()->freecellCards[3].back()));
  EXPECT_TRUE(game->isGameOver());
  EXPECT_TRUE(game->noMovesShown);
}

// The question after the first automatic move: once per preference store, and every answer but
// "keep on" turns automatic moves off and stores the option.
TEST_F(TableauAutoMoveTest, TheFirstAutomaticMoveAsksOnce) {
  std::ifstream packaged(std::string(SOLITAIRE_ASSETS_DIR) + "/Published/PopupAutoMoveConfirm.ccbi");
  std::stringstream text;
  text << packaged.rdbuf();
  ASSERT_FALSE(text.str().empty());
  folder.write("Published/PopupAutoMoveConfirm.ccbi", text.str());
  struct Answer {
    std::string name;
    int tag;  // -1: the close button
    bool keepsOn;
  };
  for (const Answer& a :
       {Answer{"keep on", 1, true}, Answer{"turn off", 0, false}, Answer{"close", -1, false}}) {
    SCOPED_TRACE(a.name);
    autoMoves = AutoMoves::GameMakesThem;
    GameUser::getInstance()->autoAlignmentMoved = false;
    MyUserDefault::getInstance()->setBoolForKey("autoAlignmentMoved", false);
    start(0, orderedDeal(1));
    tapStockNow();
    stepUntil([&] { return onFoundation("As"); });
    EXPECT_TRUE(GameUser::getInstance()->autoAlignmentMoved);
    EXPECT_TRUE(MyUserDefault::getInstance()->getBoolForKey("autoAlignmentMoved", false));
    EXPECT_EQ(MyHelpers::frontPopup(), nullptr) << "not before 0.1 s";
    settle(0.3f);
    auto* popup = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(MyHelpers::findByTagAll(popup, 11).empty());
    EXPECT_TRUE(scene->mSettingOpen) << "the cards stay in view";
    if (a.tag < 0) {
      popup->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
    } else {
      popup->onClickButton(MyHelpers::findByTag(popup, a.tag), engine::ButtonEvent::TouchUpInside);
    }
    settle(0.5f);
    EXPECT_EQ(MyHelpers::frontPopup(), nullptr);
    EXPECT_FALSE(scene->mSettingOpen);
    EXPECT_EQ(SolitaireOptions::getInstance()->autoAlignmentCard, a.keepsOn);
    if (!a.keepsOn) {
      EXPECT_FALSE(MyUserDefault::getInstance()->getBoolForKey("Sol.op.autoAlignmentCard", true));
    }
    // The next automatic move asks nothing.
    if (a.keepsOn) {
      lay({{"2s", "Kd"}, {"As"}, {}, "Kc"});
      tapStockNow();
      settle(1.0f);
      EXPECT_TRUE(onFoundation("2s"));
      EXPECT_EQ(MyHelpers::frontPopup(), nullptr);
    }
  }
}

}  // namespace
}  // namespace tableau_test
