// A Java side inside the process: a JNI environment and VM of our own whose static methods are
// C++ handlers, for unit tests (scripted answers, a record of every call) and the desktop host.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// A null Java reference among the values (a null String argument or answer).
struct JavaNull {
  bool operator==(const JavaNull&) const = default;
};

/// A value crossing the in-process Java side. std::monostate is "no value" (a void answer);
/// byte, char and short arrive as int32_t; strings as UTF-8.
using JavaValue = std::variant<std::monostate, JavaNull, bool, int32_t, int64_t, float, double, std::string>;

/// A readable form of a value for test messages: "abc" in quotes, null, 3, true...
std::string describeJavaValue(const JavaValue& value);

/// One static call the Java side received, arguments decoded by the method's signature.
struct JavaCallRecord {
  std::string classPath;
  std::string name;
  std::string signature;
  std::vector<JavaValue> args;

  /// "a/b/C.name(sig) ("x", 3)".
  std::string describe() const;
  bool operator==(const JavaCallRecord&) const = default;
};

/// What the in-process Java side keeps of the calls it receives. Records hold the arguments as
/// they came (log lines, documents, ids), so a long run keeps none or only the latest few.
enum class JavaCallRecording { All, Latest, Off };

/// The in-process Java side. Functions of the JNI table that the system does not use abort with
/// their name, so a new need is found at once. Like a checked JVM it aborts on misuse: a JNI
/// call from a thread that is not attached, a call while an exception is pending, a deleted or
/// unknown reference, a buffer released twice. A static method that was not defined is not
/// found (null and a pending NoSuchMethodError), as on the phone.
///
/// The thread that creates the instance is attached, like the JVM's main thread. Thread-safe.
class InProcessJava {
 public:
  /// A static method's body: gets the decoded arguments, answers a value of the signature's
  /// return type (std::monostate for V; std::string or JavaNull for a String).
  using Handler = std::function<JavaValue(const std::vector<JavaValue>& args)>;

  InProcessJava();
  /// Detaches the engine's JNI utility when it still points here.
  ~InProcessJava();
  InProcessJava(const InProcessJava&) = delete;
  InProcessJava& operator=(const InProcessJava&) = delete;

  JavaVM* vm();
  /// The environment (shared by the attached threads).
  JNIEnv* env();
  /// Makes this the VM of the engine's JNI utility.
  void install();

  /// Defines (or replaces) a static method; its class exists from then on.
  void define(const std::string& classPath, const std::string& name, const std::string& signature,
              Handler handler);
  /// A class with no methods (yet).
  void defineClass(const std::string& classPath);
  /// Removes a method: later lookups fail; method ids already handed out stop working.
  void undefine(const std::string& classPath, const std::string& name, const std::string& signature);

  /// All (the start): every call is kept; Latest: only the last `latest` calls; Off: none. Calls
  /// already kept beyond the new limit are dropped at once.
  void setCallRecording(JavaCallRecording mode, size_t latest = 0);

  /// The static calls received and kept, in order.
  std::vector<JavaCallRecord> calls() const;
  /// The calls of one method name.
  std::vector<JavaCallRecord> callsTo(const std::string& name) const;
  void clearCalls();

  /// Local references alive now (each FindClass, NewString, string answer makes one).
  size_t liveLocalRefs() const;
  /// String buffers handed out by Get*Chars and not yet released.
  size_t pinnedStrings() const;
  /// Threads attached through AttachCurrentThread since creation.
  size_t attachCount() const;

  /// Attaches the calling thread as a Java thread would be (for tests calling exports from
  /// a std::thread) and answers the environment.
  JNIEnv* attachCurrentThread();
  void detachCurrentThread();

  /// New local strings, as the Java side would pass them.
  jstring newString(std::u16string_view units);
  jstring newStringUtf8(std::string_view utf8);
  /// The UTF-16 units of a live string.
  std::u16string stringUnits(jstring text) const;

  /// Leaves a pending exception of that class on the calling thread (a handler "throws").
  void raise(const std::string& exceptionClass);
  /// Whether the calling thread has a pending exception.
  bool exceptionPending() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
