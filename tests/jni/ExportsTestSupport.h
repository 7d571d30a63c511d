// Test support for the exports: the bridge's fixture, and calls made as a Java thread would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "engine/core/GameThread.h"
#include "engine/scene/Node.h"
#include "foundation/JavaSideTestSupport.h"
#include "support/LogCapture.h"

namespace exports_test {

/// The bridge fixture with a log capture and a frame step.
class ExportsTest : public bridge_test::BridgeTest {
 public:
  /// A Java string made by the Java side (released by the caller's DeleteLocalRef).
  jstring jtext(const std::string& utf8) { return java().newStringUtf8(utf8); }

 protected:
  engine::testsupport::LogCapture logs;
};

}  // namespace exports_test
