// The exports deliver each answer to its slot on the game thread: from a platform thread nothing
// runs until a frame is stepped; the alert answer and the back key always wait for the next frame.
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/foundation/MyBaseScene.h"
#include "Classes/player/GameUser.h"
#include "ExportsTestSupport.h"
#include "engine/base/Object.h"
#include "jni/JavaExports.h"

namespace {

using exports_test::ExportsTest;

// What the callback of a slot received, and on which thread.
struct Received {
  // Kept beside called so that a second delivery shows as 2, which a flag alone would hide.
  int count = 0;
  bool called = false;
  bool ok = false;
  std::string text;
  // Stays 0 for answers that carry no view id, which is also what their table rows expect.
  unsigned long id = 0;
  std::thread::id thread;
  // The defaults let callbacks that get a flag alone share this method. A later call overwrites
  // the fields; count is the one that adds up.
  void note(bool flag, std::string value = {}, unsigned long viewId = 0) {
    ++count;
    called = true;
    ok = flag;
    text = std::move(value);
    id = viewId;
    // Taken inside the callback, so it is the thread the delivery ran on and not the one that
    // called the export.
    thread = std::this_thread::get_id();
  }
};

// One row of the delivery table. A test runs request with a fresh Received, then answer, steps,
// and compares the Received with ok, text and id.
struct AnswerCase {
  const char* what;
  std::function<void(Received&)> request;             // fills the slot, game thread
  // Gets the fixture for its jtext, since the rows are built in a free function that has no
  // fixture of its own.
  std::function<void(ExportsTest&, JNIEnv*)> answer;  // the export, as the Java side calls it
  bool ok;
  std::string text;
  unsigned long id;
};

// The request lambdas put a callback into a slot that refers to the caller's Received, so that
// object has to live until the answer has been delivered. The rows run in order and some share an
// export, which makes the order of requests and answers matter.
std::vector<AnswerCase> answerCases() {
  using S = MyOSService;
  return {
      {"review answer", [](Received& r) { S::showReviewAlert("store", [&r](bool ok) { r.note(ok); }); },
       [](ExportsTest&, JNIEnv* env) {
         Java_jp_co_tarvello_util_OSServiceHelpers_showReviewCallback(env, nullptr, JNI_TRUE);
       },
       true, "", 0},
      {"alert answer", [](Received& r) { S::confirm("t", "m", [&r](bool ok) { r.note(ok); }); },
       [](ExportsTest&, JNIEnv* env) {
         // Answers false, as the export row does, so a delivery that reported true whatever came
         // in would be caught.
         Java_jp_co_tarvello_util_OSServiceHelpers_showAlertCallback(env, nullptr, JNI_FALSE);
       },
       false, "", 0},
      {"picker answer",
       [](Received& r) {
         S::imagePicker({100, 100}, [&r](bool ok, const std::string& p) { r.note(ok, p); });
       },
       [](ExportsTest& t, JNIEnv* env) {
         // The four bytes are U+1F0A1, outside the basic plane, so the path also proves that a
         // surrogate pair survives the way from Java.
         jstring s = t.jtext("/data/picked \xF0\x9F\x82\xA1.png");
         Java_jp_co_tarvello_util_OSServiceHelpers_imagePickerCallback(env, nullptr, JNI_TRUE, s);
         env->DeleteLocalRef(s);
       },
       true, "/data/picked \xF0\x9F\x82\xA1.png", 0},
      {"backup answer",
       [](Received& r) { S::backupGoogle("cover.png", "{}", [&r](bool ok) { r.note(ok); }); },
       [](ExportsTest&, JNIEnv* env) {
         Java_jp_co_tarvello_util_OSServiceHelpers_afterBackup(env, nullptr, JNI_TRUE);
       },
       true, "", 0},
      {"restore answer",
       [](Received& r) { S::restoreGoogle([&r](bool ok, const std::string& d) { r.note(ok, d); }); },
       [](ExportsTest& t, JNIEnv* env) {
         jstring s = t.jtext("{\"userId\":\"7\"}");
         Java_jp_co_tarvello_util_OSServiceHelpers_afterRestore(env, nullptr, JNI_TRUE, s);
         env->DeleteLocalRef(s);
       },
       true, "{\"userId\":\"7\"}", 0},
      {"export answer",
       [](Received& r) { S::myUserDefault2json([&r](bool ok, const std::string& d) { r.note(ok, d); }); },
       [](ExportsTest& t, JNIEnv* env) {
         jstring s = t.jtext("NG");
         // A refused answer still carries its text: the callback must get both false and "NG".
         Java_jp_co_tarvello_util_OSServiceHelpers_stringCallback(env, nullptr, JNI_FALSE, s);
         env->DeleteLocalRef(s);
       },
       false, "NG", 0},
      {"version answer",
       [](Received& r) { S::sVersionCallback = [&r](bool ok, const std::string& v) { r.note(ok, v); }; },
       [](ExportsTest& t, JNIEnv* env) {
         jstring s = t.jtext("3.1.4");
         Java_jp_co_tarvello_util_OSServiceHelpers_stringCallback(env, nullptr, JNI_TRUE, s);
         env->DeleteLocalRef(s);
       },
       true, "3.1.4", 0},
      {"sign-in answer",
       [](Received& r) { GameUser::getInstance()->signInCallback = [&r](bool ok) { r.note(ok); }; },
       [](ExportsTest& t, JNIEnv* env) {
         jstring s = t.jtext("someone@example.com");
         // The callback takes the flag alone and the address goes to GameUser's signInEmail, so
         // the row expects an empty text.
         Java_jp_co_tarvello_util_OSServiceHelpers_afterSignIn(env, nullptr, JNI_TRUE, s);
         env->DeleteLocalRef(s);
       },
       true, "", 0},
      {"load end",
       [](Received& r) {
         // Registered for view 4 and answered for view 4; the row's id checks that the number is
         // handed on to the callback.
         S::setWebViewLoadEndCallback(4, [&r](unsigned long id, bool ok) { r.note(ok, "", id); });
       },
       [](ExportsTest&, JNIEnv* env) {
         Java_jp_co_tarvello_util_OSServiceHelpers_webViewLoadEndNative(env, nullptr, 4, JNI_TRUE);
       },
       true, "", 4},
  };
}

class ExportsDeliveryTest : public ExportsTest {
 protected:
  // GameUser is a singleton, and its callback refers to a local of the test that set it. Both
  // fields are emptied so that neither the dangling reference nor the address reaches the next
  // test.
  void TearDown() override {
    GameUser::getInstance()->signInCallback = nullptr;
    GameUser::getInstance()->signInEmail.clear();
    ExportsTest::TearDown();
  }
};

TEST_F(ExportsDeliveryTest, AnswersFromAJavaThreadWaitForTheNextFrame) {
  engine::Runtime::instance().runWithScene(engine::Scene::create());  // the alert answer wants a scene
  step();
  const std::thread::id gameThread = std::this_thread::get_id();
  for (const AnswerCase& c : answerCases()) {
    // Made anew for each row, so called and the other fields start from their defaults and nothing
    // from the row before can satisfy a check.
    Received got;
    c.request(got);
    // Returns once the thread's work is done, so the check below sees a state in which the export
    // has run but no frame has.
    fromJavaThread([&](JNIEnv* env) { c.answer(*this, env); });
    EXPECT_FALSE(got.called) << c.what << " ran before a frame";
    step();
    // An assertion, because without a delivery the fields below would be defaults and their
    // failures would only mislead.
    ASSERT_TRUE(got.called) << c.what;
    EXPECT_EQ(got.thread, gameThread) << c.what;
    EXPECT_EQ(got.ok, c.ok) << c.what;
    EXPECT_EQ(got.text, c.text) << c.what;
    EXPECT_EQ(got.id, c.id) << c.what;
    // Checked inside the loop so that a local reference or string buffer left behind is reported
    // with the row that leaked it.
    EXPECT_EQ(java().liveLocalRefs(), 0u) << c.what;
    EXPECT_EQ(java().pinnedStrings(), 0u) << c.what;
  }
}

TEST_F(ExportsDeliveryTest, OneShotSlotsAreEmptyAfterTheirAnswer) {
  engine::Runtime::instance().runWithScene(engine::Scene::create());
  step();
  for (const AnswerCase& c : answerCases()) {
    if (c.id != 0) continue;  // the load-end slot is a standing one
    Received got;
    c.request(got);
    c.answer(*this, java().env());
    // Both answers are made before the frame. For most rows the first one runs at once on this
    // thread and empties the slot; for the alert both are waiting when the step begins.
    c.answer(*this, java().env());  // the platform answers twice
    step();
    // A second frame gives a late repeat the chance to arrive before the count is checked.
    step();
    EXPECT_EQ(got.count, 1) << c.what;
  }
}

TEST_F(ExportsDeliveryTest, TheSignInAnswerKeepsTheAddressOutOfEveryLog) {
  Received got;
  GameUser::getInstance()->signInCallback = [&got](bool ok) { got.note(ok); };
  fromJavaThread([&](JNIEnv* env) {
    jstring s = jtext("someone@example.com");
    Java_jp_co_tarvello_util_OSServiceHelpers_afterSignIn(env, nullptr, JNI_TRUE, s);
    env->DeleteLocalRef(s);
  });
  step();
  EXPECT_TRUE(got.called);
  // Shows that the address did arrive; without this, the searches below would also pass if it had
  // been lost on the way.
  EXPECT_EQ(GameUser::getInstance()->signInEmail, "someone@example.com");
  EXPECT_FALSE(logs.has("someone@example.com"));
  // Log text has two ways out, the captured log and the calls to Java's log method, so both are
  // searched.
  for (const engine::JavaCallRecord& r : side->callsTo(JavaMethods::log)) {
    EXPECT_EQ(r.describe().find("someone@example.com"), std::string::npos) << r.describe();
  }
}

TEST_F(ExportsDeliveryTest, TheRestoreLogNamesFlagsAndLengthOnly) {
  std::string data;
  MyOSService::restoreGoogle([&data](bool, const std::string& d) { data = d; });
  // The digits of userId serve as a marker to search for. The whole text is 38 bytes long, and
  // that length is what the log line may show.
  const std::string document = "{\"userId\":\"12345678\",\"digit\":\"abcdef\"}";
  fromJavaThread([&](JNIEnv* env) {
    jstring s = jtext(document);
    Java_jp_co_tarvello_util_OSServiceHelpers_afterRestore(env, nullptr, JNI_TRUE, s);
    env->DeleteLocalRef(s);
  });
  step();
  EXPECT_EQ(data, document);
  const std::vector<engine::JavaCallRecord> lines = side->callsTo(JavaMethods::log);
  // Exactly one line, so the checks on lines[0] cover all that this answer sent to the Java log.
  ASSERT_EQ(lines.size(), 1u);
  const std::string line = lines[0].describe();
  // Here the answer is true and a callback waits, and the line shows both flags as 1.
  EXPECT_NE(line.find("Google+ sRestoreCallback 1,1"), std::string::npos) << line;
  EXPECT_NE(line.find(std::to_string(document.size())), std::string::npos) << line;
  EXPECT_EQ(line.find("12345678"), std::string::npos) << line;
}

TEST_F(ExportsDeliveryTest, TheBackupLogSaysWhetherACallbackWaited) {
  // Nobody has asked for a backup yet, so this answer gives the line that ends in 0.
  fromJavaThread(
      [](JNIEnv* env) { Java_jp_co_tarvello_util_OSServiceHelpers_afterBackup(env, nullptr, JNI_TRUE); });
  step();
  MyOSService::backupGoogle("cover.png", "{}", [](bool) {});
  // Made on the game thread with a callback waiting; its line is read without a further step.
  Java_jp_co_tarvello_util_OSServiceHelpers_afterBackup(java().env(), nullptr, JNI_TRUE);
  const std::vector<engine::JavaCallRecord> lines = side->callsTo(JavaMethods::log);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].args, std::vector<engine::JavaValue>{std::string("Google+ sBackupCallback 0")});
  EXPECT_EQ(lines[1].args, std::vector<engine::JavaValue>{std::string("Google+ sBackupCallback 1")});
}

