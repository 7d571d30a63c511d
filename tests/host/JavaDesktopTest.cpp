// The desktop's Java side: dialogs by the host's policy, the cloud backup kept in a file, the
// preferences shared with the engine's store, links, web views and notifications listed.
#include "host/JavaDesktop.h"

#include <gtest/gtest.h>
#include <picojson.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>

#include "Classes/foundation/AdService.h"
#include "Classes/foundation/MyOSService.h"
#include "engine/core/Clock.h"
#include "engine/core/GameThread.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/jni/InProcessJava.h"
#include "engine/jni/Jni.h"
#include "engine/net/HttpService.h"
#include "engine/resources/Image.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "fixtures/LocalService.h"
#include "support/TempFolder.h"

namespace {

using host::AlertAnswer;
using host::JavaDesktop;

// Calls the game's MyOSService and AdService with a JavaDesktop installed as the Java side, then
// checks the answers and what the desktop has listed. Many answers come through the frame loop:
// the call returns first and its callback runs in a later step(), so a test has to step before it
// looks. SetUp starts each test with an emptied store in a temporary folder and a running scene,
// and use() installs a desktop with the alert policy wanted. The services, the store, the runtime
// and the clock are shared by the whole process, so TearDown resets them once the desktop is gone.
class JavaDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Clock::useManual(1700000000.0);
    engine::Runtime::instance().reset();
    engine::Jni::resetMissingLog();
    MyOSService::resetState();
    engine::KeyValueStore::instance().clear();
    // A failed fatal check in SetUp keeps the test's body from running, so no test works on a
    // store without its file.
    ASSERT_TRUE(engine::KeyValueStore::instance().open(folder.file("prefs.plist")));
    engine::Runtime::instance().runWithScene(engine::Scene::create());
    step();
  }
  void TearDown() override {
    // The desktop goes first, while the services, the store and the runtime it works with are
    // still as the test left them.
    desktop.reset();
    MyOSService::resetState();
    engine::KeyValueStore::instance().clear();
    engine::Runtime::instance().reset();
    engine::Clock::useReal();
  }
  // May be called again within a test: the new desktop is built, the assignment then destroys the
  // one before, and install() comes last. The reference returned is good until the next call or
  // reset.
  JavaDesktop& use(AlertAnswer policy) {
    desktop = std::make_unique<JavaDesktop>(policy, backupFile());
    desktop->install();
    return *desktop;
  }
  // The same path for every desktop of one test, so a later one finds the backup of an earlier
  // one.
  std::string backupFile() const { return folder.file("cloud.json"); }
  // One frame of 0.025 s, which is 40 frames a second.
  void step() { engine::Runtime::instance().step(0.025f); }

  // Declared before the desktop, so it is destroyed after it and the folder outlives its user.
  engine::testsupport::TempFolder folder{"desktop"};
  std::unique_ptr<JavaDesktop> desktop;
};

TEST_F(JavaDesktopTest, DialogsAreAnsweredInTheNextFrameByThePolicy) {
  // An empty optional means that the callback must not have run at all, which differs from an
  // answer of false.
  struct Case {
    AlertAnswer policy;
    std::optional<bool> confirmed;
    std::optional<bool> review;
  };
  for (const Case& c : {Case{AlertAnswer::Yes, true, true}, Case{AlertAnswer::No, false, false},
                        Case{AlertAnswer::Never, std::nullopt, std::nullopt}}) {
    use(c.policy);
    std::optional<bool> confirmed, review;
    MyOSService::confirm("t", "m", [&](bool yes) { confirmed = yes; });
    // The answer must not come inside the call, even under a policy that needs no waiting.
    EXPECT_FALSE(confirmed.has_value());
    step();
    step();
    EXPECT_EQ(confirmed, c.confirmed);
    MyOSService::showReviewAlert("store", [&](bool ok) { review = ok; });
    step();
    EXPECT_EQ(review, c.review);
    // Under Never neither callback has run, and both refer to locals that end with this turn of
    // the loop, so the service is reset before the next policy.
    MyOSService::resetState();
  }
}

TEST_F(JavaDesktopTest, AOneButtonAlertIsNeverAnsweredYes) {
  use(AlertAnswer::Yes);
  MyOSService::showAlert("t", "m", "OK");
  step();
  step();
  EXPECT_FALSE(MyOSService::sAlertCallbackFunc);  // the empty callback was answered
  MyOSService::postSNS(1, "text", std::string("https://share.example/d/1"));
  step();
  step();
  // The share shows in the preferences. The default read for a missing key is false, so a flag
  // that was not written fails the test.
  EXPECT_TRUE(engine::KeyValueStore::instance().getBool("shared", false));
}

