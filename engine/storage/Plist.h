// XML property lists: reading them into values and writing values back out.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Value.h"

namespace engine {

/// Parser and writer of XML property lists (dict, array, string, integer, real, true, false, data, date).
class Plist {
 public:
  /// Parses a property list document. dict → Map, array → List, string and date → String,
  /// data → String of the decoded bytes, integer → Int (Double when beyond the int range), real → Double.
  /// Accepts the xml header, DOCTYPE, comments, CDATA, the five named entities and numeric ones.
  /// An empty <plist/> gives the null value. Malformed input → nullopt, with a message in *error.
  static std::optional<Var> parse(const std::string& xml, std::string* error = nullptr);

  /// Writes a complete document (xml header, <plist version="1.0">, tab-indented). A string holding
  /// bytes that XML cannot carry (control bytes, invalid UTF-8) is written as <data>.
  /// NOTE: property lists have no null: a null dict entry is left out, a null list element is
  /// written as an empty string.
  static std::string serialize(const Var& root);
};

}  // namespace engine
