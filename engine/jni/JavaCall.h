// The one procedure for calling a static Java method: look up, convert texts, call, release.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace engine {

/// A static Java method by class path ("a/b/C"), name and JNI signature.
struct JavaMethod {
  const char* classPath;
  const char* name;
  const char* signature;
};

/// One argument of a static call: int (I), bool (Z), float (F), 64-bit (J) or text (String,
/// possibly null). Each must match its place in the method's signature.
class JavaArg {
 public:
  enum class Kind { Int, Bool, Float, Long, Text };

  JavaArg(int value) : mKind(Kind::Int), mInt(value) {}
  JavaArg(bool value) : mKind(Kind::Bool), mBool(value) {}
  JavaArg(float value) : mKind(Kind::Float), mFloat(value) {}
  JavaArg(long long value) : mKind(Kind::Long), mLong(value) {}
  JavaArg(const std::string& text) : mKind(Kind::Text), mText(text) {}
  /// A null pointer gives a null Java string.
  JavaArg(const char* text)
      : mKind(Kind::Text), mText(text ? std::optional<std::string>(text) : std::nullopt) {}
  JavaArg(const std::optional<std::string>& text) : mKind(Kind::Text), mText(text) {}

  Kind kind() const { return mKind; }
  int asInt() const { return mInt; }
  bool asBool() const { return mBool; }
  float asFloat() const { return mFloat; }
  long long asLong() const { return mLong; }
  const std::optional<std::string>& asText() const { return mText; }

 private:
  Kind mKind;
  int mInt = 0;
  bool mBool = false;
  float mFloat = 0;
  long long mLong = 0;
  std::optional<std::string> mText;
};

/// Static calls following one procedure: look the method up (a missing one makes the call do
/// nothing and answer nullopt / false); make Java strings of the texts; call; delete every
/// local reference; a Java exception thrown by the method is cleared and logged and counts
/// as no answer. Arguments that do not fit the signature are refused with a log line.
class JavaCall {
 public:
  /// True when the method was found and called.
  static bool callVoid(const JavaMethod& method, std::initializer_list<JavaArg> args = {});
  /// The method's answer; nullopt when missing (or when it threw).
  static std::optional<bool> callBool(const JavaMethod& method, std::initializer_list<JavaArg> args = {});
  static std::optional<int> callInt(const JavaMethod& method, std::initializer_list<JavaArg> args = {});
  /// Whether the method can be found (lookup only; nothing is called).
  static bool exists(const JavaMethod& method);
};

}  // namespace engine
