// Layout text (our JSON format) → a checked plain description, before any node is made.
#pragma once

#include <optional>
#include <string>

#include "engine/layout/LayoutDesc.h"

namespace engine {

class LayoutParser {
 public:
  /// The format version this reader understands.
  static constexpr int kVersion = 1;

  /// Parses and checks a whole file against the class table. On any problem answers nothing and
  /// sets *error to "<file>: <place in the tree>: <what is wrong>", naming the class or property.
  static std::optional<LayoutDesc> parse(const std::string& text, const std::string& fileName,
                                         std::string* error = nullptr);
};

}  // namespace engine
