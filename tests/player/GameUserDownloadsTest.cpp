// The design lists of the app-parameter document, the thumbnail sheet it asks for, and the unlock of
// every design after a share, on a real preference file with the local service on loopback.
#include "Classes/player/GameUser.h"

#include <gtest/gtest.h>

#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/ToastMessage.h"
#include "DesignServiceTest.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "support/FileRootsGuard.h"
#include "support/LogCapture.h"

namespace {

using player_test::designFile;
using player_test::readFile;

// Builds on the shared fixture for the service, the folder and the store, and adds the documents.
// A test passes one to loadDownloads(), which replaces the lists and may start the thumbnail
// fetch, and then calls settle() before it looks at what was fetched.
class GameUserDownloadsTest : public player_test::DesignServiceTest {
 protected:
  static picojson::value parse(const std::string& text) {
    picojson::value value;
    // picojson returns an empty text on success. The check is an EXPECT because an ASSERT cannot
    // be used in a function that returns a value.
    const std::string error = picojson::parse(value, text);
    EXPECT_TRUE(error.empty()) << error;
    return value;
  }
  std::string thumbnailDocument(const std::string& date) {
    // The address has no file extension; the sheet arrives as two files, thumbnail.plist and
    // thumbnail.png.
    return R"({"thumbnail":{"date":")" + date + R"(","url":")" + service.url("/design/small/thumbnail") +
           "\"}}";
  }
};

TEST_F(GameUserDownloadsTest, TheListsAreTakenInTheirOrderAndStored) {
  GameUser* user = GameUser::getInstance();
  user->loadDownloads(parse(R"({
    "background": [{"unlock": 5, "url": "b5", "trim": "bottom_left"}, {"unlock": 6, "url": "b6"},
                   {"unlock": 7, "url": "b7", "trim": "center"}, {"unlock": "x"}],
    "card": [{"unlock": 10, "url": "c3"}, {"unlock": 30, "url": "c4"}],
    "cardBack": [{"unlock": 20, "url": "k4"}]})"));
  ASSERT_EQ(user->downloadBackgrounds.size(), 4u);
  // "bottom_left" and a missing "trim" both give true, as for the first, second and fourth
  // entries; "center" gives false.
  const bool bottomLeft[] = {true, true, false, true};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(user->downloadBackgrounds[i].bottomLeft, bottomLeft[i]) << i;
  EXPECT_EQ(user->downloadBackgrounds[3].unlock, 0) << "a threshold that is no number reads as 0";
  EXPECT_EQ(user->downloadCards, (std::vector<GameUser::DownloadItem>{{10, "c3"}, {30, "c4"}}));
  EXPECT_EQ(user->downloadCardBacks, (std::vector<GameUser::DownloadItem>{{20, "k4"}}));
  // Stored entries are numbered from 0, so number 1 is the second card.
  EXPECT_EQ(store.getString("card.url.1"), "c4");
  // The default is true, so false can only come from a stored value.
  EXPECT_FALSE(store.getBool("background.bottomLeft.2", true));

  // A shorter list leaves the stored entries past it and the unlocked counts as they were, and the
  // next start reads them back; the rows never offer more than the list holds.
  user->unlockedCardCount = 2;
  user->loadDownloads(parse(R"({"card": [{"unlock": 10, "url": "c3"}]})"));
  EXPECT_EQ(user->downloadCards.size(), 1u);
  EXPECT_EQ(user->unlockedCardCount, 2);
  EXPECT_EQ(store.getString("card.url.1"), "c4");
  // The second card comes from the stored entry that the shorter list left behind.
  EXPECT_EQ(GameUser::restart()->downloadCards.size(), 2u);
  // Without a "card" array the list is left alone.
  GameUser::getInstance()->loadDownloads(parse(R"({"cardBack": []})"));
  EXPECT_EQ(GameUser::getInstance()->downloadCards.size(), 2u);
  // An empty array is still a list and replaces the old one, unlike an array that is missing from
  // the document.
  EXPECT_TRUE(GameUser::getInstance()->downloadCardBacks.empty());
}

