// Pictures of the Klondike and Freecell tables drawn by the engine's renderer and written as PNG
// files: a freshly dealt kind 0 table, and a Freecell table a few moves into a stored solution.
// The pixels where the layout puts the columns, the stock, the waste, the foundations and the
// free cells are checked after decoding the file again. Set SOLITAIRE_PICTURES to a folder to
// keep the pictures.
#include <gtest/gtest.h>

#include <string>

#include "rules/PictureProbe.h"
#include "rules/StoredDeals.h"
#include "rules/TableauGameFixture.h"

namespace tableau_test {
namespace {

using livetable::colourAt;
using livetable::isBack;
using livetable::isFace;
using livetable::isFelt;
using livetable::isSpot;

class TableauScreenshotTest : public TableauGameTest {
 protected:
  // A point of the card that no other card covers, right of its glyphs: in the strip the next
  // card of its column leaves free, or in the upper part of a pile's top card.
  engine::Vec2 visible(TCard* card) const {
    const engine::Vec2 at = touchPoint(card);
    if (at.y == card->getPositionY()) return livetable::upperInside(card);
    return {at.x + float(TCard::mStandardWidth) * 0.25f, at.y};
  }
  // Inside an empty place's outline, clear of its letter.
  static engine::Vec2 insideSpot(engine::Vec2 centre) {
    const float w = float(TCard::mStandardWidth);
    return {centre.x - w * 0.35f, centre.y + w * 0.5f};
  }
};

TEST_F(TableauScreenshotTest, FreshlyDealtKlondikeKind0Table) {
  const auto rows = livetable::generatedRows(0, 1, 7);
  ASSERT_EQ(rows.size(), 1u);
  start(0, rows.front().cards);
  engine::Image* image = picture("klondike-kind0-dealt.png");
  ASSERT_NE(image, nullptr);
  // Seven columns of 1 to 7 cards: face down but the top one.
  for (std::size_t c = 0; c < game->shuffleLists.size(); ++c) {
    const CardList& column = game->shuffleLists[c];
    ASSERT_EQ(column.size(), c + 2);
    for (std::size_t i = 1; i < column.size(); ++i) {
      const engine::Color4B seen = colourAt(*image, visible(column[i]));
      EXPECT_EQ(isFace(seen), i + 1 == column.size()) << "column " << c << " card " << i;
      EXPECT_EQ(isBack(seen), i + 1 != column.size()) << "column " << c << " card " << i;
    }
  }
  // The stock a face-down card at the top left, the waste beside it still empty, the four empty
  // foundations at the top right.
  EXPECT_TRUE(isBack(colourAt(*image, visible(game->leftoverCards.back()))));
  const engine::Vec2 waste = game->getLeftoverPoint() + game->getPointLeftoverOpen(nullptr, 1, 0);
  EXPECT_TRUE(isFelt(colourAt(*image, waste)));
  for (int f = 0; f < 4; ++f) {
    const engine::Vec2 at = game->getAlignmentPoint(f);
    EXPECT_TRUE(isSpot(colourAt(*image, insideSpot(at)))) << "foundation " << f;
    EXPECT_GT(at.x, game->getLeftoverPoint().x + float(TCard::mStandardWidth) * 2);
    EXPECT_GT(at.y, game->shuffleLists[0][1]->getPositionY());
  }
}

TEST_F(TableauScreenshotTest, FreecellTableAFewMovesIn) {
  const auto rows = livetable::generatedRows(4, 1, 7);
  ASSERT_EQ(rows.size(), 1u);
  start(4, rows.front().cards);
  // Into the game until a card lies in a free cell and one on a foundation.
  const auto items = moves(rows.front().solution);
  auto inCells = [&] {
    int n = 0;
    for (const CardList& cell : freecell()->freecellCards) n += int(cell.size()) - 1;
    return n;
  };
  auto home = [&] {
    int n = 0;
    for (const CardList& f : game->alignmentLists) n += int(f.size()) - 1;
    return n;
  };
  for (std::size_t i = 0; i < items.size() && (inCells() == 0 || home() == 0); ++i) {
    play(items[i]);
    ASSERT_FALSE(HasFatalFailure());
  }
  ASSERT_GT(inCells(), 0);
  engine::Image* image = picture("freecell-a-few-moves-in.png");
  ASSERT_NE(image, nullptr);
  // Every column card face up; free cells and foundations in one row above the columns.
  for (const CardList& column : game->shuffleLists) {
    for (std::size_t k = 1; k < column.size(); ++k) EXPECT_TRUE(isFace(colourAt(*image, visible(column[k]))));
  }
  for (const CardList& cell : freecell()->freecellCards) {
    const engine::Color4B seen = cell.size() > 1 ? colourAt(*image, visible(cell.back()))
                                                 : colourAt(*image, insideSpot(cell.front()->getPosition()));
    EXPECT_TRUE(cell.size() > 1 ? isFace(seen) : isSpot(seen));
    EXPECT_GT(cell.front()->getPositionY(), game->shuffleLists[0][1]->getPositionY());
  }
  for (const CardList& f : game->alignmentLists) {
    const engine::Color4B seen = f.size() > 1 ? colourAt(*image, visible(f.back()))
                                              : colourAt(*image, insideSpot(f.front()->getPosition()));
    EXPECT_TRUE(f.size() > 1 ? isFace(seen) : isSpot(seen));
    // The foundations on the right, the free cells on the left (the stock option on the left).
    EXPECT_GT(f.front()->getPositionX(), freecell()->freecellCards.back().front()->getPositionX());
  }
}

}  // namespace
}  // namespace tableau_test
