// The plain description a layout file parses into: nodes with their class, properties and children.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

/// How a coordinate is given: in points, or in percent of the parent's size.
enum class Unit { Points, Percent };

/// One coordinate of a position or size.
struct Coord {
  float value = 0;
  Unit unit = Unit::Points;
  /// The coordinate in points, for a parent that measures `parentExtent` along this axis.
  float resolve(float parentExtent) const;
  bool operator==(const Coord&) const = default;
};

/// An (x, y) or (width, height) pair whose parts may be percentages.
struct CoordPair {
  Coord x, y;
  Vec2 resolvePoint(const Size& parent) const;
  Size resolveSize(const Size& parent) const;
  bool operator==(const CoordPair&) const = default;
};

/// The value of one property, already checked against its declared kind.
using PropValue = std::variant<bool, int, float, std::string, Color3B, CoordPair>;

/// The properties of one node, by name.
class Props {
 public:
  void set(const std::string& name, PropValue value) { mValues[name] = std::move(value); }
  bool has(const std::string& name) const { return mValues.count(name) != 0; }
  size_t size() const { return mValues.size(); }
  /// The value when present and of type T, else null.
  template <class T>
  const T* get(const std::string& name) const {
    auto it = mValues.find(name);
    return it == mValues.end() ? nullptr : std::get_if<T>(&it->second);
  }
  int getInt(const std::string& name, int fallback) const;
  float getFloat(const std::string& name, float fallback) const;
  bool getBool(const std::string& name, bool fallback) const;
  std::string getString(const std::string& name, const std::string& fallback = "") const;
  Color3B getColor(const std::string& name, Color3B fallback) const;
  const std::map<std::string, PropValue>& all() const { return mValues; }

 private:
  std::map<std::string, PropValue> mValues;
};

/// One node of a layout file.
struct NodeDesc {
  std::string className;
  /// Where the node lies in the file ("root", "root.children[2]"), for messages.
  std::string path;
  /// Name under which the node is offered to the owner; "" when none.
  std::string member;
  Props props;
  std::vector<NodeDesc> children;
};

/// A whole layout file.
struct LayoutDesc {
  int version = 0;
  /// Sprite sheets to load before the tree is built, in file order.
  std::vector<std::string> sheets;
  NodeDesc root;
};

}  // namespace engine
