// Extra design downloads against the local service on loopback, into a real temporary writable
// folder: file names, the record of downloaded numbers, the thumbnail sheet, the one-shot header,
// and broken downloads (404, an HTML body, a cut-off picture, a sheet that does not fit its
// picture) that leave the old design in place and keep no broken file.
#include "Classes/player/ContentsManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyOSServiceState.h"
#include "DesignServiceTest.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpService.h"
#include "engine/resources/Files.h"
#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using player_test::designFile;
using player_test::readFile;

// Fetches designs through ContentsManager and then checks three things together: the files on
// disk, the list in memory and the numbered keys in the store. A path ending in .png brings a lone
// picture, while one without an extension brings a .plist and a .png that must belong together.
// The tests that look for part files expect none once the answers are in, after success and
// failure alike. Downloads answer later through a callback, so tests that start them directly call
// settle before looking at results.
class ContentsManagerTest : public player_test::DesignServiceTest {};

// The index counts from zero and the file name from one, so index 1 of "card" is card2. Among the
// cases here the packaged names end at card2 and card_back_4; later ones get the writable path in
// front, as do the background and the unknown kind.
TEST_F(ContentsManagerTest, SheetNamesArePackagedForBuiltInDesignsAndWritableForDownloads) {
  const std::string w = MyHelpers::getWritablePath();
  EXPECT_EQ(ContentsManager::getSpriteFrameName("card", 1), "card2.plist");
  EXPECT_EQ(ContentsManager::getSpriteFrameName("card", 2), w + "card3.plist");
  EXPECT_EQ(ContentsManager::getSpriteFrameName("card_back_", 3), "card_back_4.plist");
  EXPECT_EQ(ContentsManager::getSpriteFrameName("card_back_", 4), w + "card_back_5.plist");
  EXPECT_EQ(ContentsManager::getSpriteFrameName("background", 4), w + "background5.plist");
  EXPECT_EQ(ContentsManager::getSpriteFrameName("other", 0), w + "other1.plist");
}

TEST_F(ContentsManagerTest, APictureAndASheetAreFetchedRecordedOnceAndReadBackAtTheNextStart) {
  // Here 5 is the number in the file name itself, unlike the zero-based index that
  // getSpriteFrameName takes.
  EXPECT_EQ(fetchSpriteFrame("card_back_", 5, "/design/small/card_back_5.png"), true);
  EXPECT_EQ(readFile(writablePath("card_back_5.png")), readFile(designFile("card_back_5.png")));
  EXPECT_EQ(fetchSpriteFrame("card", 3, "/design/small/card3"), true);
  EXPECT_TRUE(fs::exists(writablePath("card3.plist")) && fs::exists(writablePath("card3.png")));
  // Fetched again: nothing new is recorded.
  EXPECT_EQ(fetchSpriteFrame("card_back_", 5, "/design/small/card_back_5.png"), true);
  EXPECT_EQ(contents()->downloadedContents["card_back_"], std::vector<int>{5});
  EXPECT_EQ(contents()->downloadedContents["card"], std::vector<int>{3});
  // The key holds the kind and the position in the list, and its value is the design number. The
  // default of -1 cannot be mistaken for a stored number.
  EXPECT_EQ(store.getInt("downloaded.card_back_.0", -1), 5);
  EXPECT_FALSE(store.exists("downloaded.card_back_.1"));
  EXPECT_EQ(store.getInt("downloaded.card.0", -1), 3);
  EXPECT_TRUE(partFiles().empty());

  // A recorded design whose file went is dropped from the list at the next start.
  store.setInt("downloaded.card.1", 4);
  // The list is built again from the store, which now names 3 and 4; no card4 files exist, so only
  // 3 stays.
  contents()->checkFileContents();
  EXPECT_EQ(contents()->downloadedContents["card"], std::vector<int>{3});
  // The picture card3.png is still there, so losing the description alone is enough to drop a
  // sheet. The card back needs no description and stays listed.
  fs::remove(writablePath("card3.plist"));
  contents()->checkFileContents();
  EXPECT_TRUE(contents()->downloadedContents["card"].empty());
  EXPECT_EQ(contents()->downloadedContents["card_back_"], std::vector<int>{5});
}

// Both fetches are started before any frame runs, so they overlap on the same target files. Each
// must answer true, and the number must still be recorded once.
TEST_F(ContentsManagerTest, TwoFetchesOfOneDesignAtOnceLeaveOneWholeDesign) {
  std::vector<bool> answers;
  for (int i = 0; i < 2; ++i)
    contents()->downloadSpriteFrame("card", 3, service.url("/design/small/card3"),
                                    [&answers](bool ok) { answers.push_back(ok); });
  settle();
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  EXPECT_EQ(readFile(writablePath("card3.png")), readFile(designFile("card3.png")));
  EXPECT_EQ(readFile(writablePath("card3.plist")), readFile(designFile("card3.plist")));
  EXPECT_EQ(contents()->downloadedContents["card"], std::vector<int>{3});
  EXPECT_TRUE(partFiles().empty());
}

TEST_F(ContentsManagerTest, TheThumbnailSheetIsKeptWithoutItsNumberAndReplacesTheOldOne) {
  writable.write("thumbnail.plist", "old");
  writable.write("thumbnail.png", "old");
  EXPECT_EQ(fetchSpriteFrame("thumbnail", 0, "/design/small/thumbnail"), true);
  EXPECT_EQ(readFile(writablePath("thumbnail.png")), readFile(designFile("thumbnail.png")));
  EXPECT_EQ(readFile(writablePath("thumbnail.plist")), readFile(designFile("thumbnail.plist")));
  EXPECT_FALSE(fs::exists(writablePath("thumbnail0.plist")));
  // The number 0 is recorded although the file name leaves it out; the default of -1 tells a
  // stored zero from a missing key.
  EXPECT_EQ(store.getInt("downloaded.thumbnail.0", -1), 0);
}