TEST_F(JavaDesktopTest, TheCloudBackupIsKeptInAnOwnerOnlyFileAndRestored) {
  use(AlertAnswer::Yes);
  std::optional<bool> backedUp;
  std::optional<std::pair<bool, std::string>> restored;
  // Restoring before any backup still gets an answer, false with an empty text, so the caller is
  // not left waiting.
  MyOSService::restoreGoogle([&](bool ok, const std::string& d) { restored = {ok, d}; });
  step();
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(*restored, std::make_pair(false, std::string()));  // nothing backed up yet

  // The name is one character of three UTF-8 bytes, which shows that text beyond ASCII comes
  // through the file and back byte for byte.
  const std::string document = "{\"userId\":\"42\",\"name\":\"\xE3\x81\x82\"}";
  MyOSService::backupGoogle("cover.png", document, [&](bool ok) { backedUp = ok; });
  EXPECT_FALSE(backedUp.has_value());
  step();
  EXPECT_EQ(backedUp, std::optional<bool>(true));
  EXPECT_EQ(engine::testsupport::readBytes(backupFile()), document);
  struct stat info {};
  ASSERT_EQ(::stat(backupFile().c_str(), &info), 0);
  // The mask 0077 keeps the group's and others' bits. A mode of 0600 gives 0, while 0644 would
  // give 044 and fail.
  EXPECT_EQ(info.st_mode & 0077, 0u);

  // Emptied so that the answer of the first restore cannot pass for this one.
  restored.reset();
  MyOSService::restoreGoogle([&](bool ok, const std::string& d) { restored = {ok, d}; });
  step();
  EXPECT_EQ(restored, std::make_optional(std::make_pair(true, document)));
}

TEST_F(JavaDesktopTest, ABackupThatCannotBeWrittenAnswersFalse) {
  // Built by hand because use() fixes the backup path, and this one must lie in a folder that does
  // not exist.
  desktop = std::make_unique<JavaDesktop>(AlertAnswer::Yes, folder.file("missing/dir/cloud.json"));
  desktop->install();
  std::optional<bool> backedUp;
  MyOSService::backupGoogle("cover.png", "{}", [&](bool ok) { backedUp = ok; });
  step();
  EXPECT_EQ(backedUp, std::optional<bool>(false));
}

TEST_F(JavaDesktopTest, PreferencesAreTheEnginesStore) {
  use(AlertAnswer::Yes);
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  MyOSService::setUserDefaultsString("rankingUserId", "abc", false);
  MyOSService::setUserDefaultsBool("rankingAgreement", true, false);
  // Read straight from the engine's store with no frame in between: the write has to land inside
  // the call.
  EXPECT_EQ(store.getString("rankingUserId"), "abc");
  EXPECT_TRUE(store.getBool("rankingAgreement"));
  EXPECT_EQ(MyOSService::isExistKeyMyUserDefault("rankingUserId"), std::optional<bool>(true));
  EXPECT_EQ(MyOSService::isExistKeyMyUserDefault("nothing.here"), std::optional<bool>(false));
  // A lower bound, so the test does not fix how many notices each write makes.
  EXPECT_GE(desktop->backupNotices(), 1);

  store.setInt("game.count", 7);
  // A key that the exported document must leave out, to show that it is a selection and not the
  // whole store.
  store.setString("other", "left out");
  std::string json;
  MyOSService::myUserDefault2json([&](bool, const std::string& t) { json = t; });
  step();
  picojson::value parsed;
  // picojson::parse returns its error text, so an empty string means that the document was read.
  ASSERT_TRUE(picojson::parse(parsed, json).empty()) << json;
  const picojson::object& o = parsed.get<picojson::object>();
  EXPECT_EQ(o.count("other"), 0u) << json;
  // A fatal check, because at() below throws on a missing key.
  ASSERT_EQ(o.count("game.count"), 1u) << json;
  EXPECT_EQ(o.at("game.count").get<double>(), 7.0);
}

