// Campaigns of the app parameters against the local service on loopback: the three top pictures
// come with the settings' Basic pair and the campaign becomes current; a wrong pair, a missing file,
// an HTML page or a cut picture stores nothing and leaves the pictures on disk as they were.
#include "Classes/player/GameUser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSServiceState.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpService.h"
#include "engine/resources/Files.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "fixtures/LocalService.h"
#include "foundation/JavaSideTestSupport.h"
#include "service/Routes.h"
#include "support/FileRootsGuard.h"
#include "support/TempFolder.h"

namespace {

// Opens in binary mode so that picture bytes compare exactly. A file that cannot be opened gives
// an empty string and no error.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The campaign's pictures as the service hands them out: the plain names from resources-hd, the
// "_small" ones (old devices) from resources.
std::string designFile(const std::string& name, const char* folder = "resources-hd") {
  return std::string(SOLITAIRE_ASSETS_DIR) + "/Campaign/" + folder + "/" + name;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "aa" with "a" to "ab" becomes "aba", then "abab", and stops. The searched
// text must not be empty, as an empty string is found at every position.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Replies that a broken campaign server could give, each under its own picture name.
void addBrokenPictures(service::RouteContext& context) {
  // Picture names are appended to the campaign's design address, so a document that names
  // "broken/cut.png" as its logo is led to these routes.
  const std::string root = "/campaign/morvesta/design/broken/";
  const std::string picture = readBytes(designFile("top_logo.png"));
  service::routeGetAndPost(context.server, root + "missing.png",
                           [](const service::Request&, service::Response& r) {
                             r.status = 404;
                             r.contentType = "text/plain";
                             r.body = "not found";
                           });
  service::routeGetAndPost(context.server, root + "page.png",
                           [](const service::Request&, service::Response& r) {
                             // The status is left at the response's default, so unlike the missing
                             // picture this reply is wrong by its type and content.
                             r.contentType = "text/html";
                             r.body = "<html><body>maintenance</body></html>";
                           });
  service::routeGetAndPost(context.server, root + "cut.png",
                           [picture](const service::Request&, service::Response& r) {
                             r.contentType = "image/png";
                             // The reply is complete but its picture ends halfway. The handler
                             // owns a copy of the picture, since it runs long after this function
                             // has returned.
                             r.body = picture.substr(0, picture.size() / 2);
                           });
  service::routeGetAndPost(context.server, root + "short.png",
                           [picture](const service::Request&, service::Response& r) {
                             r.contentType = "image/png";
                             r.body = picture;
                             // Here the body is the full picture and the sending stops at half of
                             // it, so the transfer is what falls short.
                             r.sendOnly = picture.size() / 2;
                           });
}

// Builds the campaign part of the app parameters. Every value is a string, the on/off one
// included, and an empty picture name means that there is no such picture to fetch.
picojson::value campaignObject(const std::string& active, const std::string& key, const std::string& logo,
                               const std::string& background, const std::string& button) {
  picojson::object object;
  object["campaign"] = picojson::value(active);
  object["campaign_key"] = picojson::value(key);
  object["top_logo"] = picojson::value(logo);
  object["top_bg"] = picojson::value(background);
  object["top_btn_cp"] = picojson::value(button);
  return picojson::value(object);
}

// A test hands a document to loadCampaign(), which fills pendingCampaign, and then calls settle()
// to let the downloads run. Success shows in currentCampaign, in the "campaign." entries of the
// store and in the picture files; after a failure the campaign stays pending.
class GameUserCampaignTest : public bridge_test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    ASSERT_TRUE(service.started());
    engine::HttpService::instance().reset();
    engine::Files::instance().setWritablePath(writable.path());
    // The tall view matters: on a 640 by 960 view loadCampaign() starts no campaign, and the
    // download tests would have nothing to wait for.
    useView(engine::Size(640, 1136), engine::Size(320, 568));
    // The service must be running by now, because its address is written into the settings that
    // are loaded here.
    ASSERT_TRUE(loadSettings("loopPass"));
    store.clear();
    ASSERT_TRUE(store.open(writable.file("UserDefault.plist")));
    engine::Runtime::instance().runWithScene(engine::Scene::create());
    step();
  }
  // Answers still on their way are delivered before anything is reset. The store is cleared ahead
  // of GameUser::restart(), since a restarted user takes up a stored campaign and would begin to
  // repair its pictures. The settings go as well, as they point at this test's service.
  void TearDown() override {
    settle();
    engine::HttpService::instance().reset();
    store.clear();
    GameUser::restart();
    Constant::resetSettings();
    BridgeTest::TearDown();
  }

