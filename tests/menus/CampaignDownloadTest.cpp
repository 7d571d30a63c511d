// The campaign screen's design download against the local service on loopback: the designs a
// download link names arrive with the settings' Basic pair and become design 98; a wrong pair or a
// broken file shows the failure toast, changes no design and leaves the campaign design files as
// they were.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "Classes/foundation/MyOSServiceState.h"
#include "Classes/foundation/ToastMessage.h"
#include "Classes/menus/CampaignScene.h"
#include "Classes/player/GameUser.h"
#include "engine/net/HttpService.h"
#include "engine/scene/TextLabel.h"
#include "fixtures/LocalService.h"
#include "foundation/JavaSideTestSupport.h"
#include "foundation/PopupTestSupport.h"
#include "service/Routes.h"

namespace {

using foundation_test::PopupTest;

// Sends design download links through the campaign screen and checks the files, options, stored
// anchor and toasts they leave behind. SetUp points the settings at a service on loopback and
// pushes the scene. followDownload then hands a link to the web view filter on a second thread,
// joins it, and lets settle step frames until no HTTP request is pending. The HTTP service, the
// settings and the scene's campaign key are shared by the whole process, so SetUp and TearDown put
// them back around each test.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at every position and
// the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A card back cut in half, under a name of its own.
void addBrokenDesign(service::RouteContext& context) {
  // Read once, when the route is registered. The handler keeps its own copy because it runs after
  // this function has returned.
  const std::string picture =
      readBytes(std::string(SOLITAIRE_ASSETS_DIR) + "/Campaign/resources-hd/card_back_autumn.png");
  service::routeGetAndPost(context.server, "/campaign/morvesta/design/broken/cut.png",
                           [picture](const service::Request&, service::Response& r) {
                             r.contentType = "image/png";
                             // The first half still begins like a PNG but lacks the end of the
                             // picture, so looking at the leading bytes alone would not reveal the
                             // damage.
                             r.body = picture.substr(0, picture.size() / 2);
                           });
}

class CampaignDownloadTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    ASSERT_TRUE(service.started());
    engine::HttpService::instance().reset();
    side = std::make_unique<bridge_test::JavaSide>();
    ASSERT_TRUE(loadSettings("loopPass"));
    // Listing a folder that does not exist throws, so it has to be there even for a test that
    // downloads nothing.
    std::filesystem::create_directories(folder.file("writable"));
    // The key is static and outlives the scene; without this a key from an earlier test would
    // still be set.
    CampaignScene::campaignKey.clear();
    engine::Runtime::instance().pushScene(CampaignScene::createScene());
    frames(1);
    ASSERT_NE(CampaignScene::sInstance, nullptr);
  }
  void TearDown() override {
    // Requests still under way are run out before the shared state beneath them is reset.
    settle();
    engine::HttpService::instance().reset();
    GameUser::restart();
    Constant::resetSettings();
    side.reset();
    PopupTest::TearDown();
  }

  bool loadSettings(const std::string& password) {
    std::string settings = readBytes(fixtures::ScopedLocalService::exampleSettingsPath());
    // Both addresses in the example settings are turned into that of the one service this fixture
    // started.
    replaceAll(settings, "http://127.0.0.1:8089", service.url(""));
    replaceAll(settings, "http://127.0.0.1:8084", service.url(""));
    // The quotes belong to the match, so only a whole JSON string is replaced. The new password is
    // inserted unescaped and must not hold quotes or backslashes.
    replaceAll(settings, "\"loopPass\"", "\"" + password + "\"");
    return Constant::loadSettings(folder.write("settings.json", settings));
  }

  // One frame is 0.025 s of game time, so 80 frames make 2 seconds.
  static void frames(int count) { engine::Runtime::instance().stepFrames(count, 0.025f); }

  // Each round waits up to 50 ms of real time for a reply and then steps a frame. After 400 rounds
  // it gives up without failing, and the checks that follow have to notice.
  void settle() {
    for (int i = 0; i < 400; ++i) {
      if (engine::HttpService::instance().pendingCount() > 0) {
        engine::HttpService::instance().waitForReply(std::chrono::milliseconds(50));
      }
      frames(1);
      // Frames 0 to 5 are stepped in any case, which gives a request that starts a few frames late
      // the chance to become pending before the count is believed.
      if (i > 4 && engine::HttpService::instance().pendingCount() == 0) return;
    }
  }

  /// The download link of the campaign page, followed from the platform's thread.
  void followDownload(const std::string& query) {
    const std::string link = Constant::WAPI::BASE_URL_HTTP + "/campaign_download?" + query;
    std::thread platform([&] {
      // The filter is called with the web view lock held, from a thread other than the one
      // stepping the frames.
      std::lock_guard<std::mutex> guard(myosservice::webViewLock());
      EXPECT_FALSE(myosservice::webViewFilter()(1, link));
    });
    // Joined before any frame is stepped, so the link has been handed over completely and the
    // captured locals outlive their use.
    platform.join();
    frames(1);
    settle();
  }

  /// Whether the last queued top toast is the campaign's download failure.
  static bool failureToasted() {
    // Looks at the newest toast only. The expected texts go through the same lookup as the game's,
    // so the check does not depend on the language.
    if (MyHelpers::sToasts.empty()) return false;
    auto* toast = dynamic_cast<ToastMessage*>(MyHelpers::sToasts.back().node.get());
    if (toast == nullptr || toast->titleLabel == nullptr || toast->detailLabel == nullptr) return false;
    return toast->titleLabel->getText() == LocalizedString("期間限定デザイン") &&
           toast->detailLabel->getText() == LocalizedString("ダウンロードが失敗しました。");
  }

  std::string writable(const std::string& name) const { return folder.file("writable/" + name); }

  /// The campaign files and anything left of a fetch in the writable folder.
  std::vector<std::string> campaignFiles() const {
    // Sorted because a directory is listed in no fixed order. A leftover partial file appears as
    // an extra name and breaks the comparison with the expected list.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("writable"))) {
      const std::string name = entry.path().filename().string();
      if (name.find("99") != std::string::npos || name.find("part") != std::string::npos)
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Starts with the fixture object, so its address is known by the time SetUp writes the settings.
  fixtures::ScopedLocalService service{service::TestRoutes::Enabled, addBrokenDesign};
  std::unique_ptr<bridge_test::JavaSide> side;
};

