// Requests store their callbacks before they call Java; answers take them out; a missing Java
// method gives the default and leaves the stored callback waiting.
#include <gtest/gtest.h>

#include <functional>

#include "Classes/foundation/MyUserDefault.h"
#include "FoundationTestSupport.h"
#include "JavaSideTestSupport.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using namespace bridge_test;
namespace M = JavaMethods;

// Plays both ends of the conversation between the service and Java: a request goes out to a fake
// Java side, and the test then gives the answer itself. slotCases() pairs each request with a
// probe of its slot, and the first two tests run that whole table; the later ones trace single
// exchanges by hand. The slots are static and shared, so the loops call resetState() before each
// request. Alert, confirm, review and share requests all wait in sAlertCallbackFunc, so the rows
// of the table cannot be told apart by their slot alone.
class MyOSServiceSlotsTest : public BridgeTest {};

// One request and the way to see whether its callback is stored. The method has to be the one the
// request really calls, because its fake answer runs the probe; confirm, for example, goes out
// through showAlert. A probe may have effects: the load end row sends an answer to find out.
struct SlotCase {
  const char* what;
  JavaMethod method;
  std::function<void()> request;
  std::function<bool()> slotFilled;
};

// Lets the load end request and its probe, two separate lambdas without captures, share one flag.
bool& loadEndHeard() {
  static bool heard = false;
  return heard;
}

std::vector<SlotCase> slotCases() {
  return {
      {"alert", M::showAlert, [] { MyOSService::showAlert("t", "m", "y", "n", [](bool) {}); },
       [] { return static_cast<bool>(MyOSService::sAlertCallbackFunc); }},
      {"confirm", M::showAlert, [] { MyOSService::confirm("t", "m", [](bool) {}); },
       [] { return static_cast<bool>(MyOSService::sAlertCallbackFunc); }},
      {"review", M::showReviewAlert, [] { MyOSService::showReviewAlert("u", [](bool) {}); },
       [] { return static_cast<bool>(MyOSService::sAlertCallbackFunc); }},
      {"support review with callback", M::showSupportReviewAlert,
       [] { MyOSService::showSupportReviewAlert("u", [](bool) {}); },
       [] { return static_cast<bool>(MyOSService::sAlertCallbackFunc); }},
      {"share", M::postSNS, [] { MyOSService::postSNS(1, "t"); },
       [] { return static_cast<bool>(MyOSService::sAlertCallbackFunc); }},
      {"picker", M::imagePicker,
       [] {
         MyOSService::imagePicker({100, 100}, [](bool, const std::string&) {});
       },
       [] { return static_cast<bool>(MyOSService::sImagePickerCallbackFunc); }},
      {"backup", M::backupGoogle, [] { MyOSService::backupGoogle("c", "d", [](bool) {}); },
       [] { return static_cast<bool>(MyOSService::sBackupCallback); }},
      {"restore", M::restoreGoogle, [] { MyOSService::restoreGoogle([](bool, const std::string&) {}); },
       [] { return static_cast<bool>(MyOSService::sRestoreCallback); }},
      {"export", M::myUserDefault2json,
       [] { MyOSService::myUserDefault2json([](bool, const std::string&) {}); },
       [] { return static_cast<bool>(MyOSService::sStringCallback); }},
      {"version", M::getAppVersionVoid, [] { MyOSService::getAppVersion(); },
       [] { return static_cast<bool>(MyOSService::sVersionCallback); }},
      {"load end", M::setWebViewLoadEnd,
       [] { MyOSService::setWebViewLoadEndCallback(7, [](unsigned long, bool) { loadEndHeard() = true; }); },
       [] {
         // The standing slot has no reader of its own: an answer shows whether it holds the callback.
         loadEndHeard() = false;
         // Id 7 is the one the request registered, and the flag was cleared just before, so true
         // can only come from this answer. The probe does not use the callback up, since this slot
         // stays filled after an answer.
         MyOSService::answerWebViewLoadEnd(7, true);
         return loadEndHeard();
       }},
      {"web view filter", M::createWebView,
       [] {
         MyOSService::createWebView("u", {0, 0}, {1, 1}, true,
                                    [](unsigned long, const std::string&) { return true; });
       },
       [] { return MyOSService::hasWebViewCallbackFunc(); }},
  };
}

