// The in-process JNI string functions: UTF-16 storage, modified UTF-8 for the *UTF* forms.
#include <cstring>
#include <memory>

#include "engine/jni/InProcessJavaImpl.h"
#include "engine/jni/Utf.h"

namespace engine {
namespace {

using Impl = InProcessJava::Impl;

// Provides the JNI string functions over strings stored as UTF-16 units. Each function checks the
// calling thread, then resolves the reference through chars, which refuses anything but a live
// String. The Get*Chars functions hand out heap copies that pin registers with their kind, and the
// matching release function unpins and frees them. A buffer must therefore go back through the
// release function of its own family, exactly once, while its string reference is still live.
constexpr int kUnitsBuffer = 1;
constexpr int kUtfBuffer = 2;

const std::u16string& chars(Impl* impl, jstring text, const char* function) {
  const JavaObject& object = impl->object(text, function);
  if (object.kind != JavaObject::Kind::String)
    inProcessJavaFatal(std::string(function) + ": not a string reference");
  return object.chars;
}

const void* pin(Impl* impl, const void* buffer, int kind) {
  std::lock_guard<std::mutex> guard(impl->lock);
  impl->pinned[buffer] = kind;
  return buffer;
}

// The kind must match as well as the address: a buffer from GetStringUTFChars given to
// ReleaseStringChars aborts here, before the wrong type of array is deleted.
void unpin(Impl* impl, const void* buffer, int kind, const char* function) {
  std::lock_guard<std::mutex> guard(impl->lock);
  auto it = impl->pinned.find(buffer);
  if (it == impl->pinned.end() || it->second != kind) {
    inProcessJavaFatal(std::string(function) + ": the buffer was not handed out (released twice?)");
  }
  impl->pinned.erase(it);
}

jstring JNICALL newString(JNIEnv* env, const jchar* units, jsize length) {
  Impl* impl = Impl::of(env);
  impl->check("NewString");
  // A null buffer is accepted with length 0, which makes an empty string.
  if (length < 0 || (units == nullptr && length > 0)) inProcessJavaFatal("NewString: bad buffer or length");
  std::u16string text(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(length));
  return static_cast<jstring>(impl->newRef(JavaObject::Kind::String, "java/lang/String", std::move(text)));
}

jsize JNICALL getStringLength(JNIEnv* env, jstring text) {
  Impl* impl = Impl::of(env);
  impl->check("GetStringLength");
  return static_cast<jsize>(chars(impl, text, "GetStringLength").size());
}

const jchar* JNICALL getStringChars(JNIEnv* env, jstring text, jboolean* isCopy) {
  Impl* impl = Impl::of(env);
  impl->check("GetStringChars");
  const std::u16string& units = chars(impl, text, "GetStringChars");
  // One unit more than the string holds, for the closing zero. The text may contain zero units
  // itself, so callers should take the length from GetStringLength.
  jchar* copy = new jchar[units.size() + 1];
  std::memcpy(copy, units.data(), units.size() * sizeof(jchar));
  copy[units.size()] = 0;
  if (isCopy) *isCopy = JNI_TRUE;
  return static_cast<const jchar*>(pin(impl, copy, kUnitsBuffer));
}

void JNICALL releaseStringChars(JNIEnv* env, jstring text, const jchar* buffer) {
  Impl* impl = Impl::of(env);
  // Allowed while an exception is pending, so that cleanup code can give its buffers back before
  // the exception is cleared.
  impl->check("ReleaseStringChars", true);
  // Called for its checks alone: a deleted reference or one that is not a String aborts.
  chars(impl, text, "ReleaseStringChars");
  unpin(impl, buffer, kUnitsBuffer, "ReleaseStringChars");
  // Freed after its entry is gone. In the other order another thread could be given the same
  // address and pin it, and this call would then erase that thread's entry.
  delete[] buffer;
}

jstring JNICALL newStringUTF(JNIEnv* env, const char* bytes) {
  Impl* impl = Impl::of(env);
  impl->check("NewStringUTF");
  if (bytes == nullptr) return nullptr;
  std::optional<std::u16string> units = utf::modifiedUtf8ToUtf16(bytes);
  // NOTE: a checked JVM aborts here; standard 4-byte UTF-8 (emoji) is not modified UTF-8.
  if (!units) inProcessJavaFatal("NewStringUTF: the bytes are not modified UTF-8");
  return static_cast<jstring>(impl->newRef(JavaObject::Kind::String, "java/lang/String", std::move(*units)));
}

jsize JNICALL getStringUTFLength(JNIEnv* env, jstring text) {
  Impl* impl = Impl::of(env);
  impl->check("GetStringUTFLength");
  // Counts bytes, not units, without the closing zero. An emoji outside the basic plane has length
  // 2 in GetStringLength but 6 here, since modified UTF-8 writes each surrogate as three bytes.
  return static_cast<jsize>(utf::utf16ToModifiedUtf8(chars(impl, text, "GetStringUTFLength")).size());
}

const char* JNICALL getStringUTFChars(JNIEnv* env, jstring text, jboolean* isCopy) {
  Impl* impl = Impl::of(env);
  impl->check("GetStringUTFChars");
  std::string bytes = utf::utf16ToModifiedUtf8(chars(impl, text, "GetStringUTFChars"));
  char* copy = new char[bytes.size() + 1];
  // The extra byte copies the terminator that c_str guarantees.
  std::memcpy(copy, bytes.c_str(), bytes.size() + 1);
  if (isCopy) *isCopy = JNI_TRUE;
  return static_cast<const char*>(pin(impl, copy, kUtfBuffer));
}

void JNICALL releaseStringUTFChars(JNIEnv* env, jstring text, const char* buffer) {
  Impl* impl = Impl::of(env);
  impl->check("ReleaseStringUTFChars", true);
  chars(impl, text, "ReleaseStringUTFChars");
  unpin(impl, buffer, kUtfBuffer, "ReleaseStringUTFChars");
  delete[] buffer;
}

void JNICALL getStringRegion(JNIEnv* env, jstring text, jsize start, jsize length, jchar* out) {
  Impl* impl = Impl::of(env);
  impl->check("GetStringRegion");
  const std::u16string& units = chars(impl, text, "GetStringRegion");
  // The sum is made in size_t so that two large jsize values cannot overflow. For a string of 5
  // units, start 3 with length 2 passes, while start 4 with length 2 gives 6 and raises; out is
  // then left untouched.
  if (start < 0 || length < 0 || static_cast<size_t>(start) + static_cast<size_t>(length) > units.size()) {
    impl->setPending("java/lang/StringIndexOutOfBoundsException");
    return;
  }
  std::memcpy(out, units.data() + start, static_cast<size_t>(length) * sizeof(jchar));
}

}  // namespace

void fillInProcessStringFunctions(JNINativeInterface_& t) {
  t.NewString = newString;
  t.GetStringLength = getStringLength;
  t.GetStringChars = getStringChars;
  t.ReleaseStringChars = releaseStringChars;
  t.NewStringUTF = newStringUTF;
  t.GetStringUTFLength = getStringUTFLength;
  t.GetStringUTFChars = getStringUTFChars;
  t.ReleaseStringUTFChars = releaseStringUTFChars;
  t.GetStringRegion = getStringRegion;
}

}  // namespace engine
