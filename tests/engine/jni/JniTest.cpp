// The JNI utility against the in-process Java side: lookups, thread attachment, real UTF-16 strings.
#include "engine/jni/Jni.h"

#include <gtest/gtest.h>

#include <thread>

#include "JniTestSupport.h"
#include "engine/jni/InProcessJava.h"

namespace {

using engine::InProcessJava;
using engine::JavaValue;
using engine::Jni;

// Exercises the lower JNI layer directly: finding a static method, converting strings and clearing
// exceptions. SetUp installs an in-process Java side with a single method, ping, and the tests
// then vary the class, the name, the signature, the VM or the calling thread. Whoever receives a
// local reference has to delete it, so most tests end by counting the live ones.
constexpr const char* kClass = "jp/example/Helpers";

class JniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Jni::resetMissingLog();
    java.install();
    java.define(kClass, "ping", "()V", [](const std::vector<JavaValue>&) { return JavaValue(); });
  }
  InProcessJava java;
};

TEST_F(JniTest, FindsADefinedStaticMethodWithALocalClassReference) {
  std::optional<engine::StaticMethod> found = Jni::findStatic(kClass, "ping", "()V");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->env, java.env());
  EXPECT_NE(found->cls, nullptr);
  EXPECT_NE(found->method, nullptr);
  // The count is 1 because a method ID is not a reference in JNI; just the class is, and the
  // caller must release it.
  EXPECT_EQ(java.liveLocalRefs(), 1u);
  Jni::deleteLocal(found->cls);
  EXPECT_EQ(java.liveLocalRefs(), 0u);
}

TEST_F(JniTest, AFailedLookupClearsTheExceptionAndIsLoggedOnce) {
  jni_test::LogLines logs;
  struct Case {
    const char* cls;
    const char* name;
    const char* sig;
  };
  const Case cases[] = {
      {"jp/example/Missing", "ping", "()V"},  // no such class
      {kClass, "pong", "()V"},                // no such method
      {kClass, "ping", "(I)V"},               // the name exists, the signature does not
  };
  // Each case is looked up twice, so six lookups may leave three log lines. The pending exception
  // is checked after the first lookup, because JNI calls made with one pending are not allowed in
  // general.
  for (const Case& c : cases) {
    EXPECT_FALSE(Jni::findStatic(c.cls, c.name, c.sig)) << c.name << c.sig;
    EXPECT_FALSE(java.exceptionPending());
    EXPECT_FALSE(Jni::findStatic(c.cls, c.name, c.sig));
  }
  EXPECT_EQ(java.liveLocalRefs(), 0u);  // the class reference of a failed method lookup is gone
  EXPECT_EQ(logs.lines().size(), 3u);   // once per missing method, not once per call
  EXPECT_TRUE(logs.contains("jp/example/Helpers.ping(I)V"));
}

TEST_F(JniTest, NoVmMeansNoMethod) {
  Jni::setVm(nullptr);
  EXPECT_EQ(Jni::env(), nullptr);
  EXPECT_FALSE(Jni::findStatic(kClass, "ping", "()V"));
  EXPECT_EQ(Jni::toJava("x"), nullptr);
  EXPECT_EQ(Jni::fromJava(nullptr), "");
}

TEST_F(JniTest, ANativeThreadIsAttachedWhenItLooksUp) {
  // The worker writes this flag and the test reads it after join(), which orders the two accesses
  // without a lock.
  bool found = false;
  std::thread worker([&] {
    std::optional<engine::StaticMethod> m = Jni::findStatic(kClass, "ping", "()V");
    found = m.has_value();
    // A JNI local reference is valid only in the thread that got it, so the worker deletes it
    // through its own env before it ends.
    if (m) Jni::deleteLocal(m->cls, m->env);
  });
  worker.join();
  EXPECT_TRUE(found);
  EXPECT_EQ(java.attachCount(), 1u);
}

TEST_F(JniTest, StringsCrossAsRealUtf16) {
  // The text is 14 bytes of UTF-8 but 6 UTF-16 units: three kana, a space and a surrogate pair for
  // the card.
  const std::string text = "\xE3\x82\xB7\xE3\x82\xA7\xE3\x82\xA2 \xF0\x9F\x83\x8F";  // シェア 🃏
  jstring s = Jni::toJava(text);
  EXPECT_EQ(java.stringUnits(s), std::u16string(u"\u30B7\u30A7\u30A2 \xD83C\xDCCF"));
  EXPECT_EQ(Jni::fromJava(s), text);
  EXPECT_EQ(java.pinnedStrings(), 0u);
  Jni::deleteLocal(s);
  EXPECT_EQ(java.liveLocalRefs(), 0u);
}

TEST_F(JniTest, BadTextIsReplacedWithALogLine) {
  jni_test::LogLines logs;
  jstring fromBadUtf8 = Jni::toJava("ok\xFF");
  EXPECT_EQ(java.stringUnits(fromBadUtf8), std::u16string(u"ok\uFFFD"));
  EXPECT_TRUE(logs.contains("not UTF-8"));

  // Built from raw units, because well-formed UTF-8 cannot carry a lone surrogate.
  jstring loneSurrogate = java.newString(std::u16string(u"a\xD800"));
  EXPECT_EQ(Jni::fromJava(loneSurrogate), "a\xEF\xBF\xBD");
  EXPECT_TRUE(logs.contains("unpaired surrogate"));

  EXPECT_EQ(Jni::fromJava(nullptr), "");
  EXPECT_EQ(Jni::toJavaOrNull(nullptr), nullptr);
  Jni::deleteLocal(fromBadUtf8);
  Jni::deleteLocal(loneSurrogate);
  // Deleting null must be harmless, so that a caller can release the result of a failed conversion
  // without a check.
  Jni::deleteLocal(nullptr);
  EXPECT_EQ(java.liveLocalRefs(), 0u);
}

TEST_F(JniTest, ClearExceptionReportsWhetherOneWasPending) {
  EXPECT_FALSE(Jni::clearException(java.env(), "nothing"));
  java.raise("java/lang/IllegalStateException");
  jni_test::LogLines logs;
  EXPECT_TRUE(Jni::clearException(java.env(), "while testing"));
  EXPECT_FALSE(java.exceptionPending());
  EXPECT_TRUE(logs.contains("while testing"));
}

}  // namespace
