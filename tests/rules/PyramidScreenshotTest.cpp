// Pictures of the Pyramid table drawn by the engine's renderer and written as PNG files: a freshly
// dealt kind 5 table and a kind 116 table after three draws. The pixels where the layout puts the
// pyramid, the stock, the waste fan and the discard pile are checked after decoding the file again.
// Set SOLITAIRE_PICTURES to a folder to keep the pictures.
#include "Classes/rules/Pyramid.h"

#include <gtest/gtest.h>

#include <string>

#include "rules/PictureProbe.h"
#include "rules/PyramidGameFixture.h"

namespace pyramid_test {
namespace {

using PyramidScreenshotTest = PyramidGameTest;
using livetable::isBack;
using livetable::isFace;
using livetable::isFelt;

engine::Color4B at(const engine::Image& image, engine::Vec2 p) {
  return livetable::colourAt(image, p);
}
engine::Vec2 inside(const TCard* card) {
  return livetable::upperInside(card);
}

TEST_F(PyramidScreenshotTest, FreshlyDealtKind5Table) {
  start(5, dealWith({}));
  engine::Image* image = picture("pyramid-kind5-dealt.png");
  ASSERT_NE(image, nullptr);
  // Base row face up, the rows above face down, the stock a face-down card at the top left.
  for (TCard* c : game->pyramidCards) {
    EXPECT_EQ(isFace(at(*image, inside(c))), c->getValue1() == 6)
        << c->getValue1() << "," << c->getListIndex();
  }
  const engine::Vec2 apex = game->pyramidCards[0]->getPosition();
  EXPECT_TRUE(isBack(at(*image, apex + engine::Vec2(0, float(TCard::mStandardWidth) * 0.5f))));
  EXPECT_TRUE(isBack(at(*image, inside(game->leftoverCards.back()))));
  // The discard pile (top right) is still empty, and so is the felt beside the stock.
  EXPECT_TRUE(isFelt(at(*image, game->getAlignmentPoint())));
  EXPECT_TRUE(isFelt(at(*image, game->getLeftoverPoint() + engine::Vec2(game->getLeftoverOpenDx(1, 0), 0))));
}

TEST_F(PyramidScreenshotTest, Kind116TableAfterThreeDraws) {
  start(116, dealWith({{21, "0D"}}));
  tap(game->pyramidCards[21]);  // a king to the discard pile, so the pile shows a card
  for (int i = 0; i < 3; ++i) tap(game->leftoverCards.back());
  ASSERT_EQ(game->leftoverOpenCards.size(), 3u);
  engine::Image* image = picture("pyramid-kind116-three-draws.png");
  ASSERT_NE(image, nullptr);
  for (TCard* c : game->pyramidCards) EXPECT_TRUE(isFace(at(*image, inside(c)))) << c->key;
  // The two shown waste cards lie apart to the right of the stock, the slot-1 card further out.
  TCard* slot0 = game->leftoverOpenCards[2];
  TCard* slot1 = game->leftoverOpenCards[1];
  EXPECT_GT(slot0->getPositionX(), game->getLeftoverPoint().x);
  EXPECT_GT(slot1->getPositionX(), slot0->getPositionX() + float(TCard::mStandardWidth));
  EXPECT_TRUE(isFace(at(*image, inside(slot0))));
  EXPECT_TRUE(isFace(at(*image, inside(slot1))));
  EXPECT_TRUE(isFace(at(*image, inside(game->alignmentCards[0]))));
  EXPECT_TRUE(isBack(at(*image, inside(game->leftoverCards.back()))));
}

}  // namespace
}  // namespace pyramid_test
