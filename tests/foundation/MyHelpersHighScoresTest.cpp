// Three-place high-score lists on the real preference store.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PreferenceFixture.h"

namespace {

using Scores = std::vector<int>;

class HighScoresTest : public foundation_test::PreferenceFixture {
 protected:
  // Places in the keys count from 1 while the vector counts from 0, so scores[0] goes to "name.1".
  // An empty list writes no key at all.
  void storeList(const std::string& name, const Scores& scores) {
    for (size_t i = 0; i < scores.size(); ++i) store.setInt(name + "." + std::to_string(i + 1), scores[i]);
  }
};

TEST_F(HighScoresTest, InsertionTable) {
  struct Case {
    const char* what;
    Scores before;
    int score;
    int place;
    Scores after;
  };
  // The place is the zero-based index of the new score, or -1 when it does not enter. Ties favour
  // the newcomer: 80 into {100, 80, 60} takes index 1, moves the old 80 to index 2 and drops the
  // 60. For the same reason 60 returns 2 although the list looks unchanged, while 59 returns -1.
  // Scores of zero or less are refused even when the list has room.
  const Case cases[] = {
      {"first score", {}, 50, 0, {50}},
      {"equal goes behind the new one", {100, 80, 60}, 80, 1, {100, 80, 80}},
      {"equal last pushes the old one out", {100, 80, 60}, 60, 2, {100, 80, 60}},
      {"too small for a full list", {100, 80, 60}, 59, -1, {100, 80, 60}},
      {"zero", {100, 80, 60}, 0, -1, {100, 80, 60}},
      {"negative", {}, -5, -1, {}},
      {"new best", {100, 80, 60}, 120, 0, {120, 100, 80}},
      {"appended to a short list", {100}, 30, 1, {100, 30}},
      {"middle of a short list", {100, 30}, 50, 1, {100, 50, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one store, so each gets its own list name from its index in the table. The
    // loop variable must stay a reference for this pointer subtraction to work.
    std::string name = std::string("Solitaire_") + std::to_string(&c - cases);
    storeList(name, c.before);
    // Zeroed after the list is stored, so that the count covers addHighScore alone and not the
    // preparation.
    notices = 0;
    EXPECT_EQ(MyHelpers::addHighScore(name, c.score), c.place);
    EXPECT_EQ(MyHelpers::getHighScores(name), c.after);
    if (c.place < 0) {
      EXPECT_EQ(notices, 0) << "nothing is written";
    }
  }
}

// Reading stops at the first place holding less than 1. The 0 at place 2 therefore hides the 70 at
// place 3, and a name without any keys gives an empty list.
TEST_F(HighScoresTest, ListEndsAtTheFirstPlaceBelowOne) {
  store.setInt("solitaire_stage_3.1", 90);
  store.setInt("solitaire_stage_3.2", 0);
  store.setInt("solitaire_stage_3.3", 70);
  EXPECT_EQ(MyHelpers::getHighScores("solitaire_stage_3"), Scores{90});
  EXPECT_TRUE(MyHelpers::getHighScores("never_played").empty());
  // The next score fills the gap; the stale third place is overwritten.
  EXPECT_EQ(MyHelpers::addHighScore("solitaire_stage_3", 40), 1);
  // With 40 in place 2 the reader no longer stops there, so it reaches the 70 that was still
  // stored under place 3.
  EXPECT_EQ(store.getInt("solitaire_stage_3.2"), 40);
  EXPECT_EQ(store.getInt("solitaire_stage_3.3"), 70);
  EXPECT_EQ(MyHelpers::getHighScores("solitaire_stage_3"), (Scores{90, 40, 70}));
}

TEST_F(HighScoresTest, KeysAreNamePointPlaceAndSurviveARestart) {
  MyHelpers::addHighScore("Solitaire_5", 300);
  // The higher second score takes place 1 and pushes 300 to place 2, so the keys show the order by
  // score and not by arrival.
  MyHelpers::addHighScore("Solitaire_5", 500);
  EXPECT_EQ(store.typeOf("Solitaire_5.1"), engine::KeyValueStore::EntryType::Int);
  EXPECT_EQ(store.getInt("Solitaire_5.1"), 500);
  EXPECT_EQ(store.getInt("Solitaire_5.2"), 300);
  // The flush comes before reopening, so that the final read depends on what was written out and
  // not on values held in memory.
  ASSERT_TRUE(store.flush());
  reopen();
  EXPECT_EQ(MyHelpers::getHighScores("Solitaire_5"), (Scores{500, 300}));
}

TEST_F(HighScoresTest, ANameTooLongForTheKeyIsRefused) {
  foundation_test::LogCapture log;
  // The name at the exact limit must still work, which shows that the limit is inclusive. One more
  // character is refused.
  std::string longest(MyHelpers::kMaxHighScoreNameLength, 'n');
  EXPECT_EQ(MyHelpers::addHighScore(longest, 10), 0);
  EXPECT_EQ(MyHelpers::getHighScores(longest), Scores{10});

  std::string tooLong = longest + "n";
  notices = 0;
  // The refusal returns the same -1 as a score that is too low; only the log line tells the two
  // apart.
  EXPECT_EQ(MyHelpers::addHighScore(tooLong, 10), -1);
  EXPECT_TRUE(MyHelpers::getHighScores(tooLong).empty());
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(log.contains("longer than 253"));
}

}  // namespace