TEST_F(ExportsDeliveryTest, OnTheGameThreadMostAnswersRunAtOnceButTheAlertWaits) {
  engine::Runtime::instance().runWithScene(engine::Scene::create());
  step();
  std::optional<bool> review;
  MyOSService::showReviewAlert("store", [&review](bool ok) { review = ok; });
  Java_jp_co_tarvello_util_OSServiceHelpers_showReviewCallback(java().env(), nullptr, JNI_FALSE);
  // No step lies between the call and this check: the review callback ran inside the export.
  EXPECT_EQ(review, std::optional<bool>(false));

  std::optional<bool> alert;
  MyOSService::confirm("t", "m", [&alert](bool yes) { alert = yes; });
  Java_jp_co_tarvello_util_OSServiceHelpers_showAlertCallback(java().env(), nullptr, JNI_TRUE);
  // The same thread and the same kind of call as above, yet the alert's callback has to wait for
  // the step below.
  EXPECT_FALSE(alert.has_value());
  step();
  EXPECT_EQ(alert, std::optional<bool>(true));
}

TEST_F(ExportsDeliveryTest, AlertThenReviewAnswerRunInArrivalOrder) {
  engine::Runtime::instance().runWithScene(engine::Scene::create());
  step();
  std::vector<bool> answers;
  MyOSService::confirm("t", "m", [&answers](bool yes) { answers.push_back(yes); });
  fromJavaThread([](JNIEnv* env) {
    Java_jp_co_tarvello_util_OSServiceHelpers_showAlertCallback(env, nullptr, JNI_TRUE);
    // No review was asked for, so this false has no request of its own. It must not take the
    // callback that the alert answer before it is meant for.
    Java_jp_co_tarvello_util_OSServiceHelpers_showReviewCallback(env, nullptr, JNI_FALSE);
  });
  step();
  // Holds the order as well as the count: the review's false arriving first would give {false},
  // and both arriving would give two entries.
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(MyOSService::sAlertCallbackFunc);
}