// The fake Java method runs the probe itself, so the slot is looked at during the call and not
// after it. A request that stored its callback too late would lose an answer given inside the
// call.
TEST_F(MyOSServiceSlotsTest, TheCallbackIsInItsSlotWhenJavaIsCalled) {
  for (const SlotCase& c : slotCases()) {
    // Without the reset, the rows that share the alert slot would find the callback of the row
    // before and pass without storing their own.
    MyOSService::resetState();
    bool filledAtCall = false;
    // Separates two failures: a request that never reaches its Java method, and one that reaches
    // it before storing the callback.
    bool called = false;
    side->answer(c.method, [&](const std::vector<JavaValue>&) {
      called = true;
      filledAtCall = c.slotFilled();
      return defaultAnswer(c.method.signature);
    });
    c.request();
    EXPECT_TRUE(called) << c.what;
    EXPECT_TRUE(filledAtCall) << c.what;
  }
}

// A request that emptied its slot when the Java method is absent would pass the call-time test
// above and fail here. The empty call list shows that nothing else was called in its place.
TEST_F(MyOSServiceSlotsTest, AMissingMethodLeavesTheCallbackWaiting) {
  side->removeAll();
  for (const SlotCase& c : slotCases()) {
    MyOSService::resetState();
    c.request();
    EXPECT_TRUE(c.slotFilled()) << c.what;
  }
  EXPECT_TRUE(java().calls().empty());
}

// The existence query gives nullopt and not false, so a caller can tell "could not ask" from "not
// there". The other value calls fall back to false, 0 or the empty string.
TEST_F(MyOSServiceSlotsTest, MissingMethodsGiveTheDefaults) {
  // The scales are 1080/320 = 3.375 and 1920/568, about 3.380; the smaller one applies. The
  // picture is then 568 * 3.375 = 1917 high, which leaves 1.5 above and below. A 50 point
  // rectangle at the bottom is 168.75 high, so its top lies at 1920 - 1.5 - 168.75 = 1749.75, as
  // expected below.
  useView(engine::Size(1080, 1920), engine::Size(320, 568));
  side->removeAll();
  foundation_test::LogCapture logs;
  EXPECT_FALSE(MyOSService::openURL("u"));
  EXPECT_FALSE(MyOSService::openRecommendPage());
  EXPECT_EQ(MyOSService::createWebView("u", {0, 0}, {10, 10}, true, nullptr), 0);
  EXPECT_EQ(MyOSService::getAppVersion(), "");
  EXPECT_TRUE(MyOSService::isOldDevice());  // API level 0
  EXPECT_FALSE(MyOSService::isUseRetinaImages());
  EXPECT_EQ(MyOSService::isExistKeyMyUserDefault("k"), std::nullopt);
  EXPECT_EQ(AdService::createAd(AdService::AD_BANNER, {0, 0}, {320, 50}), 0);
  EXPECT_EQ(AdService::startWall(), 0);
  // The status bar counts as 0 when it cannot be asked.
  EXPECT_FLOAT_EQ(MyOSService::convertScenePointSize2NativeRect({0, 0}, {320, 50}).origin.y, 1749.75f);
  EXPECT_TRUE(java().calls().empty());
  // A failed JNI method lookup leaves an exception pending, and most JNI calls are not allowed
  // until it is cleared.
  EXPECT_FALSE(java().exceptionPending());
  EXPECT_TRUE(logs.contains("lacks"));
}

