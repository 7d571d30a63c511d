// Helpers of the JNI tests: captured log lines.
#pragma once

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "support/LogCapture.h"

namespace jni_test {

/// Every log line written while it lives.
using LogLines = engine::testsupport::LogCapture;

}  // namespace jni_test
