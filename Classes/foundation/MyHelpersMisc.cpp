// MyHelpers: the writable folder, the app version and plane distances.
#include "MyHelpers.h"

#include <cmath>

#include "MyOSService.h"
#include "engine/resources/Files.h"

std::string MyHelpers::getWritablePath() {
  return engine::Files::instance().writablePath();
}

std::string MyHelpers::getAppVersion() {
  return MyOSService::getAppVersion();
}

float MyHelpers::getDistanceWithPoint(engine::Vec2 a, engine::Vec2 b) {
  float dx = a.x - b.x;
  float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}
