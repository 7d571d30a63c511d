// Each platform operation calls its Java method with the right class, name, signature and
// arguments, and leaves no local reference behind.
#include <gtest/gtest.h>

#include <functional>

#include "Classes/foundation/Constant.h"
#include "JavaSideTestSupport.h"

namespace {

using namespace bridge_test;
namespace M = JavaMethods;

// The expected calls spell class, name and signature out, so a slip in the code's own table of
// methods shows here instead of passing unseen.
namespace L {
constexpr JavaMethod openURL{"jp/co/tarvello/util/OSServiceHelpers", "openURL", "(Ljava/lang/String;)Z"};
constexpr JavaMethod signInGoogle{"jp/co/tarvello/util/OSServiceHelpers", "signInGoogle", "()V"};
constexpr JavaMethod signOutGoogle{"jp/co/tarvello/util/OSServiceHelpers", "signOutGoogle", "()V"};
// Both numbers travel as strings. A board of 5 and a score of 1234 give "5" and "1234"; for -1 and
// -1 the board is still sent as "-1" but the score becomes an empty string.
constexpr JavaMethod startLeaderBoardActivity{"jp/co/tarvello/util/OSServiceHelpers",
                                              "startLeaderBoardActivity",
                                              "(Ljava/lang/String;Ljava/lang/String;)V"};
// Here the score is already a string on the C++ side and is passed on unchanged.
constexpr JavaMethod startLeaderBoardActivityAndRegisterScore{"jp/co/tarvello/util/OSServiceHelpers",
                                                              "startLeaderBoardActivityAndRegisterScore",
                                                              "(Ljava/lang/String;Ljava/lang/String;)V"};
constexpr JavaMethod showGoogleLeaderBoard{"jp/co/tarvello/util/OSServiceHelpers", "showGoogleLeaderBoard",
                                           "(Ljava/lang/String;)V"};
// The spelling is part of the lookup: a corrected name here would no longer match the name the
// call uses.
constexpr JavaMethod showGoogleAchivement{"jp/co/tarvello/util/OSServiceHelpers", "showGoogleAchivement",
                                          "()V"};
// Used for int scores and for scores in seconds. Seconds are sent as whole milliseconds, cut and
// not rounded: 12.3456 becomes 12345, where rounding would give 12346.
constexpr JavaMethod postToGoogleLeaderBoard{"jp/co/tarvello/util/OSServiceHelpers",
                                             "postToGoogleLeaderBoard", "(Ljava/lang/String;I)V"};
// The same Java name as the constant above; only the J in the signature selects the long overload.
// A score of 5000000000 needs it, being above the int limit of 2147483647.
constexpr JavaMethod postToGoogleLeaderBoardLong{"jp/co/tarvello/util/OSServiceHelpers",
                                                 "postToGoogleLeaderBoard", "(Ljava/lang/String;J)V"};
// The percentage is sent in tenths: 45.5 becomes 455. At 0.05 and at 0.1 percent no call is
// expected at all.
constexpr JavaMethod incrementAchievementItem{"jp/co/tarvello/util/OSServiceHelpers",
                                              "incrementAchievementItem", "(Ljava/lang/String;I)V"};
// Takes no amount, so it suits only a finished item: 100 percent without the incremental flag
// leads here, while 99.9 leads to no call.
constexpr JavaMethod unlockAchievementItem{"jp/co/tarvello/util/OSServiceHelpers", "unlockAchievementItem",
                                           "(Ljava/lang/String;)V"};
// The arguments are the URL, then x, y, width and height in screen pixels, then two flags. The int
// result comes back to the caller of createWebView.
constexpr JavaMethod createWebView{"jp/co/tarvello/util/OSServiceHelpers", "createWebView",
                                   "(Ljava/lang/String;IIIIZZ)I"};
constexpr JavaMethod setWebViewLoadEnd{"jp/co/tarvello/util/OSServiceHelpers", "setWebViewLoadEnd", "(I)V"};
constexpr JavaMethod removeFromSuperview{"jp/co/tarvello/util/OSServiceHelpers", "removeFromSuperview",
                                         "(I)V"};
constexpr JavaMethod setWebViewUserAgent{"jp/co/tarvello/util/OSServiceHelpers", "setWebViewUserAgent",
                                         "(Ljava/lang/String;)V"};
// Two strings and no callback argument: what goes to Java is the image path and the document text.
constexpr JavaMethod backupGoogle{"jp/co/tarvello/util/OSServiceHelpers", "backupGoogle",
                                  "(Ljava/lang/String;Ljava/lang/String;)V"};
constexpr JavaMethod restoreGoogle{"jp/co/tarvello/util/OSServiceHelpers", "restoreGoogle", "()V"};
// The delay stays a float across the bridge, so 3600.5 seconds arrives with its fraction.
constexpr JavaMethod sendLocalNotification{"jp/co/tarvello/util/OSServiceHelpers", "sendLocalNotification",
                                           "(FILjava/lang/String;)V"};
constexpr JavaMethod cancelAllLocalNotification{"jp/co/tarvello/util/OSServiceHelpers",
                                                "cancelAllLocalNotification", "(II)V"};
// The size is sent as ints with the fraction cut off: a width of 100.9 arrives as 100.
constexpr JavaMethod imagePicker{"jp/co/tarvello/util/OSServiceHelpers", "imagePicker", "(II)V"};
constexpr JavaMethod uploadRankingImageFile{"jp/co/tarvello/util/OSServiceHelpers", "uploadRankingImageFile",
                                            "(Ljava/lang/String;Ljava/lang/String;)V"};
constexpr JavaMethod onStartedApp{"jp/co/tarvello/util/OSServiceHelpers", "onStartedApp", "()V"};
constexpr JavaMethod log{"jp/co/tarvello/util/OSServiceHelpers", "log", "(Ljava/lang/String;)V"};
constexpr JavaMethod isExistKeyMyUserDefault{"jp/co/tarvello/util/OSServiceHelpers",
                                             "isExistKeyMyUserDefault", "(Ljava/lang/String;)Z"};
// Serves every alert. With two buttons the labels are the third and fourth strings; with one
// button the third is empty and the label is the fourth. confirm() fills in "Yes" and "No".
constexpr JavaMethod showAlert{"jp/co/tarvello/util/MyHelpers", "showAlert",
                               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
constexpr JavaMethod showReviewAlert{"jp/co/tarvello/util/MyHelpers", "showReviewAlert",
                                     "(Ljava/lang/String;)V"};
constexpr JavaMethod showSupportReviewAlert{"jp/co/tarvello/util/MyHelpers", "showSupportReviewAlert",
                                            "(Ljava/lang/String;)V"};
constexpr JavaMethod openSupportMail{"jp/co/tarvello/util/MyHelpers", "openSupportMail", "()V"};
// The two savePreference constants share one Java name, and the type of the second argument
// decides between them, so each needs its own entry.
constexpr JavaMethod savePreferenceString{"jp/co/tarvello/util/MyHelpers", "savePreference",
                                          "(Ljava/lang/String;Ljava/lang/String;)V"};
constexpr JavaMethod savePreferenceBool{"jp/co/tarvello/util/MyHelpers", "savePreference",
                                        "(Ljava/lang/String;Z)V"};
constexpr JavaMethod getStatusbarHeight{"jp/co/tarvello/util/MyHelpers", "getStatusbarHeight", "()I"};
constexpr JavaMethod setStatusbarVisible{"jp/co/tarvello/util/MyHelpers", "setStatusbarVisible", "(Z)V"};
// The last string is the link. A share without one must send a Java null here, not an empty
// string.
constexpr JavaMethod postSNS{"jp/co/tarvello/util/SNSHelpers", "postSNS",
                             "(ILjava/lang/String;Ljava/lang/String;)V"};
constexpr JavaMethod postMail{"jp/co/tarvello/util/SNSHelpers", "postMail",
                              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
// Belongs to a different Java class than the rest. The table expects it right after each
// preference write, for strings and for bools.
constexpr JavaMethod dataChanged{"jp/co/tarvello/solitaire/manager/MyBackupAgent", "dataChanged", "()V"};
}  // namespace L

struct Case {
  const char* what;
  // Stored as a function so the operation runs inside the loop, after the recorded calls and the
  // state have been cleared.
  std::function<void()> action;
  // The complete list in order. An empty list is a claim as well: the operation must not reach
  // Java.
  std::vector<JavaCallRecord> expected;
};

// A test runs an operation and then compares the calls that java() recorded; where a result
// matters, side->answerWith() sets it beforehand. Expected calls in the big table use L, while
// tests about answers and arguments use M, the code's own table.
class MyOSServiceCallsTest : public BridgeTest {};

TEST_F(MyOSServiceCallsTest, EachOperationCallsItsJavaMethod) {
  // The web view row depends on these two sizes: 640 / 320 and 1136 / 568 both give 2.
  useView(engine::Size(640, 1136), engine::Size(320, 568));  // scale 2, no bands
  auto noAlert = [](bool) {};
  // Several rows carry text beyond ASCII on purpose. JNI's own string functions use modified
  // UTF-8, in which a four-byte character such as the party emoji is encoded differently, so a
  // plain byte copy would not arrive intact. The achievement rows sit on both sides of the limits
  // where a call is expected.
  const Case cases[] = {
      {"two-button alert",
       [&] { MyOSService::showAlert("T", "M", "Y", "N", noAlert); },
       {call(L::showAlert, {text("T"), text("M"), text("Y"), text("N")})}},
      {"one-button alert",
       [] { MyOSService::showAlert("T", "M", "OK"); },
       {call(L::showAlert, {text("T"), text("M"), text(""), text("OK")})}},
      {"confirm",
       [&] { MyOSService::confirm("T", "M", noAlert); },
       {call(L::showAlert, {text("T"), text("M"), text("Yes"), text("No")})}},
      {"review",
       [&] { MyOSService::showReviewAlert("market://x", noAlert); },
       {call(L::showReviewAlert, {text("market://x")})}},
      {"support review",
       [] { MyOSService::showSupportReviewAlert("market://y"); },
       {call(L::showSupportReviewAlert, {text("market://y")})}},
      {"support mail", [] { MyOSService::openSupportMail(); }, {call(L::openSupportMail)}},
      {"url",
       [] { MyOSService::openURL("https://example.com/\xE2\x9C\x93"); },
       {call(L::openURL, {text("https://example.com/\xE2\x9C\x93")})}},
      {"recommend page",
       [] { MyOSService::openRecommendPage(); },
       {call(L::openURL, {Constant::APPSTORE_ACCOUNT_URL})}},
      {"share with link",
       [] { MyOSService::postSNS(2, "I won \xF0\x9F\x8E\x89", std::string("https://s/1")); },
       {call(L::postSNS, {int32_t{2}, text("I won \xF0\x9F\x8E\x89"), text("https://s/1")})}},
      {"share without link",
       [] { MyOSService::postSNS(3, "hi"); },
       {call(L::postSNS, {int32_t{3}, text("hi"), JavaNull{}})}},
      {"mail",
       [] { MyOSService::postMail("S", "B", "L"); },
       {call(L::postMail, {text("S"), text("B"), text("L")})}},
      {"sign in", [] { MyOSService::signInGoogle(); }, {call(L::signInGoogle)}},
      {"sign out", [] { MyOSService::signOutGoogle(); }, {call(L::signOutGoogle)}},
      {"ranking -1,-1",
       [] { MyOSService::showWorldRanking(-1, -1); },
       {call(L::startLeaderBoardActivity, {text("-1"), text("")})}},
      {"ranking 5,1234",
       [] { MyOSService::showWorldRanking(5, 1234); },
       {call(L::startLeaderBoardActivity, {text("5"), text("1234")})}},
      {"ranking and score",
       [] { MyOSService::showWorldRankingAndRegisterScore(5, "9"); },
       {call(L::startLeaderBoardActivityAndRegisterScore, {text("5"), text("9")})}},
      {"leaderboards",
       [] { MyOSService::showOSLeaderBoard(""); },
       {call(L::showGoogleLeaderBoard, {text("")})}},
      {"achievements", [] { MyOSService::showOSAchivementList(); }, {call(L::showGoogleAchivement)}},
      {"score int",
       [] { MyOSService::postScoreToOSRanking("lb", 77); },
       {call(L::postToGoogleLeaderBoard, {text("lb"), int32_t{77}})}},
      {"score seconds",
       [] { MyOSService::postScoreToOSRanking("lb", 12.3456); },
       {call(L::postToGoogleLeaderBoard, {text("lb"), int32_t{12345}})}},
      {"score 64-bit",
       [] { MyOSService::postScoreToOSRanking("lb", 5000000000LL); },
       {call(L::postToGoogleLeaderBoardLong, {text("lb"), int64_t{5000000000LL}})}},
      {"achievement 0.05% incremental", [] { MyOSService::reportOSAchievementItem("a", 0.05, true); }, {}},
      {"achievement 0.1% incremental", [] { MyOSService::reportOSAchievementItem("a", 0.1, true); }, {}},
      {"achievement 45.5% incremental",
       [] { MyOSService::reportOSAchievementItem("a", 45.5, true); },
       {call(L::incrementAchievementItem, {text("a"), int32_t{455}})}},
      {"achievement 99.9%", [] { MyOSService::reportOSAchievementItem("a", 99.9, false); }, {}},
      {"achievement 100%",
       [] { MyOSService::reportOSAchievementItem("a", 100, false); },
       {call(L::unlockAchievementItem, {text("a")})}},
      {"web view",
       [] {
         // The y axis is turned over on the way: the engine counts from the bottom, Java from the
         // top. The view's top edge is at 20 + 50 = 70, so y is (568 - 70) * 2 = 996; x is 10 * 2
         // = 20 and the size 200 by 100. The status bar height is asked for first, and adds
         // nothing to y here. The last flag is false as no callback is given.
         MyOSService::createWebView("https://w", {10, 20}, {100, 50}, true, nullptr);
       },
       {call(L::getStatusbarHeight), call(L::createWebView, {text("https://w"), int32_t{20}, int32_t{996},
                                                             int32_t{200}, int32_t{100}, true, false})}},
      {"load end",
       [] { MyOSService::setWebViewLoadEndCallback(7, nullptr); },
       {call(L::setWebViewLoadEnd, {int32_t{7}})}},
      {"remove web view",
       [] { MyOSService::removeFromSuperview(7); },
       {call(L::removeFromSuperview, {int32_t{7}})}},
      {"user agent",
       [] { MyOSService::setWebViewUserAgent(Constant::WEBVIEW_USER_AGENT); },
       {call(L::setWebViewUserAgent, {text(Constant::WEBVIEW_USER_AGENT)})}},
      {"backup",
       [] { MyOSService::backupGoogle("/w/cover.png", "{doc}", nullptr); },
       {call(L::backupGoogle, {text("/w/cover.png"), text("{doc}")})}},
      {"restore", [] { MyOSService::restoreGoogle(nullptr); }, {call(L::restoreGoogle)}},
      {"preference string",
       [] { MyOSService::setUserDefaultsString("rankingUserId", "u1", true); },
       {call(L::savePreferenceString, {text("rankingUserId"), text("u1")}), call(L::dataChanged)}},
      {"preference bool",
       [] { MyOSService::setUserDefaultsBool("rankingAgreement", true, false); },
       {call(L::savePreferenceBool, {text("rankingAgreement"), true}), call(L::dataChanged)}},
      {"notification",
       [] { MyOSService::sendLocalNotification(3600.5f, 2, "Come back"); },
       {call(L::sendLocalNotification, {3600.5f, int32_t{2}, text("Come back")})}},
      {"cancel notifications",
       [] { MyOSService::cancelAllLocalNotification(1, 10); },
       {call(L::cancelAllLocalNotification, {int32_t{1}, int32_t{10}})}},
      {"picker",
       [] { MyOSService::imagePicker({100.9f, 100}, nullptr); },
       {call(L::imagePicker, {int32_t{100}, int32_t{100}})}},
      {"profile picture",
       [] { MyOSService::uploadRankingImageFile("u1", "/w/p.png"); },
       {call(L::uploadRankingImageFile, {text("u1"), text("/w/p.png")})}},
      {"started", [] { MyOSService::onStartedApp(); }, {call(L::onStartedApp)}},
      {"log", [] { MyOSService::log("line \xE3\x81\x82"); }, {call(L::log, {text("line \xE3\x81\x82")})}},
      {"status bar", [] { MyOSService::showStatusbar(false); }, {call(L::setStatusbarVisible, {false})}},
      {"key exists",
       [] { MyOSService::isExistKeyMyUserDefault("userId"); },
       {call(L::isExistKeyMyUserDefault, {text("userId")})}},
  };
  for (const Case& c : cases) {
    // Drops what the previous row recorded, since the comparison below covers the whole list.
    java().clearCalls();
    // Clears what an earlier row left in MyOSService, so the rows do not depend on their order.
    MyOSService::resetState();
    c.action();
    // Comparing whole vectors also catches extra calls, missing calls and a wrong order, not just
    // wrong arguments.
    EXPECT_EQ(java().calls(), c.expected) << c.what << " called:\n" << describe(java().calls());
    // Native code that does not return to Java keeps its local references until they are deleted,
    // and the table for them is limited, so a leak per call would add up.
    EXPECT_EQ(java().liveLocalRefs(), 0u) << c.what;
    // Characters obtained from a Java string stay held until they are released, so each get needs
    // its matching release.
    EXPECT_EQ(java().pinnedStrings(), 0u) << c.what;
  }
}

TEST_F(MyOSServiceCallsTest, TheExportAsksForTheBackupPrefixesJoinedByCommas) {
  MyOSService::myUserDefault2json(nullptr);
  std::vector<JavaCallRecord> calls = side->callsTo(M::myUserDefault2json);
  // Must stop here on failure, because calls[0] is read next.
  ASSERT_EQ(calls.size(), 1u);
  const std::string joined = std::get<std::string>(calls[0].args[0]);
  std::string expected;
  for (const std::string& prefix : Constant::MY_USER_DEFAULT_KEY_PREFIX_LIST) {
    // The comma goes before each prefix except the first: "a" and "b" would give "a,b" with none
    // at either end.
    expected += (expected.empty() ? "" : ",") + prefix;
  }
  EXPECT_EQ(joined, expected);
  // The expected text is built from the same list, so a lost prefix would vanish from both sides;
  // the fixed count catches that. Adding a prefix means changing this number.
  EXPECT_EQ(Constant::MY_USER_DEFAULT_KEY_PREFIX_LIST.size(), 21u);
  EXPECT_NE(joined.front(), ',');
}

TEST_F(MyOSServiceCallsTest, AnswersOfTheJavaSideComeBack) {
  // Both answers are tried because false is also the default without a Java method; only true
  // shows that the answer itself comes back.
  side->answerWith(M::openURL, false);
  EXPECT_FALSE(MyOSService::openURL("x"));
  side->answerWith(M::openURL, true);
  EXPECT_TRUE(MyOSService::openURL("x"));
  side->answerWith(M::createWebView, int32_t{42});
  EXPECT_EQ(MyOSService::createWebView("u", {0, 0}, {1, 1}), 42);
  side->answerWith(M::isExistKeyMyUserDefault, false);
  // A false from Java must arrive as a filled optional; an empty one means there was no answer.
  EXPECT_EQ(MyOSService::isExistKeyMyUserDefault("k"), std::optional<bool>(false));
}

TEST_F(MyOSServiceCallsTest, OldDeviceIsAskedOncePerRun) {
  struct Row {
    engine::Size frame;
    int apiLevel;
    bool old;
  };
  // Either reason is enough: 540 by 960 is old even at API level 21, and 768 by 1024 is old at
  // level 16 but not at 17.
  const Row rows[] = {
      {{1080, 1920}, 21, false},
      {{540, 960}, 21, true},
      {{768, 1024}, 16, true},
      {{768, 1024}, 17, false},
  };
  for (const Row& r : rows) {
    // Forgets the remembered result, so that each row asks Java afresh.
    MyOSService::resetState();
    java().clearCalls();
    useView(r.frame);
    side->answerWith(M::getAndroidOSVersion, int32_t{r.apiLevel});
    EXPECT_EQ(MyOSService::isOldDevice(), r.old) << r.frame.width << " api " << r.apiLevel;
    // The new answer lies on the other side of 17, so asking again would change the result where
    // the API level decides it. For the small screen the result would stay the same, and there the
    // call count below catches a second question.
    side->answerWith(M::getAndroidOSVersion,
                     int32_t{r.apiLevel >= 17 ? 10 : 30});  // a second answer is not asked
    EXPECT_EQ(MyOSService::isOldDevice(), r.old);
    EXPECT_EQ(side->callsTo(M::getAndroidOSVersion).size(), 1u);
  }
}

TEST_F(MyOSServiceCallsTest, ThreeArgumentWebViewHasNoFilter) {
  // A filter is set first, so the test shows that creating a web view without one removes it
  // instead of leaving the old one active.
  MyOSService::setWebViewCallbackFunc([](unsigned long, const std::string&) { return true; });
  MyOSService::createWebView("u", {0, 0}, {1, 1});
  EXPECT_FALSE(MyOSService::hasWebViewCallbackFunc());
  const std::vector<JavaCallRecord> calls = side->callsTo(M::createWebView);
  ASSERT_EQ(calls.size(), 1u);
  // Indexes 5 and 6 are the two flags, after the URL and the four numbers.
  EXPECT_EQ(calls[0].args[5], JavaValue(false));
  EXPECT_EQ(calls[0].args[6], JavaValue(false));
}

// Every operation with a result, and its default when the platform lacks the method.
void expectDefaults(const char* where) {
  EXPECT_FALSE(MyOSService::openURL("https://example.com/")) << where;
  EXPECT_FALSE(MyOSService::openRecommendPage()) << where;
  EXPECT_EQ(MyOSService::createWebView("u", {0, 0}, {1, 1}, true, nullptr), 0) << where;
  EXPECT_EQ(MyOSService::getAppVersion(), "") << where;
  // Empty and not false: with no answer it stays unknown whether the key exists.
  EXPECT_EQ(MyOSService::isExistKeyMyUserDefault("k"), std::nullopt) << where;
  EXPECT_FALSE(MyOSService::isUseRetinaImages()) << where;
  EXPECT_TRUE(MyOSService::isOldDevice()) << where;  // API level 0
  EXPECT_EQ(AdService::createAd(AdService::AD_BANNER, {0, 0}, {320, 50}), 0) << where;
  EXPECT_EQ(AdService::createMyCorpAd("u", {0, 0}, {320, 50}), 0) << where;
  EXPECT_EQ(AdService::startWall(), 0) << where;
  EXPECT_EQ(AdService::startRectangleAd(), 0) << where;
  EXPECT_EQ(AdService::createIconAdWall("icon", {0, 0}, {10, 10}), 0) << where;
  // Calls without a result simply do nothing.
  MyOSService::showAlert("t", "m", "OK");
  MyOSService::signInGoogle();
  MyOSService::sendLocalNotification(1.0f, 1, "x");
  MyOSService::setUserDefaultsBool("k", true, false);
  MyOSService::log("still logged");
  AdService::showInterstitialAd(true);
}

TEST_F(MyOSServiceCallsTest, MissingMethodsGiveTheDefaults) {
  useView(engine::Size(640, 1136), engine::Size(320, 568));
  // The Java side is still there but its methods are gone, so each lookup fails.
  side->removeAll();
  expectDefaults("methods missing");
  // The lookups must fail before anything is invoked, so nothing may have been recorded.
  EXPECT_TRUE(java().calls().empty()) << describe(java().calls());
  EXPECT_EQ(java().liveLocalRefs(), 0u);
}

TEST_F(MyOSServiceCallsTest, NoJavaSideAtAllGivesTheDefaults) {
  useView(engine::Size(640, 1136), engine::Size(320, 568));
  // Goes one step further than missing methods: without a VM there is no environment to look
  // anything up in, and the same defaults must come back.
  engine::Jni::setVm(nullptr);
  expectDefaults("no Java side");
}

}  // namespace