TEST_F(JavaDesktopTest, LinksWebViewsAndNotificationsAreListed) {
  use(AlertAnswer::Yes);
  EXPECT_TRUE(MyOSService::openURL("https://example.com/page?user=1"));
  EXPECT_EQ(desktop->openedLinks(), std::vector<std::string>{"https://example.com/page?user=1"});

  // A loopback port where nothing listens: the page fails at once.
  const std::string help = "http://127.0.0.1:" + std::to_string(fixtures::closedPort()) + "/help";
  const int id = MyOSService::createWebView(help, {0, 0}, {10, 10});
  EXPECT_NE(id, 0);
  // The view is listed as soon as it is made, before its page has loaded or failed.
  ASSERT_EQ(desktop->webViews().size(), 1u);
  EXPECT_EQ(desktop->webViews()[0].url, help);
  MyOSService::removeFromSuperview(id);
  EXPECT_TRUE(desktop->webViews().empty());

  MyOSService::sendLocalNotification(3600.0f, 1, "come back");
  MyOSService::sendLocalNotification(7200.0f, 2, "again");
  MyOSService::sendLocalNotification(60.0f, 11, "outside the range");
  // The range takes in its lower end: ids 1 and 2 are cancelled, while 11 lies beyond 10 and
  // stays.
  MyOSService::cancelAllLocalNotification(1, 10);
  ASSERT_EQ(desktop->notifications().size(), 1u);
  EXPECT_EQ(desktop->notifications()[0].id, 11);
}

// A frame of 200 x 300 pixels showing a design of the same size, as a phone's screen the views lie on.
void showFrame() {
  engine::View* view = engine::View::create(engine::View::kDefaultTitle, engine::Size(200, 300));
  view->setDesignResolutionSize(200, 300, engine::ResolutionPolicy::ShowAll);
  engine::Runtime::instance().setView(view);
}

// Four bytes a pixel, row after row: in a picture 200 wide, (20, 200) starts at byte (200 * 200 +
// 20) * 4 = 160080. Nothing checks the range, so x and y must lie inside the picture.
engine::Color4B pixel(const engine::Image& image, int x, int y) {
  const uint8_t* p = image.rgba().data() + (size_t(y) * size_t(image.width()) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Pixels of a box of the picture: white ones, and dark ones (text).
struct Inked {
  int white = 0, dark = 0;
};
// The far edges x1 and y1 are left out, so (20, 140) to (120, 260) covers 100 x 120 pixels. A mid
// grey such as 150 counts as neither white nor dark.
Inked inked(const engine::Image& image, int x0, int y0, int x1, int y1) {
  Inked out;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const engine::Color4B c = pixel(image, x, y);
      if (c.r == 255 && c.g == 255 && c.b == 255) ++out.white;
      if (c.r < 128 && c.g < 128 && c.b < 128) ++out.dark;
    }
  }
  return out;
}

TEST_F(JavaDesktopTest, AWebViewShowsItsPageAndAPageThatDoesNotLoadAFailureFrame) {
  // Nothing an earlier test left on its way is waited for.
  engine::HttpService::instance().reset();
  fixtures::ScopedLocalService service;
  ASSERT_TRUE(service.started());
  ASSERT_TRUE(
      service.get().scriptReply("/pages/help.html", 200,
                                "<html><head><title>How to play</title><style>p { color: red }</style></head>"
                                "<body><h1>Pairs</h1><p>Tap two cards whose sum is 13 &amp; they "
                                "go.</p><p>Kings go alone.</p></body></html>",
                                0, "text/html"));
  ASSERT_TRUE(service.get().scriptReply("/pages/gone.html", 404, "<html><body>Not here</body></html>", 0,
                                        "text/html"));
  // `loads` is the answer expected. The second page has a body too, but its status 404 has to make
  // it a failure.
  struct Case {
    const char* path;
    bool loads;
  };
  const Case cases[] = {{"/pages/help.html", true}, {"/pages/gone.html", false}};
  showFrame();
  use(AlertAnswer::Yes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const int id = MyOSService::createWebView(service.url(c.path), {20, 40}, {100, 120});
    std::optional<std::pair<unsigned long, bool>> loaded;
    MyOSService::setWebViewLoadEndCallback(id, [&](unsigned long v, bool ok) { loaded = {v, ok}; });
    // The reply comes over a real connection, so the loop waits for it and then steps to let the
    // callback run. At most 200 waits of 50 ms, 10 s in all; after that `loaded` is still empty
    // and the check below fails.
    for (int i = 0; i < 200 && !loaded; ++i) {
      engine::HttpService::instance().waitForReply(std::chrono::milliseconds(50));
      step();
    }
    EXPECT_EQ(loaded, std::make_optional(std::make_pair(static_cast<unsigned long>(id), c.loads)));
    ASSERT_EQ(desktop->webViews().size(), 1u);
    // The view was asked for in design points with y going up from the bottom. With the origin at
    // y 40 and a height of 120 in a frame 300 high, its top edge is 300 - 40 - 120 = 140 pixels
    // down.
    const JavaDesktop::WebView view = desktop->webViews()[0];
    // The native rectangle: frame pixels from the top left.
    EXPECT_EQ(std::vector<int>({view.x, view.y, view.width, view.height}),
              std::vector<int>({20, 140, 100, 120}));
    // The heading counts as a paragraph, "&amp;" is decoded, and the text of the style element
    // must not appear.
    if (c.loads) {
      EXPECT_EQ(view.page.title, "How to play");
      EXPECT_EQ(
          view.page.paragraphs,
          std::vector<std::string>({"Pairs", "Tap two cards whose sum is 13 & they go.", "Kings go alone."}));
    }

    // Starts with every byte 0. Pixels that nothing draws on therefore count as dark in inked(),
    // not as white.
    engine::Image* picture =
        engine::Image::createWithPixels(200, 300, std::vector<uint8_t>(200 * 300 * 4, 0));
    desktop->drawWebViews(*picture, 1);
    const Inked inside = inked(*picture, 20, 140, 120, 260);
    // More than half of the view's 12000 pixels, which leaves room for the text and a frame.
    EXPECT_GT(inside.white, 100 * 120 / 2) << "a white page";
    EXPECT_GT(inside.dark, 20) << "its text";
    // A page's title stands at the top; the failure's words in the middle.
    EXPECT_EQ(inked(*picture, 22, 142, 118, 170).dark > 0, c.loads) << "the title's line";
    // The failure's grey frame along the edges.
    const engine::Color4B edge = pixel(*picture, 20, 200);
    // This pixel is in the view's first column, halfway down (140 + 120 / 2). The grey must be
    // there for the failure and must be absent from a loaded page.
    EXPECT_EQ(edge.r == 150 && edge.g == 150 && edge.b == 150, !c.loads) << int(edge.r);
    // Only white is checked, since the untouched zeros out here count as dark.
    EXPECT_EQ(inked(*picture, 0, 0, 200, 140).white, 0) << "nothing drawn outside the view";
    // Removed so that the next case again finds exactly one view in the list.
    MyOSService::removeFromSuperview(id);
  }
}