  // The example settings with both service roots on this test's service and the given password.
  bool loadSettings(const std::string& password) {
    std::string settings = readBytes(fixtures::ScopedLocalService::exampleSettingsPath());
    // The example uses two separate roots, and both are led to the one service. replaceAll() does
    // not report a text it did not find, so these strings have to match the example settings
    // exactly.
    replaceAll(settings, "http://127.0.0.1:8089", service.url(""));
    replaceAll(settings, "http://127.0.0.1:8084", service.url(""));
    // The quotes are part of the searched text, so only a whole JSON value is replaced and not a
    // part of a longer one.
    replaceAll(settings, "\"loopPass\"", "\"" + password + "\"");
    // The stream is a temporary that is closed at the end of this statement. The text is therefore
    // on disk before the next line loads it; a named stream could still hold it in its buffer.
    std::ofstream(writable.file("settings.json")) << settings;
    return Constant::loadSettings(writable.file("settings.json"));
  }

  // Steps frames until every request has had its answer and the chain's next-frame steps ran.
  void settle() {
    // At least ten frames are stepped, as i must pass 8 before an empty queue counts as the end.
    // Between two pictures of the chain nothing is pending for a moment, and stopping at the first
    // such gap would miss the rest. After 400 rounds it gives up without a failure.
    for (int i = 0; i < 400; ++i) {
      if (engine::HttpService::instance().pendingCount() > 0) {
        engine::HttpService::instance().waitForReply(std::chrono::milliseconds(50));
      }
      step();
      if (i > 8 && engine::HttpService::instance().pendingCount() == 0) return;
    }
  }

  /// Runs the first campaign through to its end: k1 with all three pictures.
  void downloadFirstCampaign() {
    GameUser::getInstance()->loadCampaign(
        campaignObject("on", "k1", "top_logo.png", "top_bg.png", "top_btn_cp.png"));
    settle();
    // A failed ASSERT leaves only this helper, so the calling test goes on and its own checks fail
    // too.
    ASSERT_EQ(GameUser::getInstance()->currentCampaign.campaignKey, "k1");
  }

  /// The files in the writable folder besides the store and the settings.
  std::vector<std::string> writableFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(writable.path())) {
      const std::string name = entry.path().filename().string();
      if (name != "UserDefault.plist" && name != "settings.json") names.push_back(name);
    }
    // A directory is listed in no fixed order, so the names are sorted to let the tests compare
    // them with a plain list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared first, so it is destroyed last and outlives the writable folder that its pictures are
  // stored in.
  fixtures::ScopedLocalService service{service::TestRoutes::Enabled, addBrokenPictures};
  engine::testsupport::FileRootsGuard roots;
  engine::testsupport::TempFolder writable;
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
};

TEST_F(GameUserCampaignTest, ACampaignFetchesItsPicturesWithTheBasicPairAndBecomesCurrent) {
  GameUser* user = GameUser::getInstance();
  user->loadCampaign(campaignObject("Yes", "k1", "top_logo.png", "top_bg.png", "top_btn_cp.png"));
  // No frame has been stepped yet, so the campaign can only be pending; it becomes current once
  // its pictures are there.
  EXPECT_TRUE(user->pendingCampaign.campaign);
  EXPECT_FALSE(user->currentCampaign.campaign);
  settle();

  // 1 is the background, 2 the logo and 3 the button. They are fetched in another order: logo,
  // background, button.
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(MyHelpers::isValidTextureImageFile(GameUser::getTopCampaignFile(n)));
  }
  EXPECT_EQ(readBytes(GameUser::getTopCampaignFile(2)), readBytes(designFile("top_logo.png")));
  EXPECT_TRUE(user->currentCampaign.campaign);
  EXPECT_TRUE(user->campaignDownloaded);
  EXPECT_FALSE(user->pendingCampaign.campaign);
  // The defaults are the opposite of what is expected, so an entry that was never written fails
  // the check.
  EXPECT_TRUE(store.getBool("campaign.campaign", false));
  EXPECT_TRUE(store.getBool("campaign.downloaded", false));
  EXPECT_EQ(store.getString("campaign.campaignKey", ""), "k1");
  EXPECT_EQ(store.getString("campaign.topBg", ""), "top_bg.png");
  // Nothing but the pictures and the store was written: no fetch leaves a part behind.
  EXPECT_EQ(writableFiles(), (std::vector<std::string>{"top_bg.png", "top_btn_cp.png", "top_logo.png"}));
}

