// Bad input from the Java side: null or ill-formed strings, answer codes that are not booleans,
// answers nobody waits for. No crash, a log line, and nothing that waits is lost.
#include <optional>
#include <string>

#include "ExportsTestSupport.h"
#include "jni/JavaExports.h"

namespace {

using exports_test::ExportsTest;

// Adds nothing to ExportsTest; its own name keeps these cases together. A test fills a slot
// through MyOSService, plays the Java side by calling an export with bad input, then checks what
// the callback got and what was logged. Calls made through fromJavaThread need a step() before
// their effect may be checked.
class ExportsBadInputTest : public ExportsTest {};

TEST_F(ExportsBadInputTest, NullStringsArriveAsEmptyTexts) {
  // Optionals tell a callback that never ran, which leaves nullopt, from one that ran with an
  // empty text. With plain strings both would look alike.
  std::optional<std::string> restored, picked, answered;
  MyOSService::restoreGoogle([&](bool, const std::string& d) { restored = d; });
  MyOSService::imagePicker({100, 100}, [&](bool, const std::string& p) { picked = p; });
  MyOSService::myUserDefault2json([&](bool, const std::string& t) { answered = t; });
  fromJavaThread([](JNIEnv* env) {
    Java_jp_co_tarvello_util_OSServiceHelpers_afterRestore(env, nullptr, JNI_FALSE, nullptr);
    Java_jp_co_tarvello_util_OSServiceHelpers_imagePickerCallback(env, nullptr, JNI_FALSE, nullptr);
    Java_jp_co_tarvello_util_OSServiceHelpers_stringCallback(env, nullptr, JNI_FALSE, nullptr);
    // The sign-in and opened-URL calls have no expectation of their own here; they pass by
    // returning from a null string.
    Java_jp_co_tarvello_util_OSServiceHelpers_afterSignIn(env, nullptr, JNI_FALSE, nullptr);
    Java_jp_co_tarvello_util_OSServiceHelpers_openedURL(env, nullptr, nullptr);
    // This export gives its answer as a return value, so it is checked on the spot and not after
    // the frame.
    EXPECT_EQ(
        Java_jp_co_tarvello_util_OSServiceHelpers_shouldOverrideUrlLoadingNative(env, nullptr, 1, nullptr),
        JNI_FALSE);
  });
  step();
  EXPECT_EQ(restored, std::optional<std::string>(""));
  EXPECT_EQ(picked, std::optional<std::string>(""));
  EXPECT_EQ(answered, std::optional<std::string>(""));
}

TEST_F(ExportsBadInputTest, AnUnpairedSurrogateBecomesAReplacementCharacterWithALogLine) {
  std::string data;
  MyOSService::restoreGoogle([&](bool, const std::string& d) { data = d; });
  fromJavaThread([&](JNIEnv* env) {
    // 0xD83C lies in the high surrogate range D800 to DBFF and must be followed by a low one; u'b'
    // is 0x62, so the pair is broken.
    const char16_t units[] = {u'a', 0xD83C, u'b'};  // a lone high surrogate between two letters
    // The length is given because the array has no terminating zero.
    jstring s = java().newString(std::u16string_view(units, 3));
    Java_jp_co_tarvello_util_OSServiceHelpers_afterRestore(env, nullptr, JNI_TRUE, s);
    env->DeleteLocalRef(s);
  });
  step();
  // EF BF BD is U+FFFD in UTF-8. The literal is split because a hex escape takes in all hex digits
  // that follow, so a joined b would become part of the last escape.
  EXPECT_EQ(data,
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_TRUE(logs.has(engine::LogPriority::Warn, "unpaired surrogate"));
}

TEST_F(ExportsBadInputTest, TextsOutsideTheBasicPlaneSurviveBothWays) {
  const std::string emoji = "\xF0\x9F\x98\x80 \xE3\x81\x82";  // a face and a kana
  std::string back;
  MyOSService::myUserDefault2json([&](bool, const std::string& t) { back = t; });
  jstring s = jtext(emoji);
  // U+1F600 takes two UTF-16 units, D83D DE00, so the whole text has four units: the pair, the
  // space and the kana.
  EXPECT_EQ(java().stringUnits(s), std::u16string(u"\U0001F600 \u3042"));
  // Called on the game thread, so the text is expected in back without a step.
  Java_jp_co_tarvello_util_OSServiceHelpers_stringCallback(java().env(), nullptr, JNI_TRUE, s);
  java().env()->DeleteLocalRef(s);
  EXPECT_EQ(back, emoji);
  MyOSService::openURL(emoji);
  ASSERT_EQ(side->callsTo(JavaMethods::openURL).size(), 1u);
  EXPECT_EQ(side->callsTo(JavaMethods::openURL)[0].args, std::vector<engine::JavaValue>{emoji});
}

TEST_F(ExportsBadInputTest, AnAnswerCodeThatIsNotABooleanIsLoggedAndTakenAsTrue) {
  std::optional<bool> got;
  MyOSService::backupGoogle("cover.png", "{}", [&](bool ok) { got = ok; });
  // A jboolean is an unsigned byte, so 7 fits in it while being neither JNI_FALSE nor JNI_TRUE.
  fromJavaThread([](JNIEnv* env) { Java_jp_co_tarvello_util_OSServiceHelpers_afterBackup(env, nullptr, 7); });
  step();
  EXPECT_EQ(got, std::optional<bool>(true));
  EXPECT_TRUE(logs.has(engine::LogPriority::Warn, "answer code 7"));
}

TEST_F(ExportsBadInputTest, AnswersNobodyWaitsForAreLoggedAndDropped) {
  fromJavaThread([&](JNIEnv* env) {
    jstring s = jtext("x");
    Java_jp_co_tarvello_util_OSServiceHelpers_showReviewCallback(env, nullptr, JNI_TRUE);
    Java_jp_co_tarvello_util_OSServiceHelpers_imagePickerCallback(env, nullptr, JNI_TRUE, s);
    Java_jp_co_tarvello_util_OSServiceHelpers_afterRestore(env, nullptr, JNI_TRUE, s);
    Java_jp_co_tarvello_util_OSServiceHelpers_stringCallback(env, nullptr, JNI_TRUE, s);
    Java_jp_co_tarvello_util_OSServiceHelpers_webViewLoadEndNative(env, nullptr, 9, JNI_TRUE);
    env->DeleteLocalRef(s);
  });
  step();
  for (const char* what :
       {"alert answer", "image picker answer", "restore answer", "string answer", "web view load end"}) {
    // Streaming the text names the missing log line, since the five checks share this statement.
    EXPECT_TRUE(logs.has(what)) << what;
  }
}

TEST_F(ExportsBadInputTest, AStrayAnswerOfOneKindLeavesOtherRequestsWaiting) {
  std::optional<bool> backup;
  MyOSService::backupGoogle("cover.png", "{}", [&](bool ok) { backup = ok; });
  bool restoreCalled = false;
  MyOSService::restoreGoogle([&](bool, const std::string&) { restoreCalled = true; });
  Java_jp_co_tarvello_util_OSServiceHelpers_afterBackup(java().env(), nullptr, JNI_FALSE);
  // The second answer differs from the first, so a callback run twice would leave true in backup
  // and fail the check below.
  Java_jp_co_tarvello_util_OSServiceHelpers_afterBackup(java().env(), nullptr, JNI_TRUE);  // twice
  step();
  EXPECT_EQ(backup, std::optional<bool>(false));
  EXPECT_FALSE(restoreCalled);
  EXPECT_TRUE(MyOSService::sRestoreCallback);
}

TEST_F(ExportsBadInputTest, ACallbackThatThrowsDoesNotStopTheFrame) {
  int later = 0;
  MyOSService::backupGoogle("cover.png", "{}", [](bool) { throw std::runtime_error("boom"); });
  // Starts the flag at false, so the true read after the step can have come from the export alone.
  MyOSService::setUrlPlayStart(false);
  fromJavaThread([](JNIEnv* env) {
    Java_jp_co_tarvello_util_OSServiceHelpers_afterBackup(env, nullptr, JNI_TRUE);
    Java_jp_co_tarvello_util_OSServiceHelpers_setUrlPlayStart(env, nullptr, JNI_TRUE);
  });
  // Posted last, behind the throwing callback and the flag. One step has to get through all three.
  engine::GameThread::post([&later] { ++later; });
  step();
  EXPECT_TRUE(MyOSService::isUrlPlayStart());
  EXPECT_EQ(later, 1);
}

}  // namespace
