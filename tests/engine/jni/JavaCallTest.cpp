// The static-call procedure: arguments by signature, answers, defaults for missing methods,
// thrown exceptions, and no local reference left behind.
#include "engine/jni/JavaCall.h"

#include <gtest/gtest.h>

#include "JniTestSupport.h"
#include "engine/jni/InProcessJava.h"
#include "engine/jni/Jni.h"

namespace {

using engine::InProcessJava;
using engine::JavaCall;
using engine::JavaMethod;
using engine::JavaNull;
using engine::JavaValue;

// Runs static Java calls against an in-process Java side whose methods are lambdas, then checks
// what reached them and what came back. SetUp installs that side and defines three methods, while
// kMissing stays undefined for the lookups that must fail. The tests read shared state afterwards:
// the recorded calls, the pending exception, the captured log and the count of live local
// references, which has to return to zero.
constexpr const char* kClass = "jp/example/Helpers";
constexpr JavaMethod kMixed{kClass, "mixed", "(ILjava/lang/String;ZFJLjava/lang/String;)V"};
constexpr JavaMethod kAsk{kClass, "ask", "(Ljava/lang/String;)Z"};
constexpr JavaMethod kCount{kClass, "count", "()I"};
constexpr JavaMethod kMissing{kClass, "absent", "()V"};

class JavaCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Missing methods are logged once, and that memory lives outside the fixture. Without the
    // reset, a line expected here could already have been spent by an earlier test.
    engine::Jni::resetMissingLog();
    java.install();
    java.define(kClass, "mixed", kMixed.signature, [](const std::vector<JavaValue>&) { return JavaValue(); });
    java.define(kClass, "ask", kAsk.signature, [](const std::vector<JavaValue>& args) {
      // std::get throws when args[0] holds another type, so this lambda relies on ill-fitting
      // arguments being refused before the call.
      return JavaValue(std::get<std::string>(args[0]) == "yes");
    });
    java.define(kClass, "count", kCount.signature,
                [](const std::vector<JavaValue>&) { return JavaValue(int32_t{42}); });
  }
  InProcessJava java;
};

TEST_F(JavaCallTest, PassesEveryArgumentKindInSignatureOrder) {
  EXPECT_TRUE(
      JavaCall::callVoid(kMixed, {7, std::string("t\xF0\x9F\x98\x80"), true, 1.5f, 1LL << 40, nullptr}));
  ASSERT_EQ(java.calls().size(), 1u);
  const engine::JavaCallRecord call = java.calls()[0];
  EXPECT_EQ(call.classPath, kClass);
  EXPECT_EQ(call.name, "mixed");
  EXPECT_EQ(call.signature, kMixed.signature);
  const std::vector<JavaValue> expected = {
      int32_t{7}, std::string("t\xF0\x9F\x98\x80"), true, 1.5f, int64_t{1} << 40, JavaNull{}};
  EXPECT_EQ(call.args, expected) << call.describe();
  EXPECT_EQ(java.liveLocalRefs(), 0u);
}

TEST_F(JavaCallTest, ReadsTheAnswers) {
  EXPECT_EQ(JavaCall::callBool(kAsk, {"yes"}), std::optional<bool>(true));
  EXPECT_EQ(JavaCall::callBool(kAsk, {"no"}), std::optional<bool>(false));
  EXPECT_EQ(JavaCall::callInt(kCount), std::optional<int>(42));
  EXPECT_EQ(java.liveLocalRefs(), 0u);
}

TEST_F(JavaCallTest, AMissingMethodCallsNothing) {
  jni_test::LogLines logs;
  EXPECT_FALSE(JavaCall::callVoid(kMissing));
  EXPECT_FALSE(JavaCall::exists(kMissing));
  java.undefine(kClass, "count", "()I");
  // An absent method gives nullopt rather than 0, so callers can tell it from a real answer of
  // zero.
  EXPECT_EQ(JavaCall::callInt(kCount), std::nullopt);
  EXPECT_TRUE(java.calls().empty());
  EXPECT_FALSE(java.exceptionPending());
  EXPECT_TRUE(logs.contains("jp/example/Helpers.count()I"));
  EXPECT_TRUE(JavaCall::exists(kAsk));
  EXPECT_EQ(java.liveLocalRefs(), 0u);
}

TEST_F(JavaCallTest, AThrownExceptionIsClearedAndGivesNoAnswer) {
  java.define(kClass, "count", kCount.signature, [this](const std::vector<JavaValue>&) {
    // The lambda still returns 1 after raising, so the nullopt below shows that an answer is
    // dropped when an exception is pending.
    java.raise("java/lang/RuntimeException");
    return JavaValue(int32_t{1});
  });
  jni_test::LogLines logs;
  EXPECT_EQ(JavaCall::callInt(kCount), std::nullopt);
  EXPECT_FALSE(java.exceptionPending());
  EXPECT_TRUE(logs.contains("threw"));
  EXPECT_EQ(java.liveLocalRefs(), 0u);
}

TEST_F(JavaCallTest, ArgumentsThatDoNotFitAreRefused) {
  jni_test::LogLines logs;
  EXPECT_FALSE(JavaCall::callVoid(kMixed, {7}));              // too few
  EXPECT_EQ(JavaCall::callBool(kAsk, {3}), std::nullopt);     // int where a String goes
  EXPECT_EQ(JavaCall::callInt(kAsk, {"yes"}), std::nullopt);  // the method answers Z, not I
  EXPECT_TRUE(java.calls().empty());
  EXPECT_EQ(logs.lines().size(), 3u);
}

}  // namespace