// Works on the list alone and sends nothing. The target file follows from the kind of picture and
// not from its name in the document: "a.png" as the logo is still stored as file 2.
TEST_F(GameUserCampaignTest, TheDownloadListNamesThePicturesInOrderAndSkipsEmptyNames) {
  GameUser::Campaign campaign;
  campaign.topLogo = "a.png";
  campaign.topBg = "b.png";
  campaign.topBtnCp = "c.png";
  const std::string root = Constant::CAMPAIGN::DOWNLOAD_URL + "design/";
  EXPECT_EQ(
      GameUser::createCampaignDownloadList(campaign),
      (std::vector<std::pair<std::string, std::string>>{{root + "a.png", GameUser::getTopCampaignFile(2)},
                                                        {root + "b.png", GameUser::getTopCampaignFile(1)},
                                                        {root + "c.png", GameUser::getTopCampaignFile(3)}}));
  campaign.topLogo.clear();
  EXPECT_EQ(GameUser::createCampaignDownloadList(campaign).size(), 2u);
  EXPECT_EQ(GameUser::getTopCampaignFile(1), writable.file("top_bg.png"));
  // Only 1 to 3 name a picture; the numbers on either side give an empty path.
  EXPECT_EQ(GameUser::getTopCampaignFile(4), "");
  EXPECT_EQ(GameUser::getTopCampaignFile(0), "");
}

TEST_F(GameUserCampaignTest, OnlyAnOnValueActivatesACampaign) {
  // The values differ in letter case on purpose, and the other tests use "on" in small letters.
  const std::pair<const char*, bool> cases[] = {{"Yes", true}, {"ON", true}, {"1", true},    {"true", true},
                                                {"no", false}, {"0", false}, {"off", false}, {"", false}};
  for (const auto& [value, active] : cases) {
    SCOPED_TRACE(value);
    // A fresh user for each value, so that a campaign left pending by the round before cannot be
    // taken for this one's.
    GameUser* user = GameUser::restart();
    user->loadCampaign(campaignObject(value, std::string("key-") + value, "", "", ""));
    EXPECT_EQ(user->pendingCampaign.campaign, active);
  }
  picojson::object missing;
  // A document with a key but no "campaign" entry counts as switched off.
  missing["campaign_key"] = picojson::value(std::string("k9"));
  GameUser* user = GameUser::restart();
  user->loadCampaign(picojson::value(missing));
  EXPECT_FALSE(user->pendingCampaign.campaign);

  // The short screen of a phone under 4 inches shows no campaign, and so fetches none.
  useView(engine::Size(640, 960), engine::Size(320, 480));
  // The user is created anew after the view has changed, and the pointer is taken again because
  // restart() replaces the object.
  user = GameUser::restart();
  user->loadCampaign(campaignObject("on", "small", "top_logo.png", "", ""));
  EXPECT_FALSE(user->pendingCampaign.campaign);
  EXPECT_TRUE(user->campaignDownloadList.empty());
}

TEST_F(GameUserCampaignTest, AnOldDeviceFetchesTheSmallPictures) {
  // Set before the document is loaded and kept until the fetch is over. The document names the
  // plain picture; choosing the small one is left to GameUser.
  myosservice::state().oldDevice = true;
  GameUser* user = GameUser::getInstance();
  user->loadCampaign(campaignObject("on", "k1", "top_logo.png", "", ""));
  settle();
  // Put back before the ASSERT below, which would leave the test early if it failed.
  myosservice::state().oldDevice = false;
  EXPECT_TRUE(user->currentCampaign.campaign);
  const std::string small = readBytes(designFile("top_logo.png", "resources"));
  // If both folders held the same bytes, the next check could not tell which picture was fetched.
  ASSERT_NE(small, readBytes(designFile("top_logo.png")));
  EXPECT_EQ(readBytes(GameUser::getTopCampaignFile(2)), small) << "top_logo_small.png was fetched";
}

TEST_F(GameUserCampaignTest, AWrongPasswordIsRefusedAndNothingIsStored) {
  // Writes and loads the settings a second time, over those of SetUp; only the password differs.
  ASSERT_TRUE(loadSettings("wrongPwd"));
  GameUser* user = GameUser::getInstance();
  user->loadCampaign(campaignObject("on", "k1", "top_logo.png", "top_bg.png", "top_btn_cp.png"));
  settle();
  EXPECT_FALSE(user->currentCampaign.campaign);
  EXPECT_FALSE(user->campaignDownloaded);
  // The first refusal empties the list, so no picture is left waiting, while the campaign itself
  // stays pending.
  EXPECT_TRUE(user->campaignDownloadList.empty());
  EXPECT_EQ(user->pendingCampaign.campaignKey, "k1");
  // Asks for the entry itself, since a stored false and a missing entry would look alike through
  // getBool().
  EXPECT_FALSE(store.exists("campaign.campaign"));
  EXPECT_TRUE(writableFiles().empty());
}

