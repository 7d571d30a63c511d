// MyHelpers: the writable folder and plane distances.
#include <cmath>

#include "MyHelpers.h"
#include "engine/resources/Files.h"

std::string MyHelpers::getWritablePath() {
  return engine::Files::instance().writablePath();
}

float MyHelpers::getDistanceWithPoint(engine::Vec2 a, engine::Vec2 b) {
  float dx = a.x - b.x;
  float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}