TEST_F(CampaignDownloadTest, TheLinkedDesignsArriveWithTheBasicPairAndBecomeTheCampaignDesign) {
  followDownload(
      "backgroud=design/bg_autumn&cardback=design/card_back_autumn.png&trim=bottom_left&campaign_key=autumn");
  // The background is named without an extension and arrives as a sheet, plist and picture; the
  // card back is a single picture.
  EXPECT_EQ(campaignFiles(),
            (std::vector<std::string>{"background99.plist", "background99.png", "card_back_99.png"}));
  EXPECT_EQ(readBytes(writable("card_back_99.png")),
            readBytes(std::string(SOLITAIRE_ASSETS_DIR) + "/Campaign/resources-hd/card_back_autumn.png"));
  GameOptions* options = GameOptions::getInstance();
  EXPECT_EQ(options->backgroundNo, CampaignScene::CAMPAIGN_DESIGN_NO);
  EXPECT_EQ(options->cardBackNo, CampaignScene::CAMPAIGN_DESIGN_NO);
  EXPECT_EQ(options->cardNo, 0) << "no card fronts were named";
  // The fallback is false, so only a stored true passes; here it comes from the trim value
  // bottom_left.
  EXPECT_TRUE(store.getBool("campaign.back.anc", false));
  EXPECT_FALSE(CampaignScene::isDownloading());
  const auto events = side->callsTo(JavaMethods::sendEvent);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(std::get<std::string>(events.back().args[2]), "CampKey_autumn");

  // For two seconds after a download the page's download links are ignored.
  ASSERT_TRUE(CampaignScene::sInstance->downloadJustFinished);
  followDownload("cardback=design/card_back_autumn.png&campaign_key=again");
  EXPECT_EQ(CampaignScene::campaignKey, "autumn");
  // 80 frames of 0.025 s are the full two seconds, on top of the frames followDownload has already
  // stepped.
  frames(80);
  EXPECT_FALSE(CampaignScene::sInstance->downloadJustFinished);
}