TEST_F(GameUserDownloadsTest, TheThumbnailSheetIsFetchedWhenItsDateChangesOrItIsGone) {
  GameUser* user = GameUser::getInstance();
  // Loading the document starts the fetch by itself; no separate call is needed.
  user->loadDownloads(parse(thumbnailDocument("20260101")));
  EXPECT_TRUE(user->thumbnailDownloading);
  // One fetch at a time.
  user->downloadThumbnail("20260101");
  // The call above was ignored, otherwise a second request would be pending.
  EXPECT_EQ(engine::HttpService::instance().pendingCount(), 1u);
  settle();
  EXPECT_FALSE(user->thumbnailDownloading);
  EXPECT_EQ(user->designThumbnailDate, "20260101");
  EXPECT_EQ(store.getString("designThumbnailDate"), "20260101");
  EXPECT_EQ(store.getString("thumbnail.url"), service.url("/design/small/thumbnail"));
  EXPECT_EQ(readFile(writablePath("thumbnail.png")), readFile(designFile("thumbnail.png")));

  user->loadDownloads(parse(thumbnailDocument("20260101")));
  EXPECT_FALSE(user->thumbnailDownloading) << "same date, sheet there: nothing to fetch";
  // Removing one of the two files is enough for the sheet to count as gone, even with the date
  // unchanged.
  std::filesystem::remove(writablePath("thumbnail.plist"));
  user->loadDownloads(parse(thumbnailDocument("20260101")));
  EXPECT_TRUE(user->thumbnailDownloading) << "the sheet went: fetched again";
  settle();

  // A failed fetch keeps the stored date, so the next document tries again.
  user->thumbnailUrl = service.url("/broken/missing");
  user->downloadThumbnail("20260202");
  settle();
  EXPECT_FALSE(user->thumbnailDownloading);
  EXPECT_EQ(user->designThumbnailDate, "20260101");
}

TEST_F(GameUserDownloadsTest, AThumbnailWithoutAnAddressIsNoDownloadAndNoError) {
  // Created before the first document is loaded, so that it catches whatever the loading logs.
  engine::testsupport::LogCapture log;
  GameUser* user = GameUser::getInstance();
  // One document has a date and an empty address, the other has neither; both must be passed over
  // quietly.
  for (const char* document : {R"({"thumbnail":{"date":"20260101","url":""}})", R"({"thumbnail":{}})"}) {
    SCOPED_TRACE(document);
    user->loadDownloads(parse(document));
    EXPECT_FALSE(user->thumbnailDownloading);
    EXPECT_EQ(engine::HttpService::instance().pendingCount(), 0u) << "no request is sent";
  }
  // The settings screen asks for a missing sheet in the same way.
  user->downloadThumbnail("");
  EXPECT_EQ(engine::HttpService::instance().pendingCount(), 0u);
  settle();
  EXPECT_TRUE(user->designThumbnailDate.empty()) << "nothing came, so no date is kept";
  EXPECT_TRUE(log.textsAt(engine::LogPriority::Warn).empty()) << log.text();
  EXPECT_TRUE(log.textsAt(engine::LogPriority::Error).empty()) << log.text();
}

TEST_F(GameUserDownloadsTest, AListValueOfTheWrongTypeKeepsItsDefaultAndIsLogged) {
  engine::testsupport::LogCapture log;
  GameUser* user = GameUser::getInstance();
  // Starts with one card, so that a list left alone can be told from one that was emptied.
  user->downloadCards = {{10, "c3"}};
  user->loadDownloads(parse(R"({"card": {"unlock": 5}, "cardBack": [7, {"unlock": "5", "url": 4}],
                                "background": [{"trim": 1}], "thumbnail": "soon"})"));
  EXPECT_EQ(user->downloadCards, (std::vector<GameUser::DownloadItem>{{10, "c3"}})) << "no list: unchanged";
  // The 7 is no object, and in the second element the threshold is a text and the address a
  // number. Each wrong value falls back by itself, to 0 or to an empty text, and no element is
  // dropped, so the later ones keep their numbers.
  EXPECT_EQ(user->downloadCardBacks, (std::vector<GameUser::DownloadItem>{{0, ""}, {0, ""}}))
      << "each element keeps its place, with the defaults";
  ASSERT_EQ(user->downloadBackgrounds.size(), 1u);
  // A "trim" that is not a text is treated like a missing one, which means bottom left.
  EXPECT_TRUE(user->downloadBackgrounds[0].bottomLeft);
  EXPECT_FALSE(user->thumbnailDownloading);
  for (const char* named : {"\"card\" is not a list", "\"cardBack\" design is not an object", "\"unlock\"",
                            "\"url\"", "\"trim\"", "\"thumbnail\" is not an object"}) {
    EXPECT_TRUE(log.has(named)) << named << "\n" << log.text();
  }
}

TEST_F(GameUserDownloadsTest, AThumbnailAnswerForAReplacedObjectChangesNothing) {
  GameUser::getInstance()->thumbnailUrl = service.url("/design/small/thumbnail");
  GameUser::getInstance()->downloadThumbnail("20260303");
  // The user who asked is replaced while the request is under way. The answer then arrives during
  // settle() and must reach neither the new object nor the store.
  GameUser* fresh = GameUser::restart();
  settle();
  EXPECT_TRUE(fresh->designThumbnailDate.empty());
  EXPECT_FALSE(store.exists("designThumbnailDate"));
}

