// Value-map files: a VarMap kept on disk as an XML property list (the saved game uses it).
#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {

/// Reads and writes whole value maps.
class VarFile {
 public:
  /// The map in the file. A missing, unreadable or malformed file, or one whose root is not a dict,
  /// reads as an empty map with a log line.
  static VarMap read(const std::string& path);

  /// Writes the map as a property list through a temporary file in the same folder and a rename.
  /// Int, real and bool stay apart. False (with a log line) when anything fails; the old file is then
  /// untouched and no temporary file is left.
  static bool write(const VarMap& map, const std::string& path);
};

}  // namespace engine