TEST_F(CampaignDownloadTest, AWrongPasswordIsRefusedAndNothingChanges) {
  // The settings change after the scene is up, so the test relies on the download using the pair
  // that is current when it starts.
  ASSERT_TRUE(loadSettings("wrongPwd"));
  followDownload("backgroud=design/bg_autumn&trim=top&campaign_key=autumn");
  EXPECT_TRUE(failureToasted());
  EXPECT_TRUE(campaignFiles().empty());
  EXPECT_EQ(GameOptions::getInstance()->backgroundNo, 0);
  EXPECT_FALSE(store.exists("campaign.back.anc")) << "the anchor waits for the whole download";
  EXPECT_FALSE(CampaignScene::isDownloading());
}

TEST_F(CampaignDownloadTest, ABrokenLaterFileLeavesTheEarlierCampaignDesignInPlace) {
  followDownload("backgroud=design/bg_autumn&campaign_key=first");
  // The earlier campaign's picture differs from every file the server holds now.
  std::filesystem::copy_file(std::string(SOLITAIRE_ASSETS_DIR) + "/Campaign/resources-hd/top_bg.png",
                             writable("background99.png"), std::filesystem::copy_options::overwrite_existing);
  // The picture put in place above differs from what the server sends, so any overwriting by a
  // failed download shows in the bytes.
  const std::string oldSheet = readBytes(writable("background99.png"));
  // readBytes answers an unreadable file with an empty string, and two empty strings would compare
  // as equal later.
  ASSERT_FALSE(oldSheet.empty());
  // Back to the ordinary design, so a failed download that still selected the campaign design
  // would be noticed.
  GameOptions::getInstance()->backgroundNo = 0;
  GameOptions::getInstance()->save();
  // Lets the two seconds pass in which links are ignored; otherwise the first case would fetch
  // nothing.
  frames(80);

  struct Case {
    const char* query;
    const char* why;
  };
  // In the first case the sheet itself is good and only the card back fails, so the old sheet
  // survives only if nothing is put in place before every file has passed.
  const Case cases[] = {
      {"backgroud=design/bg_autumn&cardback=design/broken/cut.png&campaign_key=second", "a cut card back"},
      {"backgroud=design/no_such_sheet&campaign_key=second", "a missing sheet"},
      {"backgroud=design/bg_autumn.png&campaign_key=second", "a background that is a single picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Drops the toast of the previous case, which failureToasted would otherwise take for a new
    // one.
    MyHelpers::resetPopupsAndToasts();
    followDownload(c.query);
    EXPECT_TRUE(failureToasted());
    frames(80);
    EXPECT_EQ(readBytes(writable("background99.png")), oldSheet);
    EXPECT_EQ(campaignFiles(), (std::vector<std::string>{"background99.plist", "background99.png"}));
    EXPECT_EQ(GameOptions::getInstance()->backgroundNo, 0);
    EXPECT_EQ(GameOptions::getInstance()->cardBackNo, 0);
    EXPECT_FALSE(CampaignScene::isDownloading());
  }
}

TEST_F(CampaignDownloadTest, ALinkThatNamesNoDesignFetchesNothing) {
  followDownload("trim=top&campaign_key=plain");
  EXPECT_TRUE(campaignFiles().empty());
  // The fallback is true, so false proves that the anchor was stored although no design was named.
  EXPECT_FALSE(store.getBool("campaign.back.anc", true));
  EXPECT_EQ(CampaignScene::campaignKey, "plain");
}

}  // namespace
