// The game-kind table: names looked up in the localisation table, the offered kinds per app, the
// add-on packs and the draw-one / draw-three partners.
#include "Classes/cardgame/Games.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "engine/resources/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "support/FileRootsGuard.h"
#include "support/TempFolder.h"

namespace {

using testing::ElementsAre;

// Both language tables hold the same entries, so the device language does not matter here.
constexpr const char* kTable =
    "\"フリーセル\" = \"FreeCell\";\n"
    "\"ピラミッド\" = \"Pyramid\";\n"
    "\"ピラミッド(Open)\" = \"Pyramid (Open)\";\n"
    "\"ピラミッド\\n(Open)\" = \"Pyramid\\n(Open)\";\n"
    "\"クロンダイク（1枚めくり）\" = \"Klondike (draw one)\";\n";

// Gives each test its own folder with both language tables and an empty preference store. The
// roots guard is the last member, so it is destroyed first, while the folder still exists.
class GamesTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Files& files = engine::Files::instance();
    folder.write("Localized_ja", kTable);
    folder.write("Localized_en", kTable);
    files.setAssetRoot(folder.path());
    files.setSearchPaths({});
    // The reset follows the change of asset root, so that the next name lookup reads the tables
    // just written and not ones loaded earlier.
    LocalizedStrings::reset();
    store.clear();
    ASSERT_TRUE(store.open(folder.file("prefs.plist")));
  }
  void TearDown() override {
    // The store and the loaded strings are shared by the whole process; clearing them keeps an
    // unlock key or a name from reaching the next test.
    store.clear();
    LocalizedStrings::reset();
  }

  engine::testsupport::TempFolder folder{"games"};
  engine::KeyValueStore& store = engine::KeyValueStore::instance();

 private:
  engine::testsupport::FileRootsGuard mFileRoots;
};

TEST_F(GamesTest, ThisAppOffersExactlyTheTwoPyramidKinds) {
  // ElementsAre checks order and length as well as the values. This app's list has to equal the
  // one for app number 2.
  EXPECT_THAT(Games::getGames(), ElementsAre(5, 6));
  EXPECT_THAT(Games::getGamesForApp(2), ElementsAre(5, 6));
}

TEST_F(GamesTest, TheKlondikeAppOffersItsTwoKindsAndNoPackWhileNoneExists) {
  // The pack number is formatted into the key. Both keys are set so that the missing kinds 901 and
  // 902 cannot be put down to a pack that is still locked.
  MyUserDefault::getInstance()->setBoolForKey(MyHelpers::formatString(Games::kAddPackUnlockKey, 0), true);
  MyUserDefault::getInstance()->setBoolForKey(MyHelpers::formatString(Games::kAddPackUnlockKey, 1), true);
  EXPECT_THAT(Games::getGamesForApp(1), ElementsAre(0, 1));
  EXPECT_TRUE(Games::getGamesForApp(3).empty());
  EXPECT_TRUE(Games::getGamesForApp(0).empty());
}

TEST_F(GamesTest, APackIsNeverUnlockedEvenWhenItsKeyIsStored) {
  MyUserDefault::getInstance()->setBoolForKey(MyHelpers::formatString(Games::kAddPackUnlockKey, 0), true);
  EXPECT_FALSE(Games::isExistAddPack(0));
  EXPECT_FALSE(Games::isUnlockedAddPack(0));
  // Pack 1 has no stored key here, so the pair of checks covers a pack with its key and one
  // without.
  EXPECT_FALSE(Games::isUnlockedAddPack(1));
}

TEST_F(GamesTest, NamesAreLocalisedFromTheirKeys) {
  // The kind gives a key and the table gives the text: kind 4 has the key "フリーセル", which the table
  // maps to "FreeCell".
  EXPECT_EQ(Games::getGameName(4), "FreeCell");
  EXPECT_EQ(Games::getGameName(5), "Pyramid");
  // A key the table lacks shows as itself.
  EXPECT_EQ(Games::getGameName(0), "1枚めくり");
  // A kind outside the table has no key at all, so the answer is empty text, unlike a known key
  // without a translation.
  EXPECT_EQ(Games::getGameName(42), "");
  EXPECT_EQ(Games::getGameName(-1), "");
}

