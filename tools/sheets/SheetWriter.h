// Writing generated sheets (property list + PNG per resolution folder) and sound files.
#pragma once

#include <string>

#include "SheetManifest.h"

namespace sheets {

/// The resolution folders written, with their pixels per point.
struct Resolution {
  const char* folder;
  float scale;
};
inline constexpr Resolution kResolutions[] = {{"resources", 1.0f}, {"resources-hd", 2.0f}};

/// Paints and packs the sheet at a scale: answers its property list (texture-packer format 2) and
/// puts the PNG bytes of its image into *pngBytes. "" with a message in *error when a frame cannot be
/// painted (a missing card deck or deck element).
std::string sheetPlist(const SheetSpec& sheet, float scale, std::string* pngBytes,
                       std::string* error = nullptr);

/// Writes <folder>/<name>.plist and .png for one scale. Files whose bytes would not change are
/// left alone; each file is replaced whole. Answers how many of the two files were written (0 to 2),
/// or -1 with a message in *error on failure.
int writeSheet(const SheetSpec& sheet, float scale, const std::string& folder, std::string* error);

/// Writes every sheet into <root>/<resolution folder>/ and every sound into <root>/android/sound/
/// as <id>.ogg. Answers the number of files written (unchanged ones do not count); -1 on failure.
int writeAll(const Manifest& manifest, const std::string& root, std::string* error);

}  // namespace sheets
