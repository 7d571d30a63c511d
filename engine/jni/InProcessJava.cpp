// The in-process Java side: classes and handlers by name, the call record and reference checks.
#include "engine/jni/InProcessJava.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/jni/InProcessJavaImpl.h"
#include "engine/jni/Jni.h"
#include "engine/jni/JniSignature.h"
#include "engine/jni/Utf.h"

namespace engine {
namespace {

// Parameter letters and return letter of a signature; aborts on a malformed one (a test bug).
void parseSignature(const std::string& signature, std::string* kinds, char* returnKind) {
  std::optional<JniSignature> parsed = parseJniSignature(signature);
  if (!parsed) inProcessJavaFatal("malformed signature " + signature);
  *kinds = parsed->parameterKinds;
  *returnKind = parsed->returnKind;
}

}  // namespace

// Suffixes and quotes tell equal-looking values of different types apart: int 7 gives 7, long 7
// gives 7L, float 1.5 gives 1.5f and double 1.5 gives 1.5.
std::string describeJavaValue(const JavaValue& value) {
  struct Describe {
    std::string operator()(std::monostate) const { return "void"; }
    std::string operator()(JavaNull) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(int64_t j) const { return std::to_string(j) + "L"; }
    std::string operator()(float f) const {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%gf", static_cast<double>(f));
      return buf;
    }
    std::string operator()(double d) const {
      // %g writes six significant digits, at most 13 characters as in -1.23457e-308, so 32 is
      // ample. Values that differ only beyond those digits read the same.
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", d);
      return buf;
    }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
  };
  return std::visit(Describe{}, value);
}

// For class a/B, method f, signature (IZ)V and the arguments 3 and true, the text is a/B.f(IZ)V
// (3, true).
std::string JavaCallRecord::describe() const {
  std::string text = classPath + "." + name + signature + " (";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ", ";
    text += describeJavaValue(args[i]);
  }
  return text + ")";
}

// ---- Impl ----

void InProcessJava::Impl::check(const char* function, bool allowPending) const {
  // Attachment and pending exceptions are both kept per thread, so the calling thread's id is the
  // key to each. JNI permits only a few functions while an exception is pending, such as
  // ExceptionClear and DeleteLocalRef; allowPending is for those.
  std::lock_guard<std::mutex> guard(lock);
  const std::thread::id self = std::this_thread::get_id();
  if (attached.count(self) == 0) {
    inProcessJavaFatal(std::string(function) + " called from a thread that is not attached to the VM");
  }
  if (!allowPending && pending.count(self) > 0) {
    inProcessJavaFatal(std::string(function) + " called with a pending exception (" + pending.at(self) + ")");
  }
}

// The reference handed out is the object's own address. Being in live is what makes it valid, and
// whatever is still there at the end is deleted by the destructor.
jobject InProcessJava::Impl::newRef(JavaObject::Kind kind, std::string className, std::u16string chars) {
  JavaObject* object = new JavaObject{kind, std::move(className), std::move(chars)};
  std::lock_guard<std::mutex> guard(lock);
  live.insert(object);
  return reinterpret_cast<jobject>(object);
}

const JavaObject& InProcessJava::Impl::object(jobject ref, const char* function) const {
  const JavaObject* object = reinterpret_cast<const JavaObject*>(ref);
  std::lock_guard<std::mutex> guard(lock);
  // The pointer is looked up before it is followed, so a deleted reference stops with a message
  // instead of reading freed memory. The lock ends on return, so the result holds only while the
  // object stays live.
  if (ref == nullptr || live.count(object) == 0) {
    inProcessJavaFatal(std::string(function) + ": the reference is null, deleted or unknown");
  }
  return *object;
}

void InProcessJava::Impl::setPending(const std::string& exceptionClass) {
  std::lock_guard<std::mutex> guard(lock);
  // A thread has one pending exception at a time; a later one replaces it.
  pending[std::this_thread::get_id()] = exceptionClass;
}

// ---- InProcessJava ----

InProcessJava::InProcessJava() : mImpl(std::make_unique<Impl>()) {
  fillInProcessTables(*mImpl);
  // The constructing thread counts as attached from the start, without raising attachCount.
  mImpl->attached.insert(std::this_thread::get_id());
}

InProcessJava::~InProcessJava() {
  // Unhooks only its own VM, so one installed later by another instance stays in place.
  if (Jni::vm() == &mImpl->vmObject) Jni::setVm(nullptr);
  for (const JavaObject* object : mImpl->live) delete object;
  for (const auto& [buffer, kind] : mImpl->pinned) {
    // The stored kind tells how the buffer was allocated: delete[] needs the same element type,
    // jchar for 1 and char otherwise.
    if (kind == 1) {
      delete[] static_cast<const jchar*>(buffer);
    } else {
      delete[] static_cast<const char*>(buffer);
    }
  }
}

JavaVM* InProcessJava::vm() {
  return &mImpl->vmObject;
}

JNIEnv* InProcessJava::env() {
  return &mImpl->envObject;
}

void InProcessJava::install() {
  Jni::setVm(vm());
}