TEST_F(GamesTest, OnlyTheOpenPyramidHasATwoLineShortName) {
  // Kind 6 has a separate key for its short name. The table file holds a backslash and an n in
  // both key and text, and the result has a real line break in that place.
  EXPECT_EQ(Games::getGameShortName(6), "Pyramid\n(Open)");
  // A kind without a short form answers its full name, and an unknown kind answers empty text.
  EXPECT_EQ(Games::getGameShortName(5), Games::getGameName(5));
  EXPECT_EQ(Games::getGameShortName(42), "");
}

TEST_F(GamesTest, ShareNamesUseTheirOwnKeys) {
  // Kind 0 shows that the two keys differ: its name key is not in the table but its share key is.
  // Kind 4 has a name but no share key, so its share name is empty.
  EXPECT_EQ(Games::getGameNameForSns(0), "Klondike (draw one)");
  EXPECT_EQ(Games::getGameNameForSns(6), "Pyramid (Open)");
  EXPECT_EQ(Games::getGameNameForSns(4), "");
  EXPECT_EQ(Games::getGameNameForSns(42), "");
}

// One row of the key table. An empty string says that the kind has no such key.
struct KindKeys {
  int kind;
  const char* name;
  const char* sns;
};

class GamesKeyTest : public testing::TestWithParam<KindKeys> {};

TEST_P(GamesKeyTest, EveryKindHasItsNameAndShareKeys) {
  // The comparison is by content and tells a null pointer from an empty string, so kind 9 has to
  // answer "" and not null.
  EXPECT_STREQ(Games::gameNameKey(GetParam().kind), GetParam().name);
  EXPECT_STREQ(Games::snsNameKey(GetParam().kind), GetParam().sns);
}

// The keys must match the localisation table character for character. Full-width and ASCII
// brackets both occur: the share key of kind 0 has full-width ones, the name key of kind 2 has
// ASCII ones.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GamesKeyTest,
    testing::Values(KindKeys{0, "1枚めくり", "クロンダイク（1枚めくり）"},
                    KindKeys{1, "3枚めくり", "クロンダイク（3枚めくり）"},
                    KindKeys{2, "ダブル(1枚めくり)", "ダブルクロンダイク（1枚めくり）"},
                    KindKeys{3, "ダブル(3枚めくり)", "ダブルクロンダイク（3枚めくり）"},
                    KindKeys{4, "フリーセル", ""}, KindKeys{5, "ピラミッド", "ピラミッド"},
                    KindKeys{6, "ピラミッド(Open)", "ピラミッド(Open)"},
                    KindKeys{7, "ピラミッド(14)", "ピラミッド(14)"},
                    KindKeys{8, "ピラミッド(14,Open)", "ピラミッド(14,Open)"},
                    KindKeys{112, "クロンダイク (1枚めくり,Hard)", ""},
                    KindKeys{113, "ダブルクロンダイク (1枚めくり,Hard)", ""},
                    KindKeys{116, "ピラミッド(Very Open)", "ピラミッド(Very Open)"},
                    KindKeys{117, "トリプルクロンダイク (1枚めくり)", ""},
                    KindKeys{118, "トリプルクロンダイク (3枚めくり)", ""},
                    KindKeys{901, "1枚めくりパック2", "クロンダイク（1枚めくり）パック2"},
                    KindKeys{902, "3枚めくりパック2", "クロンダイク（3枚めくり）パック2"},
                    KindKeys{9, "", ""}),
    [](const testing::TestParamInfo<KindKeys>& row) { return "Kind" + std::to_string(row.param.kind); });

TEST(GamesStaticTest, DrawOneKlondikeKinds) {
  for (int kind : {0, 2, 901}) EXPECT_TRUE(Games::isGameTypeTurn1(kind)) << kind;
  // Kinds 112 and 117 answer false although their name keys carry the same draw-one wording as
  // kind 0.
  for (int kind : {1, 3, 4, 5, 112, 117, 902}) EXPECT_FALSE(Games::isGameTypeTurn1(kind)) << kind;
}

TEST(GamesStaticTest, SwitchingAPyramidKindOrABadIndexGivesKindZero) {
  // The argument is a place in the list of offered kinds, not a kind. With 5 and 6 on offer, 0 and
  // 1 name pyramids, while 2 and -1 lie outside the list.
  EXPECT_EQ(Games::switchGameType(0), 0);
  EXPECT_EQ(Games::switchGameType(1), 0);
  EXPECT_EQ(Games::switchGameType(2), 0);
  EXPECT_EQ(Games::switchGameType(-1), 0);
}

}  // namespace