TEST_F(GameUserCampaignTest, ABrokenPictureOfANewCampaignLeavesTheOldPicturesAsTheyWere) {
  downloadFirstCampaign();
  const std::string oldLogo = readBytes(GameUser::getTopCampaignFile(2));
  // In turn an error status, a page in place of a picture, half a picture as a complete reply, and
  // a reply that breaks off halfway.
  for (const char* name : {"missing.png", "page.png", "cut.png", "short.png"}) {
    SCOPED_TRACE(name);
    GameUser* user = GameUser::getInstance();
    // Each round has its own key, so its document counts as a new campaign. Only the logo is
    // broken; the other two names are good ones.
    user->loadCampaign(campaignObject("on", std::string("k2-") + name, std::string("broken/") + name,
                                      "top_bg.png", "top_btn_cp.png"));
    settle();
    EXPECT_EQ(readBytes(GameUser::getTopCampaignFile(2)), oldLogo);
    EXPECT_TRUE(user->campaignDownloadList.empty());
    // The new campaign stays pending; the old one is off, as it went when the new one began.
    EXPECT_EQ(user->pendingCampaign.campaignKey, std::string("k2-") + name);
    EXPECT_EQ(user->currentCampaign.campaignKey, "k1");
    EXPECT_FALSE(user->currentCampaign.campaign);
    // The stored key changes only when a campaign has been fetched completely, so it still names
    // the old one.
    EXPECT_EQ(store.getString("campaign.campaignKey", ""), "k1");
    EXPECT_EQ(writableFiles(), (std::vector<std::string>{"top_bg.png", "top_btn_cp.png", "top_logo.png"}));
  }
}

TEST_F(GameUserCampaignTest, ALaterDocumentReplacesOrEndsTheCampaign) {
  downloadFirstCampaign();
  GameUser* user = GameUser::getInstance();
  user->loadCampaign(campaignObject("on", "k2", "top_logo.png", "", ""));
  // The old campaign is off at once, before the new pictures arrive.
  EXPECT_FALSE(store.getBool("campaign.campaign", true));
  settle();
  EXPECT_TRUE(user->currentCampaign.campaign);
  EXPECT_EQ(store.getString("campaign.campaignKey", ""), "k2");

  // Switching off needs no download, so the result is checked without settling.
  user->loadCampaign(campaignObject("no", "", "", "", ""));
  EXPECT_FALSE(user->currentCampaign.campaign);
  EXPECT_FALSE(store.getBool("campaign.campaign", true));
  // With "x" as the default, an empty result proves that the entry was overwritten with an empty
  // text and is not just absent.
  EXPECT_EQ(store.getString("campaign.campaignKey", "x"), "");
  EXPECT_EQ(store.getString("campaign.topLogo", "x"), "");
}

TEST_F(GameUserCampaignTest, AMissingPictureIsFetchedAgainAtTheNextStart) {
  downloadFirstCampaign();
  std::filesystem::remove(GameUser::getTopCampaignFile(1));
  // The restarted user takes the campaign from the store and finds a picture gone. It stays
  // current, but counts as not downloaded, and the repair begins without any new document.
  GameUser* user = GameUser::restart();
  EXPECT_FALSE(user->campaignDownloaded);
  EXPECT_TRUE(user->currentCampaign.campaign);
  settle();
  EXPECT_TRUE(MyHelpers::isValidTextureImageFile(GameUser::getTopCampaignFile(1)));
  EXPECT_TRUE(user->campaignDownloaded);
  EXPECT_EQ(user->currentCampaign.campaignKey, "k1");
}

TEST_F(GameUserCampaignTest, ANewCampaignDuringTheStartRepairEndsAsTheNewCampaignOnce) {
  downloadFirstCampaign();
  std::filesystem::remove(GameUser::getTopCampaignFile(2));
  GameUser* user = GameUser::restart();
  // Two single frames are enough to get the repair going. settle() would carry it through to its
  // end, and the new campaign could no longer arrive in the middle.
  step();
  step();
  // The repair's first fetch is on its way when the document names a new campaign.
  user->loadCampaign(campaignObject("on", "k2", "top_logo.png", "top_bg.png", "top_btn_cp.png"));
  settle();
  EXPECT_TRUE(user->currentCampaign.campaign);
  EXPECT_EQ(user->currentCampaign.campaignKey, "k2");
  EXPECT_TRUE(user->campaignDownloaded);
  EXPECT_EQ(store.getString("campaign.campaignKey", ""), "k2");
  // This is the picture that was removed, so it can only be there again through a fetch.
  EXPECT_TRUE(MyHelpers::isValidTextureImageFile(GameUser::getTopCampaignFile(2)));
}

}  // namespace
