// The window (design) size that scenes and layers take when they are made.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

/// The current window size in design points; (0, 0) until the director sets it.
Size windowSize();
/// Set by the director: the frame size until a design size exists, the design size after.
void setWindowSize(Size size);

}  // namespace engine