// The saved name comes from the kind and the number, not from the address: the service's card4
// lands as card99. Number 99 stays off the list for the card sheet but is listed for the card
// back.
TEST_F(ContentsManagerTest, ACampaignSheetIsNotRecordedButACampaignPictureIs) {
  EXPECT_EQ(fetchSpriteFrame("card", 99, "/design/small/card4"), true);
  EXPECT_TRUE(fs::exists(writablePath("card99.plist")));
  EXPECT_TRUE(contents()->downloadedContents["card"].empty());
  EXPECT_EQ(fetchSpriteFrame("card_back_", 99, "/design/small/card_back_6.png"), true);
  EXPECT_EQ(contents()->downloadedContents["card_back_"], std::vector<int>{99});
}

TEST_F(ContentsManagerTest, AnOldDeviceAsksForTheSmallPictures) {
  myosservice::state().oldDevice = true;
  EXPECT_EQ(fetchSpriteFrame("card_back_", 4, "/design/large/card_back_4.png"), true);
  // The request named the large folder, yet the saved bytes must equal the file that the small
  // address delivers in the other tests.
  EXPECT_EQ(readFile(writablePath("card_back_4.png")), readFile(designFile("card_back_4.png")));
}

TEST_F(ContentsManagerTest, ABrokenDownloadKeepsTheOldDesignAndNoBrokenFile) {
  struct Case {
    const char* what;
    const char* kind;
    int n;
    const char* path;
    const char* target;
  };
  // The first five cases fail on one picture or on a sheet and picture that disagree. The last one
  // delivers a valid picture, which is still refused because a card front needs a description as
  // well.
  const Case cases[] = {
      {"404", "card_back_", 5, "/broken/missing.png", "card_back_5.png"},
      {"HTML body", "card_back_", 5, "/broken/html.png", "card_back_5.png"},
      {"connection cut mid-picture", "card_back_", 5, "/broken/cut.png", "card_back_5.png"},
      {"half a picture", "card_back_", 5, "/broken/half.png", "card_back_5.png"},
      {"sheet that does not fit its picture", "card", 3, "/broken/mismatch", "card3.png"},
      {"sheet that is an HTML page", "card", 3, "/broken/htmlsheet", "card3.png"},
      {"no sheet at all", "background", 5, "/broken/missing", "background5.png"},
      {"a lone picture for a card front", "card", 3, "/design/small/card_back_5.png", "card3.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A sheet's description stays beside its picture as it was.
    const std::string target = c.target;
    const bool sheet = std::string(c.kind) != "card_back_";
    // Cuts the four characters of ".png" and adds the other extension, so "card3.png" becomes
    // "card3.plist".
    const std::string description = target.substr(0, target.size() - 4) + ".plist";
    writable.write(target, "the old design");
    if (sheet) writable.write(description, "the old sheet");
    EXPECT_EQ(fetchSpriteFrame(c.kind, c.n, c.path), false);
    EXPECT_EQ(readFile(writablePath(target)), "the old design");
    if (sheet) {
      EXPECT_EQ(readFile(writablePath(description)), "the old sheet");
    }
    // The cases share one manager, so a number wrongly recorded in one round would also show up in
    // later rounds of the same kind.
    EXPECT_TRUE(contents()->downloadedContents[c.kind].empty());
    EXPECT_TRUE(partFiles().empty());
  }
}

// The extension of the target decides whether the body is checked as a picture. Both downloads ask
// for the same address, and the HTML body is refused as top_bg.jpg but kept as page.html.
TEST_F(ContentsManagerTest, APlainFileDownloadChecksOnlyPictures) {
  std::optional<bool> answer;
  contents()->downloadFile(service.url("/broken/html.png"), writablePath("top_bg.jpg"),
                           [&answer](bool ok) { answer = ok; });
  settle();
  EXPECT_EQ(answer, false);
  EXPECT_FALSE(fs::exists(writablePath("top_bg.jpg")));
  // The answer is still false from the first download, so finding true afterwards proves that this
  // second callback ran.
  contents()->downloadFile(service.url("/broken/html.png"), writablePath("page.html"),
                           [&answer](bool ok) { answer = ok; });
  settle();
  EXPECT_EQ(answer, true);
  EXPECT_EQ(readFile(writablePath("page.html")), "<html><body>Service unavailable</body></html>");
}

TEST_F(ContentsManagerTest, TheAuthorizationHeaderGoesWithTheNextFetchOnly) {
  contents()->setNextAuthorizationBasic("user", "pass");
  // Basic authorization is the Base64 form of "user:pass", which gives dXNlcjpwYXNz.
  EXPECT_EQ(contents()->nextAuthorizationHeader, "Authorization: Basic dXNlcjpwYXNz");
  std::optional<bool> first, second;
  contents()->downloadFile(service.url("/test/echo"), writablePath("first.json"),
                           [&](bool ok) { first = ok; });
  contents()->downloadFile(service.url("/test/echo"), writablePath("second.json"),
                           [&](bool ok) { second = ok; });
  // Checked before settle, since the header is used up when a download is started and not when its
  // reply arrives.
  EXPECT_TRUE(contents()->nextAuthorizationHeader.empty());
  settle();
  // An answer that never came counts as false here, so the echoed files are read only after both
  // downloads succeeded.
  ASSERT_TRUE(first.value_or(false) && second.value_or(false));
  EXPECT_NE(readFile(writablePath("first.json")).find("Basic dXNlcjpwYXNz"), std::string::npos);
  EXPECT_EQ(readFile(writablePath("second.json")).find("Authorization"), std::string::npos);
}

}  // namespace
