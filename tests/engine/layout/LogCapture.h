// The layout tests capture log lines with the shared helper.
#pragma once

#include "support/LogCapture.h"

namespace engine {
using testsupport::LogCapture;
using testsupport::LogLine;
}  // namespace engine
