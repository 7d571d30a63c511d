// The column games' table on the real game: the two rows of thirteen columns, a long column
// squeezed and spread back, the zoom view of a crowded column with a drag out of it (told to the
// controller), and the drag highlight.
#include <gtest/gtest.h>

#include <string>

#include "rules/TableauGameFixture.h"

namespace tableau_test {
namespace {

using TableauLayoutTest = TableauGameTest;

TEST_F(TableauLayoutTest, ThirteenColumnsLieInTwoRowsWithTheLargerRowBelow) {
  start(117, orderedDeal(3));
  ASSERT_TRUE(game->twoRowShuffle);
  const float first = game->getShufflePoint(0, 0).y;
  for (int c = 1; c < 6; ++c) EXPECT_EQ(game->getShufflePoint(c, 0).y, first) << c;
  const engine::Vec2 lower = game->getShufflePoint(6, 0);
  EXPECT_EQ(lower.x, game->getShufflePoint(0, 0).x);
  EXPECT_LT(lower.y, first);
  EXPECT_EQ(game->getShufflePoint(12, 0).y, lower.y);
  // The upper row stops a column gap above the halfway line where the lower row begins.
  const int bottom = game->getShuffleBottom(12);
  const int halfway = game->shuffleTop + (bottom - game->shuffleTop) / 2;
  EXPECT_EQ(game->getShuffleBottom(0), halfway - game->columnGap);
  EXPECT_EQ(game->sceneP2androidP(lower).y, float(halfway));
  // A drop on a lower-row column lands there, not on the column above it.
  start(117, orderedDeal(3));
  lay({{"", "", "", "", "", "", "9s", "", "", "", "", "", ""}, {}, {}, "Qh", "8h"});
  ASSERT_TRUE(drop(card("8h"), card("9s")));
  EXPECT_EQ(card("8h")->getListIndex(), 6);
}

TEST_F(TableauLayoutTest, ALongColumnIsSqueezedAboveTheBottomAndSpreadsBackWhenCardsLeave) {
  start(0, orderedDeal(1));
  const char* sixteen = "Kd Qs Jd Ts 9d 8s 7d 6s 5d 4s 3d 2s Kh Qc Jh Tc";
  lay({{sixteen, "Jc"}, {}, {}, "Ah"});
  const CardList& column = game->shuffleLists[0];
  // The scene y of the bottom limit: the lower edge of a card whose top edge lies on it.
  const float bottom = game->androidP2sceneP(0, float(game->getShuffleBottom(0))).y + TCard::height / 2;
  EXPECT_GE(column.back()->getPositionY() - TCard::height / 2, bottom - 1);
  EXPECT_LT(column[1]->getPositionY() - column[2]->getPositionY(), float(game->openFanStep));
  // Twelve cards leave for another column: the rest spreads back to the full open step.
  start(0, orderedDeal(1));
  lay({{sixteen, "Ks"}, {}, {}, "Ah"});
  CardList& shorter = game->shuffleLists[0];
  shorter.resize(5);
  game->adjustRow(0, false);
  EXPECT_EQ(shorter[1]->getPositionY() - shorter[2]->getPositionY(), float(game->openFanStep));
}

TEST_F(TableauLayoutTest, TheZoomViewOfACrowdedColumnAndADragOutOfIt) {
  start(0, orderedDeal(1));
  lay({{"Kd Qs Jd Ts 9d 8s 7d 6s 5d 4s 3d 2s Kh Qc Jh Tc", "Jc"}, {}, {}, "Ah"});
  const CardList column = game->shuffleLists[0];
  const engine::Vec2 at = touchPoint(column.back());
  CardList held = game->findZoomCardArray(at.x, at.y);
  ASSERT_EQ(held, CardList{column.back()});
  // The controller hears of a search only while the zoom view is open.
  EXPECT_FALSE(logic->mZoomSearched);
  game->onLongPress(column.back());
  ASSERT_EQ(game->zoomCards.size(), 16u);
  settle();
  // Snaking from the top left: each card right of the one before until the row is full.
  EXPECT_EQ(game->zoomCards[0]->getPosition(), game->androidP2sceneP(0, 0));
  EXPECT_GT(game->zoomCards[1]->getPositionX(), game->zoomCards[0]->getPositionX());
  // A long press while the view is open opens nothing more; a drag from the fifth zoom card takes
  // it and every card after it and closes the view.
  EXPECT_TRUE(game->findZoomCardArray(at.x, at.y).empty());
  EXPECT_TRUE(logic->mZoomSearched);
  logic->mZoomSearched = false;
  TCard* fifth = game->zoomCards[4];
  const CardList run = game->findDragCardArray(fifth->getPositionX(), fifth->getPositionY() + 1);
  EXPECT_EQ(run, CardList(column.begin() + 5, column.end()));
  EXPECT_TRUE(game->zoomCards.empty());
  EXPECT_TRUE(game->dragFromZoom);
  EXPECT_TRUE(logic->mZoomSearched);

  // A column whose two top cards are apart by most of a step opens no zoom view.
  start(0, orderedDeal(1));
  lay({{"Kd Qs Jd", "Jc"}, {}, {}, "Ah"});
  game->onLongPress(game->shuffleLists[0].back());
  EXPECT_TRUE(game->zoomCards.empty());
}

TEST_F(TableauLayoutTest, TheWholePileHighlightCoversAColumnButOneCardElsewhere) {
  start(0, orderedDeal(1));
  lay({{"-4c 8s 7h"}, {"2d"}, {}, "Ah"});
  const CardList lit = game->toHighlight(card("7h"), true, true);
  EXPECT_EQ(lit, game->shuffleLists[0]);
  EXPECT_EQ(game->toHighlight(card("2d"), true, true), CardList{card("2d")});
}

}  // namespace
}  // namespace tableau_test
