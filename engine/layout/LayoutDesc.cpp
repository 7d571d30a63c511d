// Resolution of percentages and typed reads of parsed properties.
#include "engine/layout/LayoutDesc.h"

namespace engine {

// Turns parsed values into what nodes take: percentages become points against the parent's size,
// and stored variants become plain values with a fallback. A coordinate of 25 percent with a
// parent extent of 200 gives 50, while one in points ignores the parent. The typed reads use the
// fallback both for an absent name and for a value of another type.
float Coord::resolve(float parentExtent) const {
  switch (unit) {
    case Unit::Points:
      return value;
    case Unit::Percent:
      return parentExtent * value / 100.0f;
  }
  return value;
}

Vec2 CoordPair::resolvePoint(const Size& parent) const {
  return Vec2(x.resolve(parent.width), y.resolve(parent.height));
}

Size CoordPair::resolveSize(const Size& parent) const {
  return Size(x.resolve(parent.width), y.resolve(parent.height));
}

int Props::getInt(const std::string& name, int fallback) const {
  const int* value = get<int>(name);
  return value ? *value : fallback;
}

float Props::getFloat(const std::string& name, float fallback) const {
  // An int is converted as well, so a whole number stored as int still counts; getInt does not
  // accept a float in return.
  if (const float* value = get<float>(name)) return *value;
  if (const int* value = get<int>(name)) return float(*value);
  return fallback;
}

bool Props::getBool(const std::string& name, bool fallback) const {
  const bool* value = get<bool>(name);
  return value ? *value : fallback;
}

std::string Props::getString(const std::string& name, const std::string& fallback) const {
  const std::string* value = get<std::string>(name);
  return value ? *value : fallback;
}

Color3B Props::getColor(const std::string& name, Color3B fallback) const {
  const Color3B* value = get<Color3B>(name);
  return value ? *value : fallback;
}

}  // namespace engine
