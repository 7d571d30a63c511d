// The in-process Java side behaves like a checked JVM: unknown methods are not found, misuse and
// JNI functions it does not provide abort with their names.
#include "engine/jni/InProcessJava.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <thread>

namespace {

using engine::InProcessJava;
using engine::JavaNull;
using engine::JavaValue;

// Checks a Java side that lives inside the test process and is reached through ordinary JNI calls.
// Tests define static methods on this class with a C++ handler for a name and signature, call them
// through the JNIEnv, and then inspect the recorded calls and the count of live local references.
// Those counts should return to zero, so a test deletes each reference it gets. The death tests at
// the end run one misuse each in a child process and match the message it aborts with.
constexpr const char* kClass = "jp/example/Helpers";

TEST(InProcessJava, AnUndefinedMethodIsNotFoundAndLeavesAnException) {
  InProcessJava java;
  java.define(kClass, "name", "()Ljava/lang/String;",
              [](const std::vector<JavaValue>&) { return JavaValue(std::string("x")); });
  JNIEnv* env = java.env();
  EXPECT_EQ(env->FindClass("jp/example/Other"), nullptr);
  EXPECT_TRUE(env->ExceptionCheck());
  // A failed lookup leaves its exception pending, and the next FindClass would abort if it were
  // not cleared first.
  env->ExceptionClear();

  jclass cls = env->FindClass(kClass);
  ASSERT_NE(cls, nullptr);
  // The signature is part of the key: "name" exists but returns a String, so asking for an int
  // version finds nothing.
  EXPECT_EQ(env->GetStaticMethodID(cls, "name", "()I"), nullptr);
  jthrowable thrown = env->ExceptionOccurred();
  EXPECT_NE(thrown, nullptr);
  env->ExceptionClear();
  // ExceptionOccurred hands out a local reference of its own. Clearing the exception does not free
  // it, so it needs its own delete for the count to reach zero.
  env->DeleteLocalRef(thrown);
  env->DeleteLocalRef(cls);
  EXPECT_EQ(java.liveLocalRefs(), 0u);
}

TEST(InProcessJava, VarargsCallsDecodeBySignatureAndStringAnswersAreLocalRefs) {
  InProcessJava java;
  java.define(kClass, "join", "(Ljava/lang/String;IF)Ljava/lang/String;",
              [](const std::vector<JavaValue>& a) {
                return JavaValue(std::get<std::string>(a[0]) + std::to_string(std::get<int32_t>(a[1])));
              });
  java.define(kClass, "none", "()Ljava/lang/String;",
              [](const std::vector<JavaValue>&) { return JavaValue(JavaNull{}); });
  JNIEnv* env = java.env();
  jclass cls = env->FindClass(kClass);
  jmethodID join = env->GetStaticMethodID(cls, "join", "(Ljava/lang/String;IF)Ljava/lang/String;");
  jstring prefix = env->NewStringUTF("n=");
  // C++ passes a float in varargs as a double, so the call has to read the F in the signature to
  // fetch the right type and turn it back into a float. The recorded third argument shows that it
  // did.
  auto answer = static_cast<jstring>(env->CallStaticObjectMethod(cls, join, prefix, 5, 0.25f));
  const char* utf = env->GetStringUTFChars(answer, nullptr);
  EXPECT_STREQ(utf, "n=5");
  // Without the release the string would still count as pinned at the end.
  env->ReleaseStringUTFChars(answer, utf);
  ASSERT_EQ(java.calls().size(), 1u);
  EXPECT_EQ(java.calls()[0].args[2], JavaValue(0.25f));

  jmethodID none = env->GetStaticMethodID(cls, "none", "()Ljava/lang/String;");
  // A Java null comes back as a null pointer and adds no local reference, so there is nothing to
  // delete for it.
  EXPECT_EQ(env->CallStaticObjectMethod(cls, none), nullptr);
  for (jobject ref :
       {static_cast<jobject>(answer), static_cast<jobject>(prefix), static_cast<jobject>(cls)}) {
    env->DeleteLocalRef(ref);
  }
  EXPECT_EQ(java.liveLocalRefs(), 0u);
  EXPECT_EQ(java.pinnedStrings(), 0u);
}

// Calls the method "say(String)" once per text.
void callSay(InProcessJava& java, std::initializer_list<const char*> texts) {
  JNIEnv* env = java.env();
  jclass cls = env->FindClass(kClass);
  jmethodID say = env->GetStaticMethodID(cls, "say", "(Ljava/lang/String;)V");
  for (const char* text : texts) {
    jstring s = env->NewStringUTF(text);
    env->CallStaticVoidMethod(cls, say, s);
    // Deleted inside the loop, so the helper leaves no references behind and callers can check for
    // a count of zero.
    env->DeleteLocalRef(s);
  }
  env->DeleteLocalRef(cls);
}

TEST(InProcessJava, TheCallRecordCanBeCappedOrSwitchedOff) {
  InProcessJava java;
  int handled = 0;
  java.define(kClass, "say", "(Ljava/lang/String;)V", [&handled](const std::vector<JavaValue>&) {
    ++handled;
    return JavaValue();
  });
  callSay(java, {"a", "b", "c"});
  EXPECT_EQ(java.calls().size(), 3u) << "every call is kept from the start";

  // Applies to calls already kept: a, b, c shrink to b, c at once, and the next call d pushes out
  // b.
  java.setCallRecording(engine::JavaCallRecording::Latest, 2);
  ASSERT_EQ(java.calls().size(), 2u) << "the older ones go at once";
  EXPECT_EQ(java.calls()[0].args[0], JavaValue(std::string("b")));
  callSay(java, {"d"});
  ASSERT_EQ(java.calls().size(), 2u);
  EXPECT_EQ(java.calls()[0].args[0], JavaValue(std::string("c")));
  EXPECT_EQ(java.calls()[1].args[0], JavaValue(std::string("d")));

  // Switching off also drops what was kept so far, so earlier arguments cannot be read afterwards.
  java.setCallRecording(engine::JavaCallRecording::Off);
  EXPECT_TRUE(java.calls().empty());
  callSay(java, {"user-id-4711"});
  EXPECT_TRUE(java.calls().empty());
  EXPECT_TRUE(java.callsTo("say").empty());
  // Three calls, then d, then the one made while recording was off.
  EXPECT_EQ(handled, 5) << "handlers run whatever is kept";

  java.setCallRecording(engine::JavaCallRecording::All);
  callSay(java, {"e"});
  // Recording starts afresh; the calls made before or during the off period do not come back.
  EXPECT_EQ(java.calls().size(), 1u);
  EXPECT_EQ(java.liveLocalRefs(), 0u);
}

TEST(InProcessJava, HandlersMayCallBackIn) {
  InProcessJava java;
  int depth = 0;
  java.define(kClass, "inner", "()V", [&](const std::vector<JavaValue>&) {
    ++depth;
    return JavaValue();
  });
  // The handler uses the same env while its own call is still in progress, so a call must not
  // block another one made from inside it.
  java.define(kClass, "outer", "()V", [&](const std::vector<JavaValue>&) {
    JNIEnv* env = java.env();
    jclass cls = env->FindClass(kClass);
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "inner", "()V"));
    env->DeleteLocalRef(cls);
    return JavaValue();
  });
  JNIEnv* env = java.env();
  jclass cls = env->FindClass(kClass);
  env->CallStaticVoidMethodA(cls, env->GetStaticMethodID(cls, "outer", "()V"), nullptr);
  env->DeleteLocalRef(cls);
  EXPECT_EQ(depth, 1);
  ASSERT_EQ(java.calls().size(), 2u);
  // The outer call comes first, which shows that a call is recorded before its handler runs.
  EXPECT_EQ(java.calls()[0].name, "outer");
  EXPECT_EQ(java.calls()[1].name, "inner");
}

