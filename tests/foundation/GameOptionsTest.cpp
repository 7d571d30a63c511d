// The common options: start values, what is stored and what never is, the check of downloaded
// designs (built-in numbers pass unchecked, missing or broken files fall back to design 0), restart.
#include "Classes/foundation/GameOptions.h"

#include <gtest/gtest.h>

#include "Classes/foundation/MyHelpers.h"
#include "engine/base/Object.h"
#include "engine/resources/Files.h"
#include "engine/resources/Image.h"
#include "engine/storage/KeyValueStore.h"
#include "foundation/PreferenceFixture.h"
#include "support/FileRootsGuard.h"

namespace {

// Checks how the options travel between the preference store and the single GameOptions instance.
// A case puts values into the store or the instance, calls restart() to build a new instance from
// the store, and compares the fields. Design numbers are also tested against files in a temporary
// writable folder, because loading replaces a number whose files are unusable by 0. The instance
// is shared by the whole process, so teardown restarts it before the base fixture is taken down.
class GameOptionsTest : public foundation_test::PreferenceFixture {
 protected:
  void SetUp() override {
    PreferenceFixture::SetUp();
    engine::Files::instance().setWritablePath(folder.file("writable"));
  }
  void TearDown() override {
    GameOptions::restart();
    // The pictures written and checked here are autoreleased, and no frame runs to drain them.
    engine::ReleasePool::instance().drain();
    PreferenceFixture::TearDown();
  }
  // A decodable picture at a writable-folder name.
  void writeImage(const std::string& name) {
    // Four pixels at four bytes each make the 16 bytes; 255 throughout gives opaque white.
    engine::Image* image = engine::Image::createWithPixels(2, 2, std::vector<uint8_t>(16, 255));
    // A failed ASSERT leaves only this helper, not the calling test, which would go on without the
    // picture.
    ASSERT_TRUE(image != nullptr && image->savePng(MyHelpers::getWritablePath() + name, true));
  }
  // The file exists but cannot be decoded, which tells a check of the content from a mere check
  // that the file is there.
  void writeBroken(const std::string& name) {
    ASSERT_TRUE(engine::Files::instance().writeAll(MyHelpers::getWritablePath() + name, "not a picture"));
  }
  engine::testsupport::FileRootsGuard mFileRoots;
};

TEST_F(GameOptionsTest, StartValuesWithNothingStored) {
  GameOptions* o = GameOptions::restart();
  EXPECT_FLOAT_EQ(o->volume, 0.5f);
  EXPECT_TRUE(o->soundEnabled);
  EXPECT_FALSE(o->bgmEnabled);
  EXPECT_TRUE(o->notificationEnabled);
  EXPECT_TRUE(o->rankingEnabled);
  EXPECT_FALSE(o->ghostEnabled);
  EXPECT_EQ(o->cardNo, 0);
  EXPECT_EQ(o->cardBackNo, 0);
  EXPECT_EQ(o->backgroundNo, 0);
}

TEST_F(GameOptionsTest, SaveWritesTheSevenStoredKeysAndNeverVolumeOrMusic) {
  GameOptions* o = GameOptions::restart();
  // The values set here differ from the start values, so a field that was not stored shows up
  // after the reload as its default. The notification switch is left alone, yet its key is still
  // expected in the store.
  o->soundEnabled = false;
  o->bgmEnabled = true;
  o->volume = 0.2f;
  o->rankingEnabled = false;
  o->ghostEnabled = true;
  // These three numbers are built in, so they survive the reload although the writable folder
  // holds no design file.
  o->cardNo = 1;
  o->cardBackNo = 3;
  o->backgroundNo = 2;
  const int before = notices;
  o->save();
  EXPECT_GT(notices, before);
  std::vector<std::string> keys = store.keys();
  // Sorted to match the alphabetical list below; the order in which the store returns its keys is
  // not under test.
  std::sort(keys.begin(), keys.end());
  const std::vector<std::string> expected = {
      "options.backgroundNo",        "options.cardBackNo", "options.cardNo",      "options.ghost",
      "options.notificationEnabled", "options.ranking",    "options.soundEnabled"};
  EXPECT_EQ(keys, expected);

  reopen();
  GameOptions* again = GameOptions::restart();
  EXPECT_FALSE(again->soundEnabled);
  EXPECT_FALSE(again->bgmEnabled) << "music is off after every start";
  EXPECT_FLOAT_EQ(again->volume, 0.5f);
  EXPECT_FALSE(again->rankingEnabled);
  EXPECT_TRUE(again->ghostEnabled);
  EXPECT_EQ(again->cardNo, 1);
  EXPECT_EQ(again->cardBackNo, 3);
  EXPECT_EQ(again->backgroundNo, 2);
}

TEST_F(GameOptionsTest, DownloadedDesignsAreCheckedAgainstTheirFiles) {
  struct Case {
    const char* key;
    int stored;
    const char* file;  // written into the writable folder; null: none
    bool broken;
    int expected;
  };
  // Sheet files count from 1 while designs count from 0, so card design 2 needs card3 and
  // background 4 needs background5. Card backs carry their own number up to 97, but 98 skips to
  // file 99. That is why the row with only card_back_98.png falls back to 0.
  const Case cases[] = {
      {"options.cardNo", 1, nullptr, false, 1},                   // built in: no check
      {"options.cardNo", 2, nullptr, false, 0},                   // downloaded, missing
      {"options.cardNo", 2, "card3.png", false, 2},               // its sheet's picture decodes
      {"options.cardNo", 2, "card3.png", true, 0},                // present but broken
      {"options.cardBackNo", 3, nullptr, false, 3},               // built in
      {"options.cardBackNo", 97, "card_back_97.png", false, 97},  // own number
      {"options.cardBackNo", 98, "card_back_98.png", false, 0},   // 98 lives in file 99
      {"options.cardBackNo", 98, "card_back_99.png", false, 98},
      {"options.backgroundNo", 4, nullptr, false, 0},
      {"options.backgroundNo", 4, "background5.png", false, 4},
      {"options.cardNo", -3, nullptr, false, 0},  // no such design
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.stored << " " << (c.file ? c.file : "-"));
    // Rows share one fixture, so the store and the folder are emptied first. Otherwise a value or
    // picture from an earlier row could decide the result of a later one.
    store.clear();
    ASSERT_TRUE(store.open(path));
    std::filesystem::remove_all(folder.file("writable"));
    engine::Files::instance().setWritablePath(folder.file("writable"));
    if (c.file != nullptr) {
      if (c.broken) {
        writeBroken(c.file);
      } else {
        writeImage(c.file);
      }
      // A sheet is looked for by its description too.
      const std::string name = c.file;
      // rfind with start 0 matches only at the beginning of the name. Card backs are single
      // pictures and get no description file.
      if (name.rfind("card_back_", 0) != 0) {
        // Dropping the four characters of ".png" turns card3.png into card3.plist. Broken rows get
        // this file too, so the undecodable picture alone causes their fallback.
        ASSERT_TRUE(engine::Files::instance().writeAll(
            MyHelpers::getWritablePath() + name.substr(0, name.size() - 4) + ".plist", "<plist/>"));
      }
    }
    prefs->setIntegerForKey(c.key, c.stored);
    // The number must be in the store before the restart, since the new instance reads and checks
    // it while loading.
    GameOptions* o = GameOptions::restart();
    const int value = std::string(c.key) == "options.cardNo"       ? o->cardNo
                      : std::string(c.key) == "options.cardBackNo" ? o->cardBackNo
                                                                   : o->backgroundNo;
    EXPECT_EQ(value, c.expected);
    // The check corrects only the instance; the store keeps its value until the next save.
    EXPECT_EQ(prefs->getIntegerForKey(c.key, 0), c.stored);
  }
}

