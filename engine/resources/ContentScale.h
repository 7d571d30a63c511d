// The content scale: how many texture pixels make one design point.
#pragma once

namespace engine {

/// Pixels per point of the chosen resolution folder (1 until the director sets it at launch).
float contentScale();

/// Sets the content scale; a value that is not positive is refused with a log line.
void setContentScale(float pixelsPerPoint);

}  // namespace engine
