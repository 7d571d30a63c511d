// Test support for the native bridge: an in-process Java side that knows every method the game
// calls (each records its call and answers a default), on a fresh runtime and manual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/foundation/AdService.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "engine/base/Object.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/jni/InProcessJava.h"
#include "engine/jni/Jni.h"

namespace bridge_test {

using engine::JavaCallRecord;
using engine::JavaMethod;
using engine::JavaNull;
using engine::JavaValue;

/// The default answer of a method by its return type: true, 1 (never 0: a live handle), "".
inline JavaValue defaultAnswer(const char* signature) {
  switch (std::strchr(signature, ')')[1]) {
    case 'Z':
      return true;
    case 'I':
      return int32_t{1};
    case 'L':
      return std::string();
    default:
      return JavaValue();
  }
}

inline std::string text(const char* s) {
  return std::string(s);
}

/// The expected record of one call.
inline JavaCallRecord call(const JavaMethod& m, std::vector<JavaValue> args = {}) {
  return JavaCallRecord{m.classPath, m.name, m.signature, std::move(args)};
}

/// Every call of a list, one per line, for failure messages.
inline std::string describe(const std::vector<JavaCallRecord>& calls) {
  std::string out;
  for (const JavaCallRecord& c : calls) out += "  " + c.describe() + "\n";
  return out.empty() ? "  (no call)\n" : out;
}

/// The in-process Java side with every method the native side knows.
class JavaSide {
 public:
  JavaSide() {
    java.install();
    for (const JavaMethod& m : JavaMethods::all()) {
      JavaValue answer = defaultAnswer(m.signature);
      java.define(m.classPath, m.name, m.signature,
                  [answer](const std::vector<JavaValue>&) { return answer; });
    }
    answerWith(JavaMethods::getStatusbarHeight, int32_t{0});
    answerWith(JavaMethods::getAndroidOSVersion, int32_t{21});
  }
  void answer(const JavaMethod& m, engine::InProcessJava::Handler handler) {
    java.define(m.classPath, m.name, m.signature, std::move(handler));
  }
  void answerWith(const JavaMethod& m, JavaValue value) {
    answer(m, [value](const std::vector<JavaValue>&) { return value; });
  }
  void remove(const JavaMethod& m) { java.undefine(m.classPath, m.name, m.signature); }
  void removeAll() {
    for (const JavaMethod& m : JavaMethods::all()) remove(m);
  }
  /// The calls of one method (class, name and signature).
  std::vector<JavaCallRecord> callsTo(const JavaMethod& m) const {
    std::vector<JavaCallRecord> out;
    for (const JavaCallRecord& c : java.calls()) {
      if (c.classPath == m.classPath && c.name == m.name && c.signature == m.signature) out.push_back(c);
    }
    return out;
  }

  engine::InProcessJava java;
};

constexpr double kWallStart = 1700000000.0;
constexpr float kFrame = 0.025f;

/// A fresh run for each case: runtime, manual clock, bridge state, and a Java side.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Clock::useManual(kWallStart);
    engine::Runtime::instance().reset();
    engine::Jni::resetMissingLog();
    MyOSService::resetState();
    AdService::resetState();
    side = std::make_unique<JavaSide>();
  }
  void TearDown() override {
    side.reset();
    MyOSService::resetState();
    AdService::resetState();
    engine::Runtime::instance().reset();
    engine::ReleasePool::instance().drain();
    engine::Clock::useReal();
  }
  /// A view with the frame size and (when given) a show-all design size.
  void useView(engine::Size frame, engine::Size design = engine::Size()) {
    engine::View* view = engine::View::create("test", frame);
    if (design.width > 0)
      view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
    engine::Runtime::instance().setView(view);
  }
  engine::InProcessJava& java() { return side->java; }

  /// Runs `body` on a new thread attached to the Java side, as a platform thread would call, and
  /// waits for it to finish.
  void fromJavaThread(const std::function<void(JNIEnv*)>& body) {
    std::thread t([&] {
      JNIEnv* env = java().attachCurrentThread();
      body(env);
      java().detachCurrentThread();
    });
    t.join();
  }
  /// One frame of the game thread.
  static void step() { engine::Runtime::instance().step(kFrame); }

  std::unique_ptr<JavaSide> side;
};

}  // namespace bridge_test