TEST_F(GameOptionsTest, DesignFileNames) {
  // Built-in designs give a bare file name, downloaded ones a full path in the writable folder.
  // The file number is the design plus one: 1 gives card2, 98 gives card99.
  EXPECT_EQ(GameOptions::designSheetName(GameOptions::kCardKey, 1), "card2.plist");
  EXPECT_EQ(GameOptions::designSheetName(GameOptions::kCardKey, 98),
            MyHelpers::getWritablePath() + "card99.plist");
  EXPECT_EQ(GameOptions::designSheetName(GameOptions::kBackgroundKey, 3), "background4.plist");
  EXPECT_EQ(GameOptions::designSheetName(GameOptions::kBackgroundKey, 4),
            MyHelpers::getWritablePath() + "background5.plist");
  // 97 and 98 are the two sides of the jump in the card back numbering.
  EXPECT_EQ(GameOptions::cardBackFilePath(97), MyHelpers::getWritablePath() + "card_back_97.png");
  EXPECT_EQ(GameOptions::cardBackFilePath(98), MyHelpers::getWritablePath() + "card_back_99.png");
}

TEST_F(GameOptionsTest, RestartGivesAFreshInstanceFromTheStore) {
  GameOptions* first = GameOptions::getInstance();
  first->bgmEnabled = true;
  // Music is changed only in the first instance and sound only in the store. The new instance must
  // therefore lose the one change and pick up the other, which shows that nothing is copied from
  // the old instance.
  prefs->setBoolForKey("options.soundEnabled", false);
  GameOptions* second = GameOptions::restart();
  EXPECT_EQ(GameOptions::getInstance(), second);
  EXPECT_FALSE(second->soundEnabled);
  EXPECT_FALSE(second->bgmEnabled);
}

}  // namespace
