// Helpers shared by the export files: reading answers safely, and no C++ exception into Java.
#pragma once

#include <jni.h>

#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace exports {

inline constexpr const char* kTag = "JavaExports";

/// A Java boolean; a value that is neither JNI_FALSE nor JNI_TRUE is logged and taken as true.
inline bool readFlag(jboolean value, const char* exportName) {
  if (value != JNI_FALSE && value != JNI_TRUE) {
    engine::logf(engine::LogPriority::Warn, kTag, "%s: answer code %d is not a boolean; taken as true",
                 exportName, static_cast<int>(value));
  }
  return value != JNI_FALSE;
}

/// Runs an export's body; an escaping exception is logged and `fallback` answered instead.
/// NOTE: a C++ exception must never unwind into the Java caller.
template <class Result, class Body>
Result shielded(const char* exportName, Result fallback, Body&& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    engine::logf(engine::LogPriority::Error, kTag, "%s failed: %s", exportName, e.what());
  } catch (...) {
    engine::logf(engine::LogPriority::Error, kTag, "%s failed", exportName);
  }
  return fallback;
}

template <class Body>
void shieldedVoid(const char* exportName, Body&& body) {
  shielded(exportName, 0, [&] {
    body();
    return 0;
  });
}

}  // namespace exports
