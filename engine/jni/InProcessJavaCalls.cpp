// The in-process JNI static calls: arguments decoded by signature, handlers run, answers checked.
#include <cstdarg>
#include <utility>

#include "engine/jni/InProcessJavaImpl.h"
#include "engine/jni/Utf.h"

namespace engine {
namespace {

using Impl = InProcessJava::Impl;

// Runs the static calls made through the JNI table against C++ handlers. The variadic, V and A
// forms of a call end in callList or callArray, where method checks the id, the class and the
// return kind before the arguments are decoded by the entry's parameterKinds. invoke then records
// the call, runs the handler without the lock and leaves its answer to answerValue, which turns it
// into a jvalue. Misuse ends the process through inProcessJavaFatal, while an exception left
// pending by a handler gives the caller a zero result.
JavaValue objectArgument(Impl* impl, jobject ref, const char* function) {
  if (ref == nullptr) return JavaNull{};
  const JavaObject& object = impl->object(ref, function);
  if (object.kind != JavaObject::Kind::String) {
    inProcessJavaFatal(std::string(function) + ": only String objects can be passed to the in-process side");
  }
  return utf::utf16ToUtf8(object.chars);
}

// Walks parameterKinds in order, because a va_list carries no types and each va_arg must name the
// type really passed: for the kinds "ILF" it reads an int, a jobject and a double. It consumes a
// copy, so the caller's own list is still the caller's to end.
std::vector<JavaValue> decodeList(Impl* impl, const JavaMethodEntry& m, va_list list, const char* function) {
  std::vector<JavaValue> args;
  va_list copy;
  va_copy(copy, list);
  for (char kind : m.parameterKinds) {
    switch (kind) {
      case 'Z':
        // Variadic arguments narrower than int arrive promoted to int, so naming jboolean, jbyte,
        // jchar or jshort in va_arg would be undefined behaviour.
        args.emplace_back(va_arg(copy, int) != 0);
        break;
      case 'B':
      case 'C':
      case 'S':
      case 'I':
        args.emplace_back(static_cast<int32_t>(va_arg(copy, int)));
        break;
      case 'J':
        args.emplace_back(static_cast<int64_t>(va_arg(copy, jlong)));
        break;
      case 'F':
        // A float travels through a variadic call as a double; the cast back selects the float
        // alternative of JavaValue, which is what a handler expects for 'F'.
        args.emplace_back(static_cast<float>(va_arg(copy, double)));
        break;
      case 'D':
        args.emplace_back(va_arg(copy, double));
        break;
      default:
        args.push_back(objectArgument(impl, va_arg(copy, jobject), function));
        break;
    }
  }
  va_end(copy);
  return args;
}

// Array elements are not promoted as variadic ones are, so the kind just selects the union member
// to read. A null array is accepted when the method has no parameters.
std::vector<JavaValue> decodeArray(Impl* impl, const JavaMethodEntry& m, const jvalue* values,
                                   const char* function) {
  std::vector<JavaValue> args;
  if (values == nullptr && !m.parameterKinds.empty())
    inProcessJavaFatal(std::string(function) + ": no argument array");
  size_t i = 0;
  for (char kind : m.parameterKinds) {
    const jvalue& v = values[i++];
    switch (kind) {
      case 'Z':
        args.emplace_back(v.z != JNI_FALSE);
        break;
      case 'B':
        // The small integer types are widened explicitly so that they land in the int32_t
        // alternative, the same one decodeList produces; records of both call forms therefore
        // compare equal.
        args.emplace_back(static_cast<int32_t>(v.b));
        break;
      case 'C':
        args.emplace_back(static_cast<int32_t>(v.c));
        break;
      case 'S':
        args.emplace_back(static_cast<int32_t>(v.s));
        break;
      case 'I':
        args.emplace_back(static_cast<int32_t>(v.i));
        break;
      case 'J':
        args.emplace_back(static_cast<int64_t>(v.j));
        break;
      case 'F':
        args.emplace_back(v.f);
        break;
      case 'D':
        args.emplace_back(v.d);
        break;
      default:
        args.push_back(objectArgument(impl, v.l, function));
        break;
    }
  }
  return args;
}

// The method behind an id, after the checks a checked JVM makes.
const JavaMethodEntry& method(Impl* impl, jclass cls, jmethodID id, char wantReturn, const char* function) {
  impl->check(function);
  const JavaMethodEntry* entry = reinterpret_cast<const JavaMethodEntry*>(id);
  bool known = false;
  {
    std::lock_guard<std::mutex> guard(impl->lock);
    // The id is compared by address and not dereferenced until it is found here, since an unknown
    // one could point anywhere. The deque keeps its entries in place, which is what lets an
    // entry's address serve as the id.
    for (const JavaMethodEntry& m : impl->methods) known = known || &m == entry;
  }
  if (!known) inProcessJavaFatal(std::string(function) + ": unknown method id");
  // An undefined method keeps its entry, so an old id passes the search above and is refused here
  // with the method's name.
  if (!entry->defined) inProcessJavaFatal(std::string(function) + ": " + entry->name + " was undefined");
  const JavaObject& classObject = impl->object(cls, function);
  if (classObject.kind != JavaObject::Kind::Class || classObject.className != entry->classPath) {
    inProcessJavaFatal(std::string(function) + ": the class does not own " + entry->name);
  }
  // The wanted letter comes from the JNI function used: CallStaticIntMethod passes 'I', so a
  // method returning 'J' stops here instead of having its long read through the int member.
  if (entry->returnKind != wantReturn) {
    inProcessJavaFatal(std::string(function) + " used on " + entry->classPath + "." + entry->name +
                       entry->signature);
  }
  return *entry;
}

[[noreturn]] void wrongAnswer(const JavaMethodEntry& m) {
  inProcessJavaFatal("the handler of " + m.classPath + "." + m.name + m.signature +
                     " answered the wrong type");
}

// Matches the answer's alternative to returnKind without converting: for 'J' an int32_t answer
// aborts, so the handler must answer an int64_t. A string answer becomes a new local reference
// that stays live until it is deleted.
jvalue answerValue(Impl* impl, const JavaMethodEntry& m, const JavaValue& answer) {
  jvalue v{};
  switch (m.returnKind) {
    case 'V':
      if (!std::holds_alternative<std::monostate>(answer)) wrongAnswer(m);
      return v;
    case 'Z':
      if (!std::holds_alternative<bool>(answer)) wrongAnswer(m);
      v.z = std::get<bool>(answer) ? JNI_TRUE : JNI_FALSE;
      return v;
    case 'B':
    case 'C':
    case 'S':
    case 'I':
      if (!std::holds_alternative<int32_t>(answer)) wrongAnswer(m);
      v.i = std::get<int32_t>(answer);
      // Narrowed by a plain cast with no range check: an answer of 200 for 'B' reaches the caller
      // as -56. The matching member must be set because the caller reads b, c or s, not i.
      if (m.returnKind == 'B') v.b = static_cast<jbyte>(v.i);
      if (m.returnKind == 'C') v.c = static_cast<jchar>(v.i);
      if (m.returnKind == 'S') v.s = static_cast<jshort>(v.i);
      return v;
    case 'J':
      if (!std::holds_alternative<int64_t>(answer)) wrongAnswer(m);
      v.j = std::get<int64_t>(answer);
      return v;
    case 'F':
      if (!std::holds_alternative<float>(answer)) wrongAnswer(m);
      v.f = std::get<float>(answer);
      return v;
    case 'D':
      if (!std::holds_alternative<double>(answer)) wrongAnswer(m);
      v.d = std::get<double>(answer);
      return v;
    default:
      // The jvalue was zeroed at the top, so its object member is already a null reference.
      if (std::holds_alternative<JavaNull>(answer)) return v;
      if (!std::holds_alternative<std::string>(answer)) wrongAnswer(m);
      v.l = impl->newRef(JavaObject::Kind::String, "java/lang/String",
                         utf::utf8ToUtf16(std::get<std::string>(answer)));
      return v;
  }
}

jvalue invoke(Impl* impl, const JavaMethodEntry& m, std::vector<JavaValue> args) {
  InProcessJava::Handler handler;
  {
    std::lock_guard<std::mutex> guard(impl->lock);
    // Recorded before the handler runs, so a call that raises is kept too, and nested calls made
    // by the handler come after it in the record.
    impl->keep(JavaCallRecord{m.classPath, m.name, m.signature, args});
    // Copied so that replacing or undefining the method during the call cannot destroy the
    // function being run.
    handler = m.handler;
  }
  // NOTE: run unlocked: a handler may call back into the system, which calls Java again.
  JavaValue answer = handler ? handler(args) : JavaValue();
  {
    std::lock_guard<std::mutex> guard(impl->lock);
    // A pending exception wins over the answer, which is then not type-checked: a handler can
    // raise and return an empty JavaValue even where a String is due.
    if (impl->pending.count(std::this_thread::get_id()) > 0) return jvalue{};
  }
  return answerValue(impl, m, answer);
}

// The kind is the return letter the calling function stands for. method must run before
// decodeList, because reading the list with the kinds of an unchecked entry could take the wrong
// types from it.
jvalue callList(JNIEnv* env, jclass cls, jmethodID id, va_list list, char kind, const char* function) {
  Impl* impl = Impl::of(env);
  const JavaMethodEntry& m = method(impl, cls, id, kind, function);
  return invoke(impl, m, decodeList(impl, m, list, function));
}

jvalue callArray(JNIEnv* env, jclass cls, jmethodID id, const jvalue* values, char kind,
                 const char* function) {
  Impl* impl = Impl::of(env);
  const JavaMethodEntry& m = method(impl, cls, id, kind, function);
  return invoke(impl, m, decodeArray(impl, m, values, function));
}

// Defines the V, A and variadic functions for one return type; field names the jvalue member that
// holds the result. The variadic one stores the result first, because va_end has to run before it
// returns.
#define ENGINE_STATIC_CALLS(Type, jtype, kind, field)                                               \
  jtype JNICALL callStatic##Type##MethodV(JNIEnv* env, jclass cls, jmethodID id, va_list list) {    \
    return callList(env, cls, id, list, kind, "CallStatic" #Type "MethodV").field;                  \
  }                                                                                                 \
  jtype JNICALL callStatic##Type##MethodA(JNIEnv* env, jclass cls, jmethodID id, const jvalue* v) { \
    return callArray(env, cls, id, v, kind, "CallStatic" #Type "MethodA").field;                    \
  }                                                                                                 \
  jtype JNICALL callStatic##Type##Method(JNIEnv* env, jclass cls, jmethodID id, ...) {              \
    va_list list;                                                                                   \
    va_start(list, id);                                                                             \
    jvalue v = callList(env, cls, id, list, kind, "CallStatic" #Type "Method");                     \
    va_end(list);                                                                                   \
    return v.field;                                                                                 \
  }

ENGINE_STATIC_CALLS(Object, jobject, 'L', l)
ENGINE_STATIC_CALLS(Boolean, jboolean, 'Z', z)
ENGINE_STATIC_CALLS(Byte, jbyte, 'B', b)
ENGINE_STATIC_CALLS(Char, jchar, 'C', c)
ENGINE_STATIC_CALLS(Short, jshort, 'S', s)
ENGINE_STATIC_CALLS(Int, jint, 'I', i)
ENGINE_STATIC_CALLS(Long, jlong, 'J', j)
ENGINE_STATIC_CALLS(Float, jfloat, 'F', f)
ENGINE_STATIC_CALLS(Double, jdouble, 'D', d)
#undef ENGINE_STATIC_CALLS

void JNICALL callStaticVoidMethodV(JNIEnv* env, jclass cls, jmethodID id, va_list list) {
  // Void has its own three functions because a jvalue has no member to return for it; the zero
  // jvalue is dropped.
  callList(env, cls, id, list, 'V', "CallStaticVoidMethodV");
}

void JNICALL callStaticVoidMethodA(JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
  callArray(env, cls, id, values, 'V', "CallStaticVoidMethodA");
}

void JNICALL callStaticVoidMethod(JNIEnv* env, jclass cls, jmethodID id, ...) {
  va_list list;
  va_start(list, id);
  callList(env, cls, id, list, 'V', "CallStaticVoidMethod");
  va_end(list);
}

}  // namespace

// Overwrites three abort stubs per return type, so it has to run after the table was filled with
// them. The instance call functions, such as CallObjectMethod, are not touched here.
void fillInProcessCallFunctions(JNINativeInterface_& t) {
#define ENGINE_FILL(Type)                                  \
  t.CallStatic##Type##Method = callStatic##Type##Method;   \
  t.CallStatic##Type##MethodV = callStatic##Type##MethodV; \
  t.CallStatic##Type##MethodA = callStatic##Type##MethodA;
  ENGINE_FILL(Object)
  ENGINE_FILL(Boolean)
  ENGINE_FILL(Byte)
  ENGINE_FILL(Char)
  ENGINE_FILL(Short)
  ENGINE_FILL(Int)
  ENGINE_FILL(Long)
  ENGINE_FILL(Float)
  ENGINE_FILL(Double)
  ENGINE_FILL(Void)
#undef ENGINE_FILL
}

}  // namespace engine