TEST_F(ExportsDeliveryTest, AnAlertAnswerWithNoSceneKeepsTheCallbackWaiting) {
  bool called = false;
  MyOSService::confirm("t", "m", [&called](bool) { called = true; });
  // No scene is running in this test, so the answer cannot be delivered.
  Java_jp_co_tarvello_util_OSServiceHelpers_showAlertCallback(java().env(), nullptr, JNI_TRUE);
  step();
  EXPECT_FALSE(called);
  // The slot is still filled after the frame, so the request has not been used up by the failed
  // delivery.
  EXPECT_TRUE(MyOSService::sAlertCallbackFunc);
}

TEST_F(ExportsDeliveryTest, EventsRunOnTheGameThreadAfterAStep) {
  struct EventCase {
    const char* what;
    PlatformEvent event;
    // These exports take nothing beyond the environment and the class, so one pointer type fits
    // them all and the table can name them directly.
    void (*exportFn)(JNIEnv*, jclass);
  };
  const EventCase cases[] = {
      {"music stop", PlatformEvent::StopMusic, &Java_jp_co_tarvello_util_AdServiceHelpers_stopBGM},
      {"interstitial open", PlatformEvent::InterstitialPresented,
       &Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialPresent},
      {"interstitial close", PlatformEvent::InterstitialDismissed,
       &Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialDismiss},
  };
  const std::thread::id gameThread = std::this_thread::get_id();
  for (const EventCase& c : cases) {
    // An optional id records in one value both whether the handler ran and where.
    std::optional<std::thread::id> ranOn;
    MyOSService::setPlatformEventHandler(c.event, [&ranOn] { ranOn = std::this_thread::get_id(); });
    fromJavaThread([&](JNIEnv* env) { c.exportFn(env, nullptr); });
    EXPECT_FALSE(ranOn.has_value()) << c.what;
    step();
    EXPECT_EQ(ranOn, std::optional<std::thread::id>(gameThread)) << c.what;
  }
}

