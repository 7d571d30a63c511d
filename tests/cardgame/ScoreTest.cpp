// The play figures' texts and their drawing into labels or digit rows built from the solitaire sheet.
#include "Classes/cardgame/Score.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "foundation/SceneTestSupport.h"

namespace {

// One row: a play time in seconds and the text it should give.
struct TimeCase {
  int seconds;
  const char* text;
};

class ScoreTimeTest : public testing::TestWithParam<TimeCase> {};

TEST_P(ScoreTimeTest, FormatsMinutesAndSecondsWithoutCappingTheMinutes) {
  Score score;
  score.updateScoreTime(GetParam().seconds);
  EXPECT_EQ(score.timeText, GetParam().text);
  // The raw seconds are kept beside the text, not rebuilt from it.
  EXPECT_EQ(score.seconds, GetParam().seconds);
}

// 61 gives 1 minute and 1 second. 6000 / 60 = 100 takes the minutes to three digits, with no hour
// part split off.
INSTANTIATE_TEST_SUITE_P(Times, ScoreTimeTest,
                         testing::Values(TimeCase{0, "00:00"}, TimeCase{59, "00:59"}, TimeCase{61, "01:01"},
                                         TimeCase{3599, "59:59"}, TimeCase{6000, "100:00"}));

TEST(ScoreTest, StartsWithTheStartValues) {
  Score score;
  EXPECT_EQ(score.mode, 0);
  EXPECT_EQ(score.score, -1);
  EXPECT_EQ(score.moveCount, 0);
  EXPECT_EQ(score.redealCount, 0);
  // The texts stay empty until an update call formats them, even though the score already holds
  // -1.
  EXPECT_TRUE(score.timeText.empty());
  EXPECT_TRUE(score.scoreText.empty());
}

TEST(ScoreTest, ScoreTextsAreFourDigitsAndTheStartValueShowsItsSign) {
  Score score;
  // The width of four includes the sign, so -1 becomes "-001" and 7 becomes "0007". A longer
  // number such as 12345 is shown whole, not cut.
  score.updateScoreStr();
  EXPECT_EQ(score.scoreText, "-001");
  score.setScorePoint(7);
  EXPECT_EQ(score.scoreText, "0007");
  // The seconds come first and the points second: 75 seconds read as "01:15".
  score.updateScorePoint(75, 12345);
  EXPECT_EQ(score.score, 12345);
  EXPECT_EQ(score.scoreText, "12345");
  EXPECT_EQ(score.timeText, "01:15");
}

// Supplies a sheet with the ten digits and a narrower colon, the pictures that digit rows are
// built from, and holds the nodes a test creates until it ends.
class ScoreDrawTest : public foundation_test::AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    std::vector<foundation_test::FrameSize> frames;
    for (int d = 0; d <= 9; ++d) frames.push_back({"textp_s_" + std::to_string(d), 10, 14});
    frames.push_back({"textp_s_colon", 4, 14});
    writeSheet("solitaire.plist", frames);
  }

  // Takes one reference and hands the same node back, so creation can be wrapped in place. These
  // nodes have no parent to keep them alive. The caller may cast the result back to the type it
  // created.
  engine::Node* retained(engine::Node* node) {
    node->retain();
    mHeld.push_back(node);
    return node;
  }

  void TearDown() override {
    // Gives back the one reference taken per node, before the base class takes down the
    // environment they were made in.
    for (engine::Node* node : mHeld) node->release();
    AssetTest::TearDown();
  }

  // Turns a digit row into its visibility flags, first sprite first, so a whole row can be
  // compared at once.
  static std::vector<bool> shown(const std::vector<engine::Sprite*>& row) {
    std::vector<bool> visible;
    for (engine::Sprite* sprite : row) visible.push_back(sprite->isVisible());
    return visible;
  }

 private:
  std::vector<engine::Node*> mHeld;
};

TEST_F(ScoreDrawTest, LabelsShowTheTextsAndThreeDigitMoves) {
  Score score;
  auto* moves = static_cast<engine::TextLabel*>(retained(engine::TextLabel::create("", "Arial", 12)));
  auto* time = static_cast<engine::TextLabel*>(retained(engine::TextLabel::create("", "Arial", 12)));
  auto* points = static_cast<engine::TextLabel*>(retained(engine::TextLabel::create("", "Arial", 12)));
  score.movesLabel = moves;
  score.timeLabel = time;
  score.scoreLabel = points;
  score.updateMoveCount(5);
  score.updateScorePoint(83, 42);
  EXPECT_EQ(moves->getText(), "");  // nothing is drawn before drawScore
  score.drawScore();
  EXPECT_EQ(moves->getText(), "005");
  EXPECT_EQ(time->getText(), "01:23");
  EXPECT_EQ(points->getText(), "0042");
  // Moves are padded to three digits but not limited to them. The update only stores the number;
  // the label changes with the next drawScore.
  score.updateMoveCount(1234);
  score.drawScore();
  EXPECT_EQ(moves->getText(), "1234");
}

TEST_F(ScoreDrawTest, WithoutLabelsTheParentsGetDigitRowsThatLaterDrawsReuse) {
  Score score;
  engine::Node* timeParent = retained(engine::Node::create());
  engine::Node* movesParent = retained(engine::Node::create());
  engine::Node* redealParent = retained(engine::Node::create());
  // The labels are left unset, so drawScore falls back to building sprites under these parents.
  score.timeParent = timeParent;
  score.movesParent = movesParent;
  score.redealParent = redealParent;
  score.updateScoreTime(83);
  score.updateMoveCount(12);
  score.updateRedealCount(2);
  score.drawScore();
  // "01:23" takes four digits and a colon. The moves row has a fixed five places and the redeal
  // row one.
  ASSERT_EQ(score.timeSprites.size(), 5u);
  EXPECT_EQ(score.moveSprites.size(), 5u);
  EXPECT_EQ(score.redealSprites.size(), 1u);
  EXPECT_EQ(timeParent->getChildrenCount(), 5u);
  EXPECT_EQ(movesParent->getChildrenCount(), 5u);
  EXPECT_EQ(redealParent->getChildrenCount(), 1u);
  // For 12 moves the three leading places are hidden, not removed, so the row keeps its five
  // sprites whatever the number.
  EXPECT_EQ(shown(score.moveSprites), (std::vector<bool>{false, false, false, true, true}));
  engine::Sprite* firstTimeSprite = score.timeSprites.front();
  score.updateScoreTime(84);
  score.drawScore();
  // The same sprite and an unchanged child count show that the second draw reuses the row; new
  // sprites on each draw would pile up under the parent.
  EXPECT_EQ(score.timeSprites.front(), firstTimeSprite);
  EXPECT_EQ(timeParent->getChildrenCount(), 5u);
}

TEST_F(ScoreDrawTest, AMissingLabelOrParentSkipsThatFigure) {
  Score score;
  // The time is set so that there would be something to draw; with neither label nor parent, no
  // sprite may be made.
  score.updateScoreTime(10);
  score.drawScore();
  EXPECT_TRUE(score.timeSprites.empty());
  EXPECT_TRUE(score.moveSprites.empty());
  EXPECT_TRUE(score.redealSprites.empty());
}

}  // namespace
