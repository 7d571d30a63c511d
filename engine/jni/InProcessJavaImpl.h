// Internals of the in-process Java side shared by its source files (not for other areas).
#pragma once

#include <jni.h>

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/jni/InProcessJava.h"

namespace engine {

/// Every function of the JNI table, in the order of the JDK's jni.h.
// NOTE: left as written: the formatter does not settle on one layout of this long list.
// clang-format off
#define ENGINE_JNI_FUNCTIONS(X) \
  X(GetVersion) X(DefineClass) X(FindClass) X(FromReflectedMethod) X(FromReflectedField) \
  X(ToReflectedMethod) X(GetSuperclass) X(IsAssignableFrom) X(ToReflectedField) X(Throw) X(ThrowNew) \
  X(ExceptionOccurred) X(ExceptionDescribe) X(ExceptionClear) X(FatalError) X(PushLocalFrame) \
  X(PopLocalFrame) X(NewGlobalRef) X(DeleteGlobalRef) X(DeleteLocalRef) X(IsSameObject) X(NewLocalRef) \
  X(EnsureLocalCapacity) X(AllocObject) X(NewObject) X(NewObjectV) X(NewObjectA) X(GetObjectClass) \
  X(IsInstanceOf) X(GetMethodID) X(CallObjectMethod) X(CallObjectMethodV) X(CallObjectMethodA) \
  X(CallBooleanMethod) X(CallBooleanMethodV) X(CallBooleanMethodA) X(CallByteMethod) X(CallByteMethodV) \
  X(CallByteMethodA) X(CallCharMethod) X(CallCharMethodV) X(CallCharMethodA) X(CallShortMethod) \
  X(CallShortMethodV) X(CallShortMethodA) X(CallIntMethod) X(CallIntMethodV) X(CallIntMethodA) \
  X(CallLongMethod) X(CallLongMethodV) X(CallLongMethodA) X(CallFloatMethod) X(CallFloatMethodV) \
  X(CallFloatMethodA) X(CallDoubleMethod) X(CallDoubleMethodV) X(CallDoubleMethodA) X(CallVoidMethod) \
  X(CallVoidMethodV) X(CallVoidMethodA) X(CallNonvirtualObjectMethod) X(CallNonvirtualObjectMethodV) \
  X(CallNonvirtualObjectMethodA) X(CallNonvirtualBooleanMethod) X(CallNonvirtualBooleanMethodV) \
  X(CallNonvirtualBooleanMethodA) X(CallNonvirtualByteMethod) X(CallNonvirtualByteMethodV) \
  X(CallNonvirtualByteMethodA) X(CallNonvirtualCharMethod) X(CallNonvirtualCharMethodV) \
  X(CallNonvirtualCharMethodA) X(CallNonvirtualShortMethod) X(CallNonvirtualShortMethodV) \
  X(CallNonvirtualShortMethodA) X(CallNonvirtualIntMethod) X(CallNonvirtualIntMethodV) \
  X(CallNonvirtualIntMethodA) X(CallNonvirtualLongMethod) X(CallNonvirtualLongMethodV) \
  X(CallNonvirtualLongMethodA) X(CallNonvirtualFloatMethod) X(CallNonvirtualFloatMethodV) \
  X(CallNonvirtualFloatMethodA) X(CallNonvirtualDoubleMethod) X(CallNonvirtualDoubleMethodV) \
  X(CallNonvirtualDoubleMethodA) X(CallNonvirtualVoidMethod) X(CallNonvirtualVoidMethodV) \
  X(CallNonvirtualVoidMethodA) X(GetFieldID) X(GetObjectField) X(GetBooleanField) X(GetByteField) \
  X(GetCharField) X(GetShortField) X(GetIntField) X(GetLongField) X(GetFloatField) X(GetDoubleField) \
  X(SetObjectField) X(SetBooleanField) X(SetByteField) X(SetCharField) X(SetShortField) X(SetIntField) \
  X(SetLongField) X(SetFloatField) X(SetDoubleField) X(GetStaticMethodID) X(CallStaticObjectMethod) \
  X(CallStaticObjectMethodV) X(CallStaticObjectMethodA) X(CallStaticBooleanMethod) \
  X(CallStaticBooleanMethodV) X(CallStaticBooleanMethodA) X(CallStaticByteMethod) X(CallStaticByteMethodV) \
  X(CallStaticByteMethodA) X(CallStaticCharMethod) X(CallStaticCharMethodV) X(CallStaticCharMethodA) \
  X(CallStaticShortMethod) X(CallStaticShortMethodV) X(CallStaticShortMethodA) X(CallStaticIntMethod) \
  X(CallStaticIntMethodV) X(CallStaticIntMethodA) X(CallStaticLongMethod) X(CallStaticLongMethodV) \
  X(CallStaticLongMethodA) X(CallStaticFloatMethod) X(CallStaticFloatMethodV) X(CallStaticFloatMethodA) \
  X(CallStaticDoubleMethod) X(CallStaticDoubleMethodV) X(CallStaticDoubleMethodA) X(CallStaticVoidMethod) \
  X(CallStaticVoidMethodV) X(CallStaticVoidMethodA) X(GetStaticFieldID) X(GetStaticObjectField) \
  X(GetStaticBooleanField) X(GetStaticByteField) X(GetStaticCharField) X(GetStaticShortField) \
  X(GetStaticIntField) X(GetStaticLongField) X(GetStaticFloatField) X(GetStaticDoubleField) \
  X(SetStaticObjectField) X(SetStaticBooleanField) X(SetStaticByteField) X(SetStaticCharField) \
  X(SetStaticShortField) X(SetStaticIntField) X(SetStaticLongField) X(SetStaticFloatField) \
  X(SetStaticDoubleField) X(NewString) X(GetStringLength) X(GetStringChars) X(ReleaseStringChars) \
  X(NewStringUTF) X(GetStringUTFLength) X(GetStringUTFChars) X(ReleaseStringUTFChars) X(GetArrayLength) \
  X(NewObjectArray) X(GetObjectArrayElement) X(SetObjectArrayElement) X(NewBooleanArray) X(NewByteArray) \
  X(NewCharArray) X(NewShortArray) X(NewIntArray) X(NewLongArray) X(NewFloatArray) X(NewDoubleArray) \
  X(GetBooleanArrayElements) X(GetByteArrayElements) X(GetCharArrayElements) X(GetShortArrayElements) \
  X(GetIntArrayElements) X(GetLongArrayElements) X(GetFloatArrayElements) X(GetDoubleArrayElements) \
  X(ReleaseBooleanArrayElements) X(ReleaseByteArrayElements) X(ReleaseCharArrayElements) \
  X(ReleaseShortArrayElements) X(ReleaseIntArrayElements) X(ReleaseLongArrayElements) \
  X(ReleaseFloatArrayElements) X(ReleaseDoubleArrayElements) X(GetBooleanArrayRegion) X(GetByteArrayRegion) \
  X(GetCharArrayRegion) X(GetShortArrayRegion) X(GetIntArrayRegion) X(GetLongArrayRegion) \
  X(GetFloatArrayRegion) X(GetDoubleArrayRegion) X(SetBooleanArrayRegion) X(SetByteArrayRegion) \
  X(SetCharArrayRegion) X(SetShortArrayRegion) X(SetIntArrayRegion) X(SetLongArrayRegion) \
  X(SetFloatArrayRegion) X(SetDoubleArrayRegion) X(RegisterNatives) X(UnregisterNatives) X(MonitorEnter) \
  X(MonitorExit) X(GetJavaVM) X(GetStringRegion) X(GetStringUTFRegion) X(GetPrimitiveArrayCritical) \
  X(ReleasePrimitiveArrayCritical) X(GetStringCritical) X(ReleaseStringCritical) X(NewWeakGlobalRef) \
  X(DeleteWeakGlobalRef) X(ExceptionCheck) X(NewDirectByteBuffer) X(GetDirectBufferAddress) \
  X(GetDirectBufferCapacity) X(GetObjectRefType) X(GetModule)
// clang-format on

/// A Java object behind a reference: each local reference is its own object.
struct JavaObject {
  enum class Kind { Class, String, Throwable };
  Kind kind;
  std::string className;  // Class: the class path; Throwable: the exception class
  std::u16string chars;   // String
};

struct JavaMethodEntry {
  std::string classPath;
  std::string name;
  std::string signature;
  std::string parameterKinds;  // one letter per parameter ('L' for objects and arrays)
  char returnKind = 'V';
  InProcessJava::Handler handler;
  bool defined = true;
};

struct InProcessJava::Impl {
  JNINativeInterface_ envTable{};
  JNIInvokeInterface_ vmTable{};
  JNIEnv envObject{};
  JavaVM vmObject{};