TEST_F(ExportsDeliveryTest, TheInterstitialCloseArrivesWhileTheDirectorIsPaused) {
  bool closed = false;
  MyOSService::setPlatformEventHandler(PlatformEvent::InterstitialDismissed, [&closed] { closed = true; });
  // The event has to get through the frame's delivery even though the director is paused.
  engine::Runtime::instance().pause();
  fromJavaThread(
      [](JNIEnv* env) { Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialDismiss(env, nullptr); });
  step();
  EXPECT_TRUE(closed);
  // The runtime is shared by the tests, so the pause is undone here.
  engine::Runtime::instance().resume();
}

TEST_F(ExportsDeliveryTest, TheStartFlagIsSetOnTheGameThread) {
  fromJavaThread(
      [](JNIEnv* env) { Java_jp_co_tarvello_util_OSServiceHelpers_setUrlPlayStart(env, nullptr, JNI_TRUE); });
  // Read before the step: the export has returned, but the flag must not have changed from the
  // Java thread.
  EXPECT_FALSE(MyOSService::isUrlPlayStart());
  step();
  EXPECT_TRUE(MyOSService::isUrlPlayStart());
}

TEST_F(ExportsDeliveryTest, TheBackKeyIsTakenAndDeliveredInTheNextFrame) {
  // Counts presses instead of noting one, so that merged or repeated deliveries show.
  struct CountingScreen : MyBaseScene {
    void onBackKey() override { ++presses; }
    int presses = 0;
  };
  engine::Scene* scene = engine::Scene::create();
  auto* screen = engine::createAutoreleased<CountingScreen>();
  scene->addChild(screen);
  engine::Runtime::instance().runWithScene(scene);
  step();
  // A reference, not a copy, so each check below reads the screen's current count.
  const int& presses = screen->presses;
  // Starts as the opposite of the expected answer, so the export must have set it.
  jboolean taken = JNI_FALSE;
  fromJavaThread([&taken](JNIEnv* env) {
    taken = Java_jp_co_tarvello_util_OSServiceHelpers_onBackKeyDown(env, nullptr);
  });
  // The Java side gets its answer at once, before the screen has heard of the key.
  EXPECT_EQ(taken, JNI_TRUE);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(Java_jp_co_tarvello_util_OSServiceHelpers_onBackKeyDown(java().env(), nullptr), JNI_TRUE);
  EXPECT_EQ(presses, 0);  // not even on the game thread
  step();
  // One press from the Java thread and one from the game thread were waiting; both arrive, and in
  // the same frame.
  EXPECT_EQ(presses, 2);
}

