// The native side against a real JVM running the Java stand-in: every static method the game
// calls is found with its exact signature, texts cross intact, and the Java side reaches every
// export of the native library by its Java name.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "engine/jni/JavaCall.h"
#include "engine/jni/Jni.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// NOTE: under AddressSanitizer the leak check is off in this program alone: the JVM keeps what it
// allocates until the process ends, and cannot be unloaded. Everything else is still checked in
// the JVM (the native library's memory errors included); the leaks of the exports themselves are
// checked by the JNI tests, which call the same exports in process.
extern "C" int __lsan_is_turned_off() {
  return 1;
}
#endif
#endif

namespace {

// One JVM per process (the JDK cannot create a second), made on first use.
JNIEnv* jvm() {
  static JavaVM* vm = nullptr;
  static JNIEnv* env = nullptr;
  if (vm != nullptr) return env;
  std::string classPath = std::string("-Djava.class.path=") + STAND_IN_CLASSES + ":" + CHECK_CLASSES;
  std::vector<JavaVMOption> options(3);
  options[0].optionString = classPath.data();
  options[1].optionString = const_cast<char*>("-Xcheck:jni");
  options[2].optionString = const_cast<char*>("-Xrs");
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  args.ignoreUnrecognized = JNI_FALSE;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    vm = nullptr;
    return nullptr;
  }
  engine::Jni::setVm(vm);
  return env;
}

std::string describe(const engine::JavaMethod& m) {
  return std::string(m.classPath) + "." + m.name + m.signature;
}

// The calls the stand-in noted, oldest first.
std::vector<std::string> standInCalls(JNIEnv* env) {
  std::vector<std::string> out;
  jclass cls = env->FindClass("jp/co/tarvello/util/StandIn");
  if (cls == nullptr) return out;
  jmethodID calls = env->GetStaticMethodID(cls, "calls", "()[Ljava/lang/String;");
  auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(cls, calls));
  if (env->ExceptionCheck() || array == nullptr) {
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return out;
  }
  const jsize n = env->GetArrayLength(array);
  for (jsize i = 0; i < n; ++i) {
    auto line = static_cast<jstring>(env->GetObjectArrayElement(array, i));
    out.push_back(engine::Jni::fromJava(line, env));
    env->DeleteLocalRef(line);
  }
  env->DeleteLocalRef(array);
  env->DeleteLocalRef(cls);
  return out;
}

class JavaContractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env = jvm();
    ASSERT_NE(env, nullptr) << "could not start a JVM";
    engine::Jni::setVm(nullptr);
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    engine::Jni::setVm(vm);
    MyOSService::resetState();
  }
  JNIEnv* env = nullptr;
};

TEST_F(JavaContractTest, EveryStaticMethodTheGameCallsIsFound) {
  for (const engine::JavaMethod& m : JavaMethods::calledByTheGame()) {
    EXPECT_TRUE(engine::JavaCall::exists(m)) << "the Java side lacks " << describe(m);
  }
}

TEST_F(JavaContractTest, TheMethodsOnlyUnusedWrappersReachAreFoundToo) {
  for (const engine::JavaMethod& m : JavaMethods::all()) {
    EXPECT_TRUE(engine::JavaCall::exists(m)) << "the Java side lacks " << describe(m);
  }
}

TEST_F(JavaContractTest, ANameWithTheWrongSignatureIsNotFound) {
  const engine::JavaMethod wrong{JavaMethods::OS_SERVICE, "openURL", "(Ljava/lang/String;)V"};
  EXPECT_FALSE(engine::JavaCall::exists(wrong));
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JavaContractTest, TextsAndAnswersCrossTheRealJvm) {
  const std::string text = "ログ \xF0\x9F\x82\xA1 end";  // kana and a playing card outside the BMP
  MyOSService::log(text);
  EXPECT_TRUE(MyOSService::openURL("https://example.com/a?b=c"));
  const int viewId = MyOSService::createWebView("https://example.com/", {0, 0}, {10, 10});
  EXPECT_NE(viewId, 0);
  MyOSService::postSNS(2, "shared", std::nullopt);
  std::vector<std::string> calls = standInCalls(env);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "log(\"" + text + "\")"), calls.end());
  EXPECT_EQ(calls.back(), "postSNS(2, \"shared\", null)");
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JavaContractTest, TheJavaSideReachesEveryExportByItsJavaName) {
  jclass check = env->FindClass("contract/ExportCheck");
  ASSERT_NE(check, nullptr);
  // NOTE: loaded from Java code, so the library belongs to the class loader of the stand-in classes.
  jmethodID load = env->GetStaticMethodID(check, "load", "(Ljava/lang/String;)V");
  jstring path = env->NewStringUTF(NATIVE_LIBRARY);
  env->CallStaticVoidMethod(check, load, path);
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    FAIL() << "the JVM could not load " << NATIVE_LIBRARY;
  }
  jmethodID problems = env->GetStaticMethodID(check, "problems", "()Ljava/lang/String;");
  auto answer = static_cast<jstring>(env->CallStaticObjectMethod(check, problems));
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    FAIL() << "the export check threw";
  }
  EXPECT_EQ(engine::Jni::fromJava(answer, env), "");
  env->DeleteLocalRef(answer);
  env->DeleteLocalRef(path);
  env->DeleteLocalRef(check);
}

}  // namespace