TEST_F(MyOSServiceSlotsTest, WithoutAnyJavaSideNothingBreaks) {
  side.reset();  // no VM at all
  foundation_test::LogCapture logs;
  MyOSService::showAlert("t", "m", "y", "n", [](bool) {});
  EXPECT_TRUE(static_cast<bool>(MyOSService::sAlertCallbackFunc));
  EXPECT_FALSE(MyOSService::openURL("u"));
  EXPECT_EQ(MyOSService::getAppVersion(), "");
  MyOSService::backupDataChanged();
  MyOSService::log("still logged");
  // An assertion that stops the test, because back() on an empty list is undefined.
  ASSERT_FALSE(logs.lines().empty());
  EXPECT_EQ(logs.lines().back().tag, "MyHelpers");
  EXPECT_EQ(logs.lines().back().text, "still logged");
}

// An alert without a callback still empties the slot, so that its OK cannot answer the question
// asked before it. The support review alert without a callback does not, which is why the second
// waiting callback is answered.
TEST_F(MyOSServiceSlotsTest, AOneButtonAlertCancelsTheWaitingCallback) {
  int answered = 0;
  MyOSService::showAlert("t", "m", "y", "n", [&](bool) { ++answered; });
  MyOSService::showAlert("t", "m", "OK");
  MyOSService::answerAlert(true);
  EXPECT_EQ(answered, 0);
  MyOSService::showAlert("t", "m", "y", "n", [&](bool) { ++answered; });
  MyOSService::showSupportReviewAlert("u");  // leaves the slot alone
  MyOSService::answerAlert(true);
  EXPECT_EQ(answered, 1);
}

// B replaces A in the shared slot, and A is never told. The first answer takes B out, so the
// second finds nothing and the list keeps its single entry.
TEST_F(MyOSServiceSlotsTest, OnlyTheLatestRequestIsAnswered) {
  std::vector<std::string> answers;
  MyOSService::showAlert("A", "m", "y", "n",
                         [&](bool yes) { answers.push_back(std::string("A") + (yes ? "+" : "-")); });
  MyOSService::showAlert("B", "m", "y", "n",
                         [&](bool yes) { answers.push_back(std::string("B") + (yes ? "+" : "-")); });
  MyOSService::answerAlert(true);
  MyOSService::answerAlert(false);  // nothing waits any more
  EXPECT_EQ(answers, std::vector<std::string>{"B+"});
}

// The slot has to be emptied before the callback runs. Emptied afterwards, it would lose the
// second question, which the first callback has just stored there.
TEST_F(MyOSServiceSlotsTest, ACallbackMayMakeTheNextRequestOfItsKind) {
  std::vector<std::string> answers;
  MyOSService::confirm("first", "m", [&](bool yes) {
    answers.push_back(yes ? "first yes" : "first no");
    MyOSService::confirm("second", "m",
                         [&](bool yes2) { answers.push_back(yes2 ? "second yes" : "second no"); });
  });
  MyOSService::answerAlert(true);
  EXPECT_TRUE(static_cast<bool>(MyOSService::sAlertCallbackFunc));
  MyOSService::answerAlert(false);
  EXPECT_EQ(answers, (std::vector<std::string>{"first yes", "second no"}));
}

TEST_F(MyOSServiceSlotsTest, AnAnswerWithNothingWaitingIsLoggedAndIgnored) {
  foundation_test::LogCapture logs;
  MyOSService::answerAlert(true);
  MyOSService::answerImagePicker(true, "/p.png");
  MyOSService::answerBackup(true);
  MyOSService::answerRestore(true, "{}");
  MyOSService::answerString(true, "1.0");
  MyOSService::answerWebViewLoadEnd(3, true);
  // Six answers, one line each. The string answer is unclaimed too, as neither an export nor a
  // version request is waiting.
  EXPECT_EQ(logs.lines().size(), 6u);
  EXPECT_TRUE(logs.contains("no callback"));
}

