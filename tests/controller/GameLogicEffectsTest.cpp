// The base's effects and formulas: the score and fall-time formulas and the duplicate removal over
// pieces, the score digits rising from their place and going, and the telop's pop, hold and fade,
// on a live play screen stepped on the manual clock.
#include "Classes/controller/GameLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Classes/screens/PlayScene.h"
#include "cardgame/CardGameTestFixture.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

// The base only ever holds pieces by address.
class Piece {};

namespace {

TEST(GameLogicFormulasTest, ScoresFallTimesAndDuplicates) {
  Piece a, b, c;
  EXPECT_EQ(GameLogicBase::calcScorePoint(5, 10), 90);
  EXPECT_EQ(GameLogicBase::calcScorePoint(3, 10), 30);
  const std::vector<std::vector<Piece*>> groups = {
      {&a, &a, &a}, {&a, &a, &a, &a, &a}, {&a, &a, &a, &a, &a, &a}};
  EXPECT_EQ(GameLogicBase::calcScorePoint(6, groups, 10), 190);
  EXPECT_FLOAT_EQ(GameLogicBase::calcPieceDownSec(0.5f, 1), 0.5f);
  EXPECT_FLOAT_EQ(GameLogicBase::calcPieceDownSec(0.5f, 3), std::sqrt(0.9f));
  const engine::Rect none = GameLogicBase::calcBounds({&a});
  EXPECT_EQ(none.size.width, 0);
  EXPECT_EQ(none.origin.x, 0);

  struct Row {
    std::vector<Piece*> in;
    std::vector<Piece*> out;
  };
  const Row rows[] = {
      {{&a, &b, &a, &c, &b}, {&a, &b, &c}},
      {{&a, &a, &a}, {&a, &a}},
      {{}, {}},
  };
  for (const Row& row : rows) {
    std::vector<Piece*> pieces = row.in;
    EXPECT_EQ(GameLogicBase::eraseDuplicate(pieces), static_cast<int>(row.out.size()));
    EXPECT_EQ(pieces, row.out);
  }
}

class GameLogicEffectsTest : public cardtest::CardGameTest {
 protected:
  void SetUp() override {
    CardGameTest::SetUp();
    // The score digits are frames of the common sheet.
    engine::Files::instance().setResolutionOrder({"resources"});
    ASSERT_TRUE(engine::FrameAtlas::instance().addSheet("02_Common.plist"));
  }
};

TEST_F(GameLogicEffectsTest, ScoreDigitsRiseFromTheirPlaceAndGo) {
  openScreen();
  table.makeController(5, -1, -1, new cardtest::TestTableGame(5));
  PlayScene* scene = table.scene;
  const size_t before = scene->getChildren().size();
  logic->mScorePointPos = {100, 200};
  logic->addScorePoint(0, "num_medium_%d");
  logic->addScorePoint(25, "num_medium_%d");
  EXPECT_EQ(logic->mScorePoint, 25);
  if (scene->pointLabel != nullptr) {
    EXPECT_EQ(scene->pointLabel->getText(), "25");
  }
  play_test::PlayTable::run(0.2f);
  EXPECT_EQ(scene->getChildren().size(), before) << "nothing before 0.25 s";
  play_test::PlayTable::run(0.1f);
  ASSERT_EQ(scene->getChildren().size(), before + 2) << "one sprite per digit; no points show nothing";
  const engine::Node* units = scene->getChildren()[before];
  const float startY = units->getPosition().y;
  EXPECT_NEAR(startY, 200, 2.0f) << "rising from its place";
  play_test::PlayTable::run(0.6f);
  EXPECT_GT(units->getPosition().y, startY);
  EXPECT_LT(units->getOpacity(), 255);
  play_test::PlayTable::run(0.8f);
  EXPECT_EQ(scene->getChildren().size(), before) << "gone after rising 1.2 s";
}

TEST_F(GameLogicEffectsTest, TheTelopPopsHoldsFadesAndThenCallsBack) {
  openScreen();
  table.makeController(5, -1, -1, new cardtest::TestTableGame(5));
  // The solitaire layout has no telop of its own; a piece game's layout would bind one.
  engine::Sprite* sprite = engine::Sprite::create();
  table.scene->addChild(sprite);
  table.scene->telop = sprite;
  ASSERT_EQ(logic->getTelopSprite(), sprite);
  bool called = false;
  logic->telop("", [&called] { called = true; });
  EXPECT_TRUE(sprite->isVisible());
  EXPECT_FLOAT_EQ(sprite->getScale(), 0.7f);
  play_test::PlayTable::run(0.15f, 0.05f);
  EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);
  play_test::PlayTable::run(0.5f, 0.05f);
  EXPECT_EQ(sprite->getOpacity(), 255) << "held for the telop delay";
  EXPECT_FALSE(called);
  play_test::PlayTable::run(0.25f, 0.05f);
  EXPECT_TRUE(called);
  EXPECT_EQ(sprite->getOpacity(), 0);
  EXPECT_FLOAT_EQ(sprite->getScale(), 0.7f);
}

}  // namespace
