// The JNI utility over whatever VM was set: lookups, attachment of native threads, strings.
#include "engine/jni/Jni.h"

#include <atomic>
#include <mutex>
#include <set>

#include "engine/jni/Utf.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Keeps one VM pointer for the process and derives each thread's JNIEnv from it, since a JNIEnv is
// valid only on its own thread. env() attaches a thread the VM does not know and records that in a
// thread-local, whose destructor detaches it. The lookups and string conversions build on env(),
// and failed lookups pass through a mutex-guarded set that limits their logging. setVm has to come
// before the first lookup that is meant to succeed.
constexpr const char* kTag = "Jni";

std::atomic<JavaVM*> gVm{nullptr};

std::mutex& missingMutex() {
  static std::mutex m;
  return m;
}

std::set<std::string>& missingLogged() {
  static std::set<std::string> names;
  return names;
}

// Logs a missing class or method once per run, so a platform without it does not flood the log.
void logMissingOnce(const std::string& what) {
  {
    std::lock_guard<std::mutex> guard(missingMutex());
    // insert() reports false for a name already in the set. The guard's scope ends before log(),
    // so the mutex is not held while the line is written.
    if (!missingLogged().insert(what).second) return;
  }
  log(LogPriority::Warn, kTag, "Java side lacks " + what + "; the call does nothing");
}

// Detaches a thread that env() attached, when that thread ends.
struct AttachedThread {
  // Stays null on threads that env() did not attach, such as Java's own, so their end triggers no
  // detach here.
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    // NOTE: only while the same VM is still the engine's; a VM replaced in between is gone.
    if (vm != nullptr && gVm.load() == vm) vm->DetachCurrentThread();
  }
};

thread_local AttachedThread tAttached;

JNIEnv* orCurrent(JNIEnv* env) {
  return env != nullptr ? env : Jni::env();
}

}  // namespace

void Jni::setVm(JavaVM* vm) {
  gVm.store(vm);
}

JavaVM* Jni::vm() {
  return gVm.load();
}

JNIEnv* Jni::env() {
  JavaVM* vm = gVm.load();
  if (vm == nullptr) return nullptr;
  void* env = nullptr;
  jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
  // A thread that is already attached leaves here without touching tAttached; whoever attached it
  // remains responsible for detaching it.
  if (status == JNI_OK) return static_cast<JNIEnv*>(env);
  if (status != JNI_EDETACHED) {
    logf(LogPriority::Error, kTag, "GetEnv failed (%d)", static_cast<int>(status));
    return nullptr;
  }
  JNIEnv* attached = nullptr;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK ||
      attached == nullptr) {
    log(LogPriority::Error, kTag, "could not attach this thread to the Java VM");
    return nullptr;
  }
  tAttached.vm = vm;
  return attached;
}

std::optional<StaticMethod> Jni::findStatic(const std::string& classPath, const std::string& name,
                                            const std::string& signature) {
  JNIEnv* env = Jni::env();
  if (env == nullptr) {
    logMissingOnce("a Java VM (" + classPath + "." + name + ")");
    return std::nullopt;
  }
  jclass cls = env->FindClass(classPath.c_str());
  if (cls == nullptr) {
    // FindClass leaves a Java exception pending when it fails. The empty context clears it
    // silently, as logMissingOnce does the reporting.
    clearException(env, "");
    logMissingOnce("class " + classPath);
    return std::nullopt;
  }
  jmethodID method = env->GetStaticMethodID(cls, name.c_str(), signature.c_str());
  if (method == nullptr) {
    clearException(env, "");
    // The caller receives no StaticMethod on this path, so the class reference must be released
    // here.
    env->DeleteLocalRef(cls);
    logMissingOnce("method " + classPath + "." + name + signature);
    return std::nullopt;
  }
  return StaticMethod{env, cls, method};
}

jstring Jni::toJava(const std::string& utf8, JNIEnv* env) {
  env = orCurrent(env);
  if (env == nullptr) return nullptr;
  size_t invalid = 0;
  std::u16string units = utf::utf8ToUtf16(utf8, &invalid);
  if (invalid > 0) {
    logf(LogPriority::Warn, kTag, "text for Java was not UTF-8: %zu sequence(s) replaced", invalid);
  }
  // NewString takes an explicit length, so a U+0000 inside the text does not cut it short.
  jstring text =
      env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  if (text == nullptr) clearException(env, "NewString failed");
  return text;
}

jstring Jni::toJavaOrNull(const char* utf8, JNIEnv* env) {
  if (utf8 == nullptr) return nullptr;
  return toJava(std::string(utf8), env);
}

std::string Jni::fromJava(jstring text, JNIEnv* env) {
  if (text == nullptr) return std::string();
  env = orCurrent(env);
  if (env == nullptr) return std::string();
  const jsize length = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (chars == nullptr) {
    clearException(env, "GetStringChars failed");
    return std::string();
  }
  size_t invalid = 0;
  // The characters from GetStringChars need not end in a zero, hence the view with an explicit
  // length. The conversion copies them, which allows the release right after.
  std::string utf8 = utf::utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length)), &invalid);
  env->ReleaseStringChars(text, chars);
  if (invalid > 0) {
    logf(LogPriority::Warn, kTag, "text from Java held %zu unpaired surrogate(s), replaced", invalid);
  }
  return utf8;
}

void Jni::deleteLocal(jobject ref, JNIEnv* env) {
  if (ref == nullptr) return;
  env = orCurrent(env);
  if (env == nullptr) return;
  env->DeleteLocalRef(ref);
}

bool Jni::clearException(JNIEnv* env, const std::string& context) {
  // False means nothing was pending, which call() in JavaCall.cpp takes as a successful call.
  if (env == nullptr || !env->ExceptionCheck()) return false;
  env->ExceptionClear();
  if (!context.empty()) log(LogPriority::Warn, kTag, "Java exception cleared: " + context);
  return true;
}

void Jni::resetMissingLog() {
  std::lock_guard<std::mutex> guard(missingMutex());
  missingLogged().clear();
}

}  // namespace engine