// Three callbacks wait at once in three slots, and each answer finds its own. A failure is
// delivered like a success, with its flag and text unchanged.
TEST_F(MyOSServiceSlotsTest, OneShotAnswersCarryTheirValues) {
  std::string picked, restored;
  bool backedUp = false;
  MyOSService::imagePicker({100, 100},
                           [&](bool ok, const std::string& path) { picked = (ok ? "ok:" : "no:") + path; });
  MyOSService::backupGoogle("c", "d", [&](bool ok) { backedUp = ok; });
  MyOSService::restoreGoogle(
      [&](bool ok, const std::string& data) { restored = (ok ? "ok:" : "no:") + data; });
  MyOSService::answerImagePicker(true, "/w/\xF0\x9F\x90\xB1.png");
  MyOSService::answerBackup(true);
  MyOSService::answerRestore(false, "NG");
  EXPECT_EQ(picked, "ok:/w/\xF0\x9F\x90\xB1.png");
  EXPECT_TRUE(backedUp);
  EXPECT_EQ(restored, "no:NG");
  EXPECT_FALSE(MyOSService::sImagePickerCallbackFunc || MyOSService::sBackupCallback ||
               MyOSService::sRestoreCallback);
}

// The two results are opposites: the filter returns true to accept an address,
// shouldOverrideUrlLoading returns true to keep the view from loading it. So "close:" gives false
// from the filter and true here.
TEST_F(MyOSServiceSlotsTest, TheWebViewFilterDecidesAndTheLoadEndSlotStands) {
  EXPECT_FALSE(MyOSService::shouldOverrideUrlLoading(1, "https://x"));  // no filter: let the view load it
  std::vector<std::string> asked;
  MyOSService::createWebView("u", {0, 0}, {1, 1}, true, [&](unsigned long id, const std::string& url) {
    asked.push_back(std::to_string(id) + " " + url);
    // A search backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    return url.rfind("https://", 0) == 0;  // accepts https links
  });
  EXPECT_FALSE(MyOSService::shouldOverrideUrlLoading(1, "https://x"));
  EXPECT_TRUE(MyOSService::shouldOverrideUrlLoading(1, "close:"));
  EXPECT_EQ(asked, (std::vector<std::string>{"1 https://x", "1 close:"}));

  std::vector<unsigned long> ends;
  MyOSService::setWebViewLoadEndCallback(1, [&](unsigned long id, bool ok) {
    if (ok) ends.push_back(id);
  });
  MyOSService::answerWebViewLoadEnd(1, true);
  MyOSService::answerWebViewLoadEnd(1, true);  // a standing slot answers again
  // Both callbacks hold references to locals of their creator, so whoever sets them has to clear
  // them before those locals go.
  MyOSService::setWebViewCallbackFunc(nullptr);
  MyOSService::setWebViewLoadEndCallbackFunc(nullptr);  // the screen left
  MyOSService::answerWebViewLoadEnd(1, true);
  EXPECT_EQ(ends, (std::vector<unsigned long>{1, 1}));
  EXPECT_FALSE(MyOSService::shouldOverrideUrlLoading(1, "close:"));
}

// postSNS takes no callback from the caller but fills the alert slot with its own. Only a yes sets
// the key and writes the log line.
TEST_F(MyOSServiceSlotsTest, AConfirmedShareSetsTheSharedPreference) {
  foundation_test::TempDir folder;
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  // The store is a single instance for the process, so it is emptied before the test and again at
  // its end.
  store.clear();
  ASSERT_TRUE(store.open(folder.file("UserDefault.plist")));
  const JavaCallRecord doneLine = call(M::log, {text("SNSシェアが完了しました。")});

  MyOSService::postSNS(1, "t");
  MyOSService::answerAlert(false);
  EXPECT_FALSE(store.exists("shared"));
  EXPECT_TRUE(side->callsTo(M::log).empty());

  MyOSService::postSNS(1, "t", std::string("https://s"));
  MyOSService::answerAlert(true);
  EXPECT_TRUE(store.getBool("shared", false));
  // The line goes to the platform log, which the Java side writes.
  EXPECT_EQ(side->callsTo(M::log), std::vector<JavaCallRecord>{doneLine}) << describe(java().calls());
  store.clear();
}

}  // namespace
