// The process-wide content scale.
#include "engine/resources/ContentScale.h"

#include <atomic>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {
namespace {
// Keeps one process-wide float in an atomic, so a thread can read the scale while another replaces
// it.
std::atomic<float> gContentScale{1.0f};
}

float contentScale() {
  return gContentScale.load();
}

void setContentScale(float pixelsPerPoint) {
  // The negated comparison refuses NaN too; infinity passes it and needs the second test.
  if (!(pixelsPerPoint > 0) || !std::isfinite(pixelsPerPoint)) {
    logf(LogPriority::Error, "ContentScale", "refused content scale %g", static_cast<double>(pixelsPerPoint));
    return;
  }
  gContentScale.store(pixelsPerPoint);
}

}  // namespace engine