TEST(InProcessJava, GetEnvKnowsWhichThreadsAreAttached) {
  InProcessJava java;
  JavaVM* vm = java.vm();
  void* env = nullptr;
  EXPECT_EQ(vm->GetEnv(&env, JNI_VERSION_1_6), JNI_OK);
  // Both start with the opposite of the expected result, so a worker that failed to set them would
  // fail the checks.
  jint other = JNI_OK;
  jint afterAttach = JNI_ERR;
  std::thread worker([&] {
    void* e = nullptr;
    other = vm->GetEnv(&e, JNI_VERSION_1_6);
    JNIEnv* attached = nullptr;
    vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
    afterAttach = vm->GetEnv(&e, JNI_VERSION_1_6);
    // The worker undoes its own attachment before it ends, as JNI asks of native threads.
    vm->DetachCurrentThread();
  });
  // The results are read only after the join, so the worker has finished writing them.
  worker.join();
  EXPECT_EQ(other, JNI_EDETACHED);
  EXPECT_EQ(afterAttach, JNI_OK);
  JavaVM* fromEnv = nullptr;
  java.env()->GetJavaVM(&fromEnv);
  EXPECT_EQ(fromEnv, vm);
}

using InProcessJavaDeathTest = ::testing::Test;

TEST_F(InProcessJavaDeathTest, AFunctionItDoesNotProvideAbortsWithItsName) {
  // In this style the child process runs the test binary anew up to the death statement, so
  // threads in the parent do not disturb it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        InProcessJava java;
        java.env()->MonitorEnter(nullptr);
      },
      "MonitorEnter");
  EXPECT_DEATH(
      {
        InProcessJava java;
        java.env()->NewObjectArray(1, nullptr, nullptr);
      },
      "NewObjectArray");
}

TEST_F(InProcessJavaDeathTest, MisuseAbortsAsACheckedJvmWould) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The first delete is legal; the second names a reference that is no longer live.
  EXPECT_DEATH(
      {
        InProcessJava java;
        jstring s = java.env()->NewStringUTF("x");
        java.env()->DeleteLocalRef(s);
        java.env()->DeleteLocalRef(s);
      },
      "not live");
  // The exception is raised but not cleared, and JNI does not allow a class lookup while one is
  // pending.
  EXPECT_DEATH(
      {
        InProcessJava java;
        java.raise("java/lang/Error");
        java.env()->FindClass(kClass);
      },
      "pending exception");
  // These bytes form a four-byte sequence, which is valid in standard UTF-8 but not in JNI's
  // modified form, where such a character is written as two three-byte surrogates.
  EXPECT_DEATH(
      {
        InProcessJava java;
        java.env()->NewStringUTF("\xF0\x9F\x98\x80");
      },
      "not modified UTF-8");
  // An env belongs to its attached thread. The worker borrows it without attaching, unlike the
  // worker in the GetEnv test.
  EXPECT_DEATH(
      {
        InProcessJava java;
        std::thread t([&] { java.env()->FindClass(kClass); });
        t.join();
      },
      "not attached");
}

}  // namespace