  mutable std::mutex lock;
  std::set<std::string> classes;
  std::deque<JavaMethodEntry> methods;  // stable addresses: a jmethodID points into it
  std::map<std::tuple<std::string, std::string, std::string>, JavaMethodEntry*> methodIndex;
  std::unordered_set<const JavaObject*> live;
  std::unordered_map<const void*, int> pinned;     // buffer → 1 (UTF-16) or 2 (modified UTF-8)
  std::map<std::thread::id, std::string> pending;  // thread → exception class
  std::set<std::thread::id> attached;
  size_t attachCount = 0;
  std::deque<JavaCallRecord> records;
  JavaCallRecording recording = JavaCallRecording::All;
  size_t latestKept = 0;

  /// Keeps a record as the recording mode says (the lock held).
  void keep(JavaCallRecord record);
  /// Drops the oldest records beyond the mode's limit (the lock held).
  void trimRecords();

  static Impl* of(JNIEnv* env) { return static_cast<Impl*>(env->functions->reserved0); }
  static Impl* of(JavaVM* vm) { return static_cast<Impl*>(vm->functions->reserved0); }

  /// Aborts with the function's name when the calling thread is not attached or (unless
  /// `allowPending`) has a pending exception, as a checked JVM does.
  void check(const char* function, bool allowPending = false) const;
  jobject newRef(JavaObject::Kind kind, std::string className, std::u16string chars = {});
  /// The live object behind a reference; aborts for an unknown or deleted one.
  const JavaObject& object(jobject ref, const char* function) const;
  void setPending(const std::string& exceptionClass);
};

/// Ends the process with a message naming the JNI function (misuse or a missing function).
[[noreturn]] void inProcessJavaFatal(const std::string& message);

/// Fills the environment and VM tables: every slot first aborts with its name, then the
/// implemented functions take their places.
void fillInProcessTables(InProcessJava::Impl& impl);
void fillInProcessStringFunctions(JNINativeInterface_& table);
void fillInProcessCallFunctions(JNINativeInterface_& table);

}  // namespace engine