void InProcessJava::define(const std::string& classPath, const std::string& name,
                           const std::string& signature, Handler handler) {
  std::string kinds;
  char returnKind = 'V';
  // Parsed before the lock and before any change, so a malformed signature registers nothing.
  parseSignature(signature, &kinds, &returnKind);
  std::lock_guard<std::mutex> guard(mImpl->lock);
  mImpl->classes.insert(classPath);
  auto key = std::make_tuple(classPath, name, signature);
  auto it = mImpl->methodIndex.find(key);
  if (it != mImpl->methodIndex.end()) {
    // Redefining fills the existing entry in place, so pointers to it stay good. It also revives
    // an entry that undefine() switched off.
    it->second->handler = std::move(handler);
    it->second->defined = true;
    return;
  }
  mImpl->methods.push_back(
      JavaMethodEntry{classPath, name, signature, kinds, returnKind, std::move(handler), true});
  // The index keeps the entry's address, so methods needs a container that does not move its
  // elements as it grows; a vector would leave earlier pointers dangling.
  mImpl->methodIndex[key] = &mImpl->methods.back();
}

void InProcessJava::defineClass(const std::string& classPath) {
  std::lock_guard<std::mutex> guard(mImpl->lock);
  mImpl->classes.insert(classPath);
}

void InProcessJava::undefine(const std::string& classPath, const std::string& name,
                             const std::string& signature) {
  std::lock_guard<std::mutex> guard(mImpl->lock);
  auto it = mImpl->methodIndex.find(std::make_tuple(classPath, name, signature));
  // The entry is only marked, not erased, and its class stays known. An unknown method is ignored.
  if (it != mImpl->methodIndex.end()) it->second->defined = false;
}

// Takes no lock itself, so the caller must already hold it; the same goes for trimRecords().
void InProcessJava::Impl::keep(JavaCallRecord record) {
  if (recording == JavaCallRecording::Off) return;
  records.push_back(std::move(record));
  trimRecords();
}

void InProcessJava::Impl::trimRecords() {
  // Starting from the current size means that All drops nothing. With Latest and latestKept at 2,
  // the records a, b, c become b, c.
  size_t limit = records.size();
  switch (recording) {
    case JavaCallRecording::All:
      break;
    case JavaCallRecording::Latest:
      limit = latestKept;
      break;
    case JavaCallRecording::Off:
      limit = 0;
      break;
  }
  while (records.size() > limit) records.pop_front();
}

void InProcessJava::setCallRecording(JavaCallRecording mode, size_t latest) {
  std::lock_guard<std::mutex> guard(mImpl->lock);
  mImpl->recording = mode;
  mImpl->latestKept = latest;
  // The new mode acts at once on records already kept: Off empties them, and Latest drops the
  // oldest beyond its limit.
  mImpl->trimRecords();
}

std::vector<JavaCallRecord> InProcessJava::calls() const {
  std::lock_guard<std::mutex> guard(mImpl->lock);
  return std::vector<JavaCallRecord>(mImpl->records.begin(), mImpl->records.end());
}

std::vector<JavaCallRecord> InProcessJava::callsTo(const std::string& name) const {
  std::lock_guard<std::mutex> guard(mImpl->lock);
  std::vector<JavaCallRecord> out;
  for (const JavaCallRecord& r : mImpl->records) {
    if (r.name == name) out.push_back(r);
  }
  return out;
}

void InProcessJava::clearCalls() {
  std::lock_guard<std::mutex> guard(mImpl->lock);
  mImpl->records.clear();
}

size_t InProcessJava::liveLocalRefs() const {
  std::lock_guard<std::mutex> guard(mImpl->lock);
  return mImpl->live.size();
}

size_t InProcessJava::pinnedStrings() const {
  std::lock_guard<std::mutex> guard(mImpl->lock);
  return mImpl->pinned.size();
}

size_t InProcessJava::attachCount() const {
  std::lock_guard<std::mutex> guard(mImpl->lock);
  return mImpl->attachCount;
}

JNIEnv* InProcessJava::attachCurrentThread() {
  void* env = nullptr;
  // Goes through the VM's function table, as native code does, so both share the same bookkeeping.
  mImpl->vmTable.AttachCurrentThread(vm(), &env, nullptr);
  return static_cast<JNIEnv*>(env);
}

void InProcessJava::detachCurrentThread() {
  mImpl->vmTable.DetachCurrentThread(vm());
}

jstring InProcessJava::newString(std::u16string_view units) {
  // The units are copied as given, so an unpaired surrogate is kept. Each call adds one live
  // reference.
  return static_cast<jstring>(
      mImpl->newRef(JavaObject::Kind::String, "java/lang/String", std::u16string(units)));
}

jstring InProcessJava::newStringUtf8(std::string_view utf8) {
  return newString(utf::utf8ToUtf16(utf8));
}

std::u16string InProcessJava::stringUnits(jstring text) const {
  const JavaObject& object = mImpl->object(text, "stringUnits");
  // Returns a copy, which outlives the reference.
  return object.chars;
}

// Marks the exception for the calling thread only. Nothing is thrown in C++, so the caller runs on
// and must return or clear it by itself.
void InProcessJava::raise(const std::string& exceptionClass) {
  mImpl->setPending(exceptionClass);
}

bool InProcessJava::exceptionPending() const {
  std::lock_guard<std::mutex> guard(mImpl->lock);
  return mImpl->pending.count(std::this_thread::get_id()) > 0;
}

}  // namespace engine