TEST_F(JavaDesktopTest, TheVersionIsAnsweredInsideTheCall) {
  use(AlertAnswer::Yes);
  // The version is a return value, so it cannot wait for a frame: no step is taken before the
  // check.
  EXPECT_EQ(MyOSService::getAppVersion(), JavaDesktop::kVersion);
}

TEST_F(JavaDesktopTest, AFullScreenAdvertOpensAndClosesOnLaterFrames) {
  use(AlertAnswer::Yes);
  std::vector<std::string> seen;
  MyOSService::setPlatformEventHandler(PlatformEvent::InterstitialPresented, [&] { seen.push_back("open"); });
  MyOSService::setPlatformEventHandler(PlatformEvent::InterstitialDismissed,
                                       [&] { seen.push_back("close"); });
  AdService::showInterstitialAd(true);
  EXPECT_TRUE(seen.empty());
  // Each step lets one event through, so the game gets a frame between the opening and the
  // closing.
  step();
  EXPECT_EQ(seen, std::vector<std::string>{"open"});
  step();
  EXPECT_EQ(seen, (std::vector<std::string>{"open", "close"}));
}

TEST_F(JavaDesktopTest, ItKeepsNoRecordOfTheCallsItAnswers) {
  use(AlertAnswer::Yes);
  MyOSService::log("player user-id-4711 signed in");
  MyOSService::backupGoogle("cover.png", "{\"userId\":\"4711\"}", [](bool) {});
  // The backup is answered in a frame, so the record is read after both calls have been dealt
  // with.
  step();
  EXPECT_TRUE(desktop->java().calls().empty()) << "log lines and the backup document stay out of memory";
}

TEST_F(JavaDesktopTest, AnswersQueuedBeforeTheDesktopWentDoNothing) {
  use(AlertAnswer::Yes);
  std::optional<bool> confirmed;
  std::optional<bool> restored;
  MyOSService::confirm("t", "m", [&](bool yes) { confirmed = yes; });
  MyOSService::restoreGoogle([&](bool ok, const std::string&) { restored = ok; });
  // Both requests are still waiting for their frame when the desktop is destroyed, so what was
  // queued must not reach for it afterwards.
  desktop.reset();
  step();
  // Two frames, as many as the policy test gives a confirm dialog, so a late answer would have
  // shown by now.
  step();
  EXPECT_FALSE(confirmed.has_value());
  EXPECT_FALSE(restored.has_value());
}

}  // namespace
