// The in-process JNI tables: abort stubs for every slot, then classes, exceptions, references and the VM.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/jni/InProcessJavaImpl.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Builds the JNI environment and VM tables and implements their class, exception, reference and
// thread functions. fillInProcessTables first puts a stub that aborts with the function's name in
// each environment slot, then lays the implemented functions over them. The functions find their
// Impl through reserved0 of the table they were called on. Attached threads share one JNIEnv, so
// attachment and pending exceptions are kept per thread id in the Impl, under its lock.
constexpr size_t kEnvSlots = sizeof(JNINativeInterface_) / sizeof(void*);
// The table is filled below as a flat array of pointers and copied over the struct, which works
// only if the struct is a whole number of pointer-sized slots.
static_assert(sizeof(JNINativeInterface_) == kEnvSlots * sizeof(void*), "the JNI table holds pointers only");

// The function name of each slot, from the JDK header's own member offsets.
struct SlotNames {
  const char* names[kEnvSlots] = {};
  SlotNames() {
// Turns a member's byte offset into its slot index: with 8-byte pointers GetVersion, which follows
// four reserved members, is at offset 32 and so gets slot 4.
#define ENGINE_JNI_NAME(f) names[offsetof(JNINativeInterface_, f) / sizeof(void*)] = #f;
    ENGINE_JNI_FUNCTIONS(ENGINE_JNI_NAME)
#undef ENGINE_JNI_NAME
  }
};

const char* slotName(size_t index) {
  static const SlotNames table;
  // Slots without a name are the reserved members and any function a JDK header has beyond the
  // list in ENGINE_JNI_FUNCTIONS.
  return table.names[index] != nullptr ? table.names[index] : "(a slot this table does not name)";
}

// NOTE: called through the table with the real function's arguments, which it never reads.
template <size_t I>
void missingFunction() {
  // The slot index is a template argument because a stub is given nothing that tells which slot it
  // was called through; each slot needs its own function.
  inProcessJavaFatal(std::string("JNI function not provided by the in-process Java side: ") + slotName(I));
}

template <size_t... I>
void fillMissing(void** slots, std::index_sequence<I...>) {
  ((slots[I] = reinterpret_cast<void*>(&missingFunction<I>)), ...);
}

// ---- Version, classes, methods ----

jint JNICALL getVersion(JNIEnv* env) {
  InProcessJava::Impl::of(env)->check("GetVersion");
  return JNI_VERSION_1_6;
}

// Only classes made known beforehand are found. Each success makes a new local reference, even for
// the same class, so each one has to be deleted separately.
jclass JNICALL findClass(JNIEnv* env, const char* name) {
  InProcessJava::Impl* impl = InProcessJava::Impl::of(env);
  impl->check("FindClass");
  bool known = false;
  {
    std::lock_guard<std::mutex> guard(impl->lock);
    known = name != nullptr && impl->classes.count(name) > 0;
  }
  if (!known) {
    // Raised after the block above has released the lock, as the other failure paths in these
    // lookups do.
    impl->setPending("java/lang/NoClassDefFoundError");
    return nullptr;
  }
  return static_cast<jclass>(impl->newRef(JavaObject::Kind::Class, name));
}

jmethodID JNICALL getStaticMethodID(JNIEnv* env, jclass cls, const char* name, const char* sig) {
  InProcessJava::Impl* impl = InProcessJava::Impl::of(env);
  impl->check("GetStaticMethodID");
  const JavaObject& classObject = impl->object(cls, "GetStaticMethodID");
  if (classObject.kind != JavaObject::Kind::Class)
    inProcessJavaFatal("GetStaticMethodID: not a class reference");
  JavaMethodEntry* entry = nullptr;
  {
    std::lock_guard<std::mutex> guard(impl->lock);
    auto it = impl->methodIndex.find({classObject.className, name ? name : "", sig ? sig : ""});
    // An entry can be in the index yet undefined; it then counts as not found, the same as a
    // signature that differs in one letter.
    if (it != impl->methodIndex.end() && it->second->defined) entry = it->second;
  }
  if (entry == nullptr) {
    impl->setPending("java/lang/NoSuchMethodError");
    return nullptr;
  }
  // The id is the address of the entry itself, which the CallStatic functions later look for among
  // the known entries.
  return reinterpret_cast<jmethodID>(entry);
}

// ---- Exceptions ----

jboolean JNICALL exceptionCheck(JNIEnv* env) {
  InProcessJava::Impl* impl = InProcessJava::Impl::of(env);
  // Pending exceptions are allowed here and in the other exception functions; otherwise asking
  // about one would itself abort.
  impl->check("ExceptionCheck", true);
  std::lock_guard<std::mutex> guard(impl->lock);
  return impl->pending.count(std::this_thread::get_id()) > 0 ? JNI_TRUE : JNI_FALSE;
}

void JNICALL exceptionClear(JNIEnv* env) {
  InProcessJava::Impl* impl = InProcessJava::Impl::of(env);
  impl->check("ExceptionClear", true);
  std::lock_guard<std::mutex> guard(impl->lock);
  impl->pending.erase(std::this_thread::get_id());
}

// Leaves the exception pending, so the caller still has to clear it. The result is a new local
// reference on each call, or null when nothing is pending.
jthrowable JNICALL exceptionOccurred(JNIEnv* env) {
  InProcessJava::Impl* impl = InProcessJava::Impl::of(env);
  impl->check("ExceptionOccurred", true);
  std::string name;
  {
    std::lock_guard<std::mutex> guard(impl->lock);
    auto it = impl->pending.find(std::this_thread::get_id());
    if (it == impl->pending.end()) return nullptr;
    // Copied out so that the reference can be made after the lock is released.
    name = it->second;
  }
  return static_cast<jthrowable>(impl->newRef(JavaObject::Kind::Throwable, name));
}