TEST_F(ExportsDeliveryTest, TheBackKeyWithNoScreenIsStillTaken) {
  EXPECT_EQ(Java_jp_co_tarvello_util_OSServiceHelpers_onBackKeyDown(java().env(), nullptr), JNI_TRUE);
  step();  // no scene: nothing to deliver to, and nothing breaks
  SUCCEED();
}

TEST_F(ExportsDeliveryTest, SynchronousQuestionsAnswerOnTheCallersThread) {
  // Atomic because the filter counts on the Java thread. The plain variables beside it are read
  // after fromJavaThread has returned.
  std::atomic<int> filterCalls{0};
  std::thread::id filterThread;
  // The filter's answer and the export's are opposites: true from the filter means the view may
  // load the address, which the export reports as JNI_FALSE, do not override.
  MyOSService::setWebViewCallbackFunc([&](unsigned long id, const std::string& url) {
    ++filterCalls;
    filterThread = std::this_thread::get_id();
    return id == 3 && url == "https://ok.example/";  // true: load it in place
  });
  // Each starts as the opposite of what is expected below, so an export that was not reached would
  // fail its check.
  jboolean inPlace = JNI_TRUE, refused = JNI_FALSE, scene = JNI_TRUE;
  std::string appId;
  std::thread::id caller;
  fromJavaThread([&](JNIEnv* env) {
    caller = std::this_thread::get_id();
    jstring ok = jtext("https://ok.example/");
    jstring other = jtext("mailto:x@example.com");
    inPlace = Java_jp_co_tarvello_util_OSServiceHelpers_shouldOverrideUrlLoadingNative(env, nullptr, 3, ok);
    refused =
        Java_jp_co_tarvello_util_OSServiceHelpers_shouldOverrideUrlLoadingNative(env, nullptr, 3, other);
    // No scene has been started in this test, hence the JNI_FALSE expected below.
    scene = Java_jp_co_tarvello_util_OSServiceHelpers_isExistScene(env, nullptr);
    jstring id = Java_jp_co_tarvello_util_OSServiceHelpers_getAppliIdNative(env, nullptr);
    // Read with the calling thread's own env, since a JNIEnv is valid on its own thread alone, and
    // before the reference is deleted.
    appId = engine::Jni::fromJava(id, env);
    env->DeleteLocalRef(id);
    env->DeleteLocalRef(ok);
    env->DeleteLocalRef(other);
  });
  EXPECT_EQ(inPlace, JNI_FALSE);  // the filter accepted it: the view loads it itself
  EXPECT_EQ(refused, JNI_TRUE);
  EXPECT_EQ(filterCalls.load(), 2);
  // The question cannot wait for a frame because the caller needs the return value, so the filter
  // runs on the Java thread. A filter must therefore not count on being on the game thread.
  EXPECT_EQ(filterThread, caller);
  EXPECT_EQ(scene, JNI_FALSE);
  EXPECT_EQ(appId, "49");
  // Takes the filter away before the locals it refers to go out of scope, and sets up the last
  // case: with no filter, the view loads the address itself.
  MyOSService::setWebViewCallbackFunc(nullptr);
  jstring url = jtext("https://any.example/");
  EXPECT_EQ(
      Java_jp_co_tarvello_util_OSServiceHelpers_shouldOverrideUrlLoadingNative(java().env(), nullptr, 3, url),
      JNI_FALSE);
  java().env()->DeleteLocalRef(url);
}