TEST_F(GameUserDownloadsTest, EachUnlockIsToastedWithItsThumbnailWhenTheSheetIsThere) {
  // Declared before the asset root and the search paths are changed for this test.
  engine::testsupport::FileRootsGuard roots;
  engine::Files::instance().setAssetRoot(SOLITAIRE_ASSETS_DIR);
  engine::Files::instance().setSearchPaths({"Published"});
  engine::Scene* scene = engine::Scene::create();
  engine::Runtime::instance().runWithScene(scene);
  engine::Runtime::instance().step(0.025f);
  GameUser* user = GameUser::getInstance();
  user->thumbnailUrl = service.url("/design/small/thumbnail");
  user->downloadThumbnail("20260101");
  settle();
  // The manager has to know the sheet before any unlock, as the toasts take their icons from it.
  // It is listed under its own key with the single number 0.
  ASSERT_EQ(contents()->downloadedContents[ContentsManager::THUMBNAIL_KEY], std::vector<int>{0});
  user->downloadCards = {{10, "c3"}, {30, "c4"}};
  user->downloadCardBacks = {{10, "k4"}};
  user->downloadBackgrounds = {GameUser::DownloadBackgroundItem{10, "b5", true}};

  // The icon of every queued toast (empty: shown without one), each titled "GET!".
  auto icons = [] {
    std::vector<std::string> seen;
    for (const MyHelpers::ToastItem& item : MyHelpers::sToasts) {
      // Queued items of another type are passed over, so the result holds toasts only.
      auto* toast = dynamic_cast<ToastMessage*>(item.node.get());
      if (toast == nullptr) continue;
      EXPECT_EQ(toast->titleLabel->getText(), LocalizedString("GET!"));
      seen.push_back(toast->image->isVisible() ? toast->image->getSpriteFrameName() : std::string());
    }
    return seen;
  };
  // The three kinds in their order, each icon numbered by the new count past the built-in designs.
  user->unlockCheck(scene, 10);
  EXPECT_EQ(icons(), (std::vector<std::string>{"settings_themes_thumbnail_cardfront_03",
                                               "thumbnail_cardback_05", "thumbnail_background_05"}));
  auto detail = [](size_t i) {
    return dynamic_cast<ToastMessage*>(MyHelpers::sToasts[i].node.get())->detailLabel->getText();
  };
  EXPECT_EQ(detail(0), LocalizedString("新しい「カード図柄」ゲット！"));
  EXPECT_EQ(detail(1), LocalizedString("新しい「カード背景」ゲット！"));
  EXPECT_EQ(detail(2), LocalizedString("新しい「ゲーム背景」ゲット！"));

  // Without a usable sheet the toast keeps its texts and shows no icon.
  std::filesystem::remove(writablePath("thumbnail.plist"));
  // Only the second card is new at 30. The designs unlocked before are not announced again, so the
  // queue grows from three toasts to four.
  user->unlockCheck(scene, 30);
  EXPECT_EQ(icons().back(), "");
  EXPECT_EQ(icons().size(), 4u);
  EXPECT_EQ(user->unlockedCardCount, 2);
}

TEST_F(GameUserDownloadsTest, AShareUnlocksEveryDesignOnceAndShowsTheNotice) {
  engine::testsupport::FileRootsGuard roots;
  engine::Files::instance().setAssetRoot(SOLITAIRE_ASSETS_DIR);
  engine::Files::instance().setSearchPaths({"Published"});
  engine::Runtime::instance().runWithScene(engine::Scene::create());
  engine::Runtime::instance().step(0.025f);
  GameUser* user = GameUser::getInstance();
  user->downloadCards = {{10, "c3"}, {20, "c4"}};
  user->downloadCardBacks = {{10, "k4"}};
  user->downloadBackgrounds = {GameUser::DownloadBackgroundItem{10, "b5", true}};
  user->unlockedCardCount = 2;
  user->unlockedCardBackCount = 1;
  user->unlockedBackgroundCount = 1;
  // The counts 2, 1 and 1 equal the lengths of the three lists, so nothing is left to unlock.
  EXPECT_FALSE(user->existsNoUnlockedContents());
  store.setBool("shared", true);
  user->popupUnlocked();
  EXPECT_TRUE(MyHelpers::sPopups.empty()) << "everything unlocked already: no notice";

  // One card back is locked again, so from here on only the "shared" entry decides whether
  // something happens.
  user->unlockedCardBackCount = 0;
  store.setBool("shared", false);
  user->popupUnlocked();
  EXPECT_EQ(user->unlockedCardBackCount, 0) << "no share yet";
  store.setBool("shared", true);
  user->popupUnlocked();
  EXPECT_EQ(user->unlockedCardBackCount, 1);
  // The counts were set directly on the object above, so finding all three in the store shows that
  // popupUnlocked() writes every count and not only the one it changed.
  EXPECT_EQ(store.getInt("unlockedCardCount", -1), 2);
  EXPECT_EQ(store.getInt("unlockedCardBackCount", -1), 1);
  EXPECT_EQ(store.getInt("unlockedBackgroundCount", -1), 1);
  // Of the three calls only the last one queued a notice.
  ASSERT_EQ(MyHelpers::sPopups.size(), 1u);
  EXPECT_NE(dynamic_cast<PopupMenuCCB*>(MyHelpers::sPopups.front().second.get()), nullptr);
}

}  // namespace
