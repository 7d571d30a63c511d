// The static-call procedure over the JNI utility.
#include "engine/jni/JavaCall.h"

#include <cstring>
#include <vector>

#include "engine/jni/Jni.h"
#include "engine/jni/JniSignature.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Makes static Java calls with the arguments checked against the signature before the VM is
// touched. callVoid, callBool and callInt go through call(), which checks the fit, looks the
// method up, converts the arguments, calls and then tests for a Java exception. The raw answer
// comes back through a jvalue that the typed wrappers read only after success. exists() stops
// after the lookup.
constexpr const char* kTag = "JavaCall";

enum class Result { Void, Bool, Int };

std::string describe(const JavaMethod& m) {
  return std::string(m.classPath) + "." + m.name + m.signature;
}

// Parameters of kind B, C, S or D match no JavaArg kind, so a method that takes one is refused.
bool fits(char kind, const JavaArg& arg) {
  switch (arg.kind()) {
    case JavaArg::Kind::Int:
      return kind == 'I';
    case JavaArg::Kind::Bool:
      return kind == 'Z';
    case JavaArg::Kind::Float:
      return kind == 'F';
    case JavaArg::Kind::Long:
      return kind == 'J';
    case JavaArg::Kind::Text:
      return kind == 'L';
  }
  return false;
}

bool argumentsFit(const JavaMethod& method, std::initializer_list<JavaArg> args, Result result) {
  std::optional<JniSignature> parsed = parseJniSignature(method.signature);
  const char expectedReturn = result == Result::Void ? 'V' : result == Result::Bool ? 'Z' : 'I';
  // The return letter must match too: callBool on "(I)I" expects 'Z', finds 'I' and is refused.
  // JNI itself does not check the jvalue array or the chosen Call function against the method.
  bool ok = parsed && parsed->parameterKinds.size() == args.size() && parsed->returnKind == expectedReturn;
  if (ok) {
    size_t i = 0;
    // The size test above keeps i in range. After a mismatch the short circuit stops advancing i,
    // which no longer matters because ok stays false.
    for (const JavaArg& arg : args) ok = ok && fits(parsed->parameterKinds[i++], arg);
  }
  if (!ok) log(LogPriority::Error, kTag, "arguments do not fit " + describe(method) + "; not called");
  return ok;
}

// Local references made for one call, deleted when it ends.
class LocalRefs {
 public:
  explicit LocalRefs(JNIEnv* env) : mEnv(env) {}
  ~LocalRefs() {
    for (jobject ref : mRefs) Jni::deleteLocal(ref, mEnv);
  }
  LocalRefs(const LocalRefs&) = delete;
  LocalRefs& operator=(const LocalRefs&) = delete;
  void add(jobject ref) {
    if (ref != nullptr) mRefs.push_back(ref);
  }

 private:
  JNIEnv* mEnv;
  std::vector<jobject> mRefs;
};

jvalue toValue(const JavaArg& arg, JNIEnv* env, LocalRefs& refs) {
  jvalue v{};
  switch (arg.kind()) {
    case JavaArg::Kind::Int:
      v.i = arg.asInt();
      break;
    case JavaArg::Kind::Bool:
      v.z = arg.asBool() ? JNI_TRUE : JNI_FALSE;
      break;
    case JavaArg::Kind::Float:
      v.f = arg.asFloat();
      break;
    case JavaArg::Kind::Long:
      v.j = arg.asLong();
      break;
    case JavaArg::Kind::Text: {
      const std::optional<std::string>& text = arg.asText();
      jstring s = text ? Jni::toJava(*text, env) : nullptr;
      refs.add(s);
      v.l = s;
      break;
    }
  }
  return v;
}

// Runs the procedure; `answer` receives the raw result for Bool and Int calls.
bool call(const JavaMethod& method, std::initializer_list<JavaArg> args, Result result, jvalue* answer) {
  if (!argumentsFit(method, args, result)) return false;
  std::optional<StaticMethod> found = Jni::findStatic(method.classPath, method.name, method.signature);
  if (!found) return false;
  JNIEnv* env = found->env;
  // Declared before the conversions so that its destructor covers each return below. It runs after
  // the return expression, so the exception check comes before the deletions.
  LocalRefs refs(env);
  refs.add(found->cls);
  std::vector<jvalue> values;
  values.reserve(args.size());
  for (const JavaArg& arg : args) values.push_back(toValue(arg, env, refs));
  // A method without parameters gets a null argument array.
  const jvalue* argv = values.empty() ? nullptr : values.data();
  switch (result) {
    case Result::Void:
      env->CallStaticVoidMethodA(found->cls, found->method, argv);
      break;
    case Result::Bool:
      // Bool and Int calls need a non-null answer; only Void may pass nullptr.
      answer->z = env->CallStaticBooleanMethodA(found->cls, found->method, argv);
      break;
    case Result::Int:
      answer->i = env->CallStaticIntMethodA(found->cls, found->method, argv);
      break;
  }
  // A pending exception must be cleared before further ordinary JNI calls, and the value returned
  // by a method that threw means nothing.
  return !Jni::clearException(env, describe(method) + " threw; its answer is ignored");
}

}  // namespace

bool JavaCall::callVoid(const JavaMethod& method, std::initializer_list<JavaArg> args) {
  return call(method, args, Result::Void, nullptr);
}

std::optional<bool> JavaCall::callBool(const JavaMethod& method, std::initializer_list<JavaArg> args) {
  jvalue answer{};
  // nullopt keeps "no answer" distinct from a Java false.
  if (!call(method, args, Result::Bool, &answer)) return std::nullopt;
  return answer.z != JNI_FALSE;
}

std::optional<int> JavaCall::callInt(const JavaMethod& method, std::initializer_list<JavaArg> args) {
  jvalue answer{};
  if (!call(method, args, Result::Int, &answer)) return std::nullopt;
  return static_cast<int>(answer.i);
}

bool JavaCall::exists(const JavaMethod& method) {
  std::optional<StaticMethod> found = Jni::findStatic(method.classPath, method.name, method.signature);
  if (!found) return false;
  // No LocalRefs is at work here, so the class reference from findStatic is deleted by hand.
  Jni::deleteLocal(found->cls, found->env);
  return true;
}

}  // namespace engine
