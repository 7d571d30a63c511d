// Reading sprite-sheet descriptions: the texture-packer property list (formats 0 to 3).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

/// One frame of a sheet description, in the image's pixels (see SpriteFrame for the conventions).
struct SheetFrame {
  std::string name;
  Rect rect;
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
};

/// What a sheet description says: its frames and the image file names its metadata gives.
struct SheetDescription {
  std::vector<SheetFrame> frames;
  std::vector<std::string> imageNames;  // "textureFileName", then "realTextureFileName", when given
};

/// Parses a description from its text; nullopt with a message in *error when it is malformed.
std::optional<SheetDescription> parseSheet(const std::string& plistText, std::string* error = nullptr);

/// The full path of a sheet's image: the first of the metadata's names found beside the description
/// (only their file names count), else the description's name with ".plist" replaced by ".png";
/// "" when none exists.
std::string sheetImagePath(const std::string& plistFullPath, const SheetDescription& sheet);

/// True when every frame lies inside an image of the given pixel size; else names the first that does not.
bool framesFitImage(const SheetDescription& sheet, int width, int height, std::string* error = nullptr);

/// Parses "{x,y}" / "{w,h}" and "{{x,y},{w,h}}" texts.
std::optional<Vec2> parsePointText(const std::string& text);
std::optional<Size> parseSizeText(const std::string& text);
std::optional<Rect> parseRectText(const std::string& text);

}  // namespace engine