void JNICALL exceptionDescribe(JNIEnv* env) {
  InProcessJava::Impl* impl = InProcessJava::Impl::of(env);
  impl->check("ExceptionDescribe", true);
  std::string name;
  {
    std::lock_guard<std::mutex> guard(impl->lock);
    auto it = impl->pending.find(std::this_thread::get_id());
    if (it == impl->pending.end()) return;
    name = it->second;
    impl->pending.erase(it);  // as the JVM does, describing clears it
  }
  log(LogPriority::Warn, "InProcessJava", "pending exception " + name);
}

// ---- References ----

void JNICALL deleteLocalRef(JNIEnv* env, jobject ref) {
  InProcessJava::Impl* impl = InProcessJava::Impl::of(env);
  impl->check("DeleteLocalRef", true);
  if (ref == nullptr) return;
  const JavaObject* object = reinterpret_cast<const JavaObject*>(ref);
  {
    std::lock_guard<std::mutex> guard(impl->lock);
    // Erasing by address before touching the object means a stale pointer is not dereferenced, and
    // of two threads deleting one reference only one gets past this line.
    if (impl->live.erase(object) == 0)
      inProcessJavaFatal("DeleteLocalRef: the reference is not live (deleted twice?)");
  }
  delete object;
}

jboolean JNICALL isSameObject(JNIEnv* env, jobject a, jobject b) {
  InProcessJava::Impl::of(env)->check("IsSameObject");
  return a == b ? JNI_TRUE : JNI_FALSE;
}

jint JNICALL getJavaVM(JNIEnv* env, JavaVM** vm) {
  InProcessJava::Impl* impl = InProcessJava::Impl::of(env);
  impl->check("GetJavaVM");
  *vm = &impl->vmObject;
  return JNI_OK;
}

// ---- The VM ----

jint JNICALL destroyJavaVM(JavaVM*) {
  return JNI_ERR;  // the owner of the in-process side ends it, not the system
}

jint JNICALL attachCurrentThread(JavaVM* vm, void** penv, void*) {
  InProcessJava::Impl* impl = InProcessJava::Impl::of(vm);
  {
    std::lock_guard<std::mutex> guard(impl->lock);
    // A thread that is already attached is not counted again: attach twice gives 1, while attach,
    // detach, attach gives 2.
    if (impl->attached.insert(std::this_thread::get_id()).second) ++impl->attachCount;
  }
  *penv = &impl->envObject;
  return JNI_OK;
}

jint JNICALL detachCurrentThread(JavaVM* vm) {
  InProcessJava::Impl* impl = InProcessJava::Impl::of(vm);
  std::lock_guard<std::mutex> guard(impl->lock);
  impl->attached.erase(std::this_thread::get_id());
  // The exception goes with the attachment; if it stayed, a later attach under the same thread id
  // would start with it pending. Detaching a thread that is not attached changes nothing and still
  // answers JNI_OK.
  impl->pending.erase(std::this_thread::get_id());
  return JNI_OK;
}

jint JNICALL getEnv(JavaVM* vm, void** penv, jint version) {
  InProcessJava::Impl* impl = InProcessJava::Impl::of(vm);
  *penv = nullptr;
  // The version is judged before the attachment, so a too new version answers JNI_EVERSION on a
  // detached thread as well. On both failures the caller's pointer has already been set to null.
  if (version > JNI_VERSION_10) return JNI_EVERSION;
  std::lock_guard<std::mutex> guard(impl->lock);
  if (impl->attached.count(std::this_thread::get_id()) == 0) return JNI_EDETACHED;
  *penv = &impl->envObject;
  return JNI_OK;
}

}  // namespace

void inProcessJavaFatal(const std::string& message) {
  std::fprintf(stderr, "InProcessJava: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

// The order matters: the stubs cover the whole environment table, so they must go in before the
// reserved members and the implemented functions. The Impl must not move afterwards, because the
// tables and the two JNI objects hold addresses inside it.
void fillInProcessTables(InProcessJava::Impl& impl) {
  void* slots[kEnvSlots];
  fillMissing(slots, std::make_index_sequence<kEnvSlots>());
  std::memcpy(&impl.envTable, slots, sizeof slots);
  JNINativeInterface_& t = impl.envTable;
  // Impl::of reads this member back, so every implemented function depends on it.
  t.reserved0 = &impl;
  t.reserved1 = nullptr;
  t.reserved2 = nullptr;
  t.reserved3 = nullptr;
  t.GetVersion = getVersion;
  t.FindClass = findClass;
  t.GetStaticMethodID = getStaticMethodID;
  t.ExceptionCheck = exceptionCheck;
  t.ExceptionClear = exceptionClear;
  t.ExceptionOccurred = exceptionOccurred;
  t.ExceptionDescribe = exceptionDescribe;
  t.DeleteLocalRef = deleteLocalRef;
  t.IsSameObject = isSameObject;
  t.GetJavaVM = getJavaVM;
  fillInProcessStringFunctions(t);
  fillInProcessCallFunctions(t);

  JNIInvokeInterface_& v = impl.vmTable;
  v.reserved0 = &impl;
  v.reserved1 = nullptr;
  v.reserved2 = nullptr;
  v.DestroyJavaVM = destroyJavaVM;
  v.AttachCurrentThread = attachCurrentThread;
  v.DetachCurrentThread = detachCurrentThread;
  v.GetEnv = getEnv;
  // Daemon threads are attached in the same way and count in attachCount too.
  v.AttachCurrentThreadAsDaemon = attachCurrentThread;

  impl.envObject.functions = &impl.envTable;
  impl.vmObject.functions = &impl.vmTable;
}

}  // namespace engine