/// A screen layer that notes when the game view comes and goes.
class ViewScreen : public MyBaseScene {
 public:
  void onGameViewActivated() override { seen.push_back("activated"); }
  void onGameViewDeactivated() override { seen.push_back("deactivated"); }
  // Keeps the order of the calls, which a pair of flags would lose.
  std::vector<std::string> seen;
};

TEST_F(ExportsDeliveryTest, GameViewChangesReachTheTopScreenAfterAStep) {
  engine::Scene* scene = engine::Scene::create();
  auto* screen = engine::createAutoreleased<ViewScreen>();
  scene->addChild(screen);
  engine::Runtime::instance().runWithScene(scene);
  step();
  fromJavaThread([](JNIEnv* env) {
    // Leaving comes before returning, the reverse of the order a fresh view would see, so a fixed
    // order of delivery would not pass.
    Java_jp_co_tarvello_util_OSServiceHelpers_sendDeactiveController(env, nullptr);
    Java_jp_co_tarvello_util_OSServiceHelpers_sendActiveController(env, nullptr);
  });
  EXPECT_TRUE(screen->seen.empty()) << "nothing runs before a frame";
  step();
  EXPECT_EQ(screen->seen, (std::vector<std::string>{"deactivated", "activated"}));
}

TEST_F(ExportsDeliveryTest, AStartLinkIsTakenOnTheGameThread) {
  // Two parameters, so that a link cut at the ampersand would lose the deal number 12.
  const std::string link = "solitaire://start?g=5&d=12";
  fromJavaThread([&](JNIEnv* env) {
    jstring s = jtext(link);
    Java_jp_co_tarvello_util_OSServiceHelpers_openedURL(env, nullptr, s);
    env->DeleteLocalRef(s);
  });
  EXPECT_FALSE(logs.contains("start link")) << "nothing runs before a frame";
  step();
  EXPECT_TRUE(logs.contains("start link"));
  // Both numbers appear in one log line: d=12 as the deal and g=5 as the kind.
  EXPECT_TRUE(logs.contains("deal 12 of kind 5")) << "the link arrives whole";
  EXPECT_EQ(java().liveLocalRefs(), 0u);
  EXPECT_EQ(java().pinnedStrings(), 0u);
}

}  // namespace
