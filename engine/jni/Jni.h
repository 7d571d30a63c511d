// The JNI utility: the Java VM, static-method lookup with the calling thread's environment, strings.
#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace engine {

/// A static Java method found for the calling thread. `cls` is a local reference the caller
/// deletes (deleteLocal) when the call is done.
struct StaticMethod {
  JNIEnv* env = nullptr;
  jclass cls = nullptr;
  jmethodID method = nullptr;
};

/// Process-wide access to the Java side: a real JVM (set from JNI_OnLoad) or the in-process one.
class Jni {
 public:
  /// The VM every lookup uses; null detaches the engine from Java (every lookup then fails).
  static void setVm(JavaVM* vm);
  static JavaVM* vm();

  /// The calling thread's environment, attaching a thread the VM does not know yet (it is
  /// detached again when the thread ends). Null without a VM or when attaching fails.
  static JNIEnv* env();

  /// Looks up a static method by class path ("a/b/C"), name and JNI signature. A failed lookup
  /// clears the pending Java exception, logs the missing method once per run and answers nullopt.
  static std::optional<StaticMethod> findStatic(const std::string& classPath, const std::string& name,
                                                const std::string& signature);

  /// A new local Java string of UTF-8 text, through real UTF-16 (characters outside the BMP
  /// survive). Ill-formed bytes become U+FFFD with a log line. Null without an environment.
  static jstring toJava(const std::string& utf8, JNIEnv* env = nullptr);
  /// As toJava; a null text gives a null Java string.
  static jstring toJavaOrNull(const char* utf8, JNIEnv* env = nullptr);
  /// The UTF-8 copy of a Java string; "" for null. Unpaired surrogates become U+FFFD with a log line.
  static std::string fromJava(jstring text, JNIEnv* env = nullptr);

  /// Deletes a local reference; null references are ignored.
  static void deleteLocal(jobject ref, JNIEnv* env = nullptr);

  /// Clears a pending Java exception, logging `context` at warning priority; true when one was pending.
  static bool clearException(JNIEnv* env, const std::string& context);

  /// Forgets which missing methods were already logged (tests).
  static void resetMissingLog();
};

}  // namespace engine
