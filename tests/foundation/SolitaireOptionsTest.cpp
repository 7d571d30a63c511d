// The card games' options: the four stored switches read from and written to the preference store
// (a stock place out of range reads as the default), and the picture names of empty places.
#include "Classes/foundation/SolitaireOptions.h"

#include <gtest/gtest.h>

#include "foundation/PreferenceFixture.h"

namespace {

// These tests drive the shared options object against a preference store on a temporary file. They
// put fields or stored keys into a known state, call load or save, and check the fields, the keys
// and the picture names. The object outlives each test, so SetUp copies its value and TearDown
// assigns the copy back, which keeps one test's changes out of the next.
class SolitaireOptionsTest : public foundation_test::PreferenceFixture {
 protected:
  void SetUp() override {
    PreferenceFixture::SetUp();
    saved = *options;
  }
  void TearDown() override {
    *options = saved;
    PreferenceFixture::TearDown();
  }
  SolitaireOptions* options = SolitaireOptions::getInstance();
  SolitaireOptions saved = *SolitaireOptions::getInstance();
};

TEST_F(SolitaireOptionsTest, AFreshStoreGivesTheDefaults) {
  // The four stored fields start away from the expected values, so only load can make the checks
  // pass.
  options->stockLocate = 0;
  options->autoAlignmentCard = options->dragHighlight = options->ngAnime = false;
  options->load();
  EXPECT_EQ(options->stockLocate, 3);
  EXPECT_TRUE(options->autoAlignmentCard);
  EXPECT_TRUE(options->dragHighlight);
  EXPECT_TRUE(options->ngAnime);
  // The test sets none of these three beforehand, so the checks pin their values after load
  // without showing that load wrote them.
  EXPECT_TRUE(options->enableUndo);
  EXPECT_EQ(options->tapMode, 2);
  EXPECT_FALSE(options->freecellTapAuto);
}

TEST_F(SolitaireOptionsTest, SaveWritesTheFourStoredOptionsAndLoadReadsThemBack) {
  options->stockLocate = 1;
  options->autoAlignmentCard = false;
  options->dragHighlight = false;
  options->ngAnime = false;
  options->save();
  // Each fallback differs from the saved value, so a key that was never written fails the check.
  EXPECT_EQ(prefs->getIntegerForKey("Sol.op.stockLocate", -1), 1);
  EXPECT_FALSE(prefs->getBoolForKey("Sol.op.autoAlignmentCard", true));
  EXPECT_FALSE(prefs->getBoolForKey("Sol.op.dragHighlight", true));
  EXPECT_FALSE(prefs->getBoolForKey("Sol.op.ngAnime", true));
  // One save raises a backup notice for each of the four stored options.
  EXPECT_EQ(notices, 4);

  *options = saved;
  // The fields were just put back to their earlier values, so the saved ones must come from the
  // store.
  options->load();
  EXPECT_EQ(options->stockLocate, 1);
  EXPECT_FALSE(options->autoAlignmentCard);
  EXPECT_FALSE(options->dragHighlight);
  EXPECT_FALSE(options->ngAnime);
}

TEST_F(SolitaireOptionsTest, AStockPlaceOutOfRangeReadsAsTheDefault) {
  for (const int stored : {-1, 4, 99}) {
    SCOPED_TRACE(stored);
    // The value goes straight into the store, bypassing save, so the range check tested is the one
    // in load.
    prefs->setIntegerForKey("Sol.op.stockLocate", stored);
    options->load();
    EXPECT_EQ(options->stockLocate, 3);
  }
}

TEST_F(SolitaireOptionsTest, PictureNamesOfEmptyPlaces) {
  // In these cases a first argument of 0 or more ends the name, so 3 gives crd_space_3_3, while -1
  // and -2 select other names.
  EXPECT_EQ(SolitaireOptions::getCardSpotFile(0), "crd_space_3_0");
  EXPECT_EQ(SolitaireOptions::getCardSpotFile(3, 1), "crd_space_3_3");
  EXPECT_EQ(SolitaireOptions::getCardSpotFile(-1), "crd_space_1");
  EXPECT_EQ(SolitaireOptions::getCardSpotFile(-2, 7), "card_transparent");
  EXPECT_EQ(options->getCardTableau(), "s1crd_space_tableau");
  EXPECT_EQ(options->getCardFreecell(), "s1crd_space_tableau");
  options->tableauImageIndex = 2;
  // The number in the name is one above the index, so index 2 gives s3.
  EXPECT_EQ(options->getCardTableau(), "s3crd_space_tableau");
  EXPECT_EQ(SolitaireOptions::getCardFolder(), "card");
  EXPECT_EQ(SolitaireOptions::getCardCommonFolder(), "");
}

}  // namespace
