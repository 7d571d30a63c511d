// Painting one generated frame: card faces and backs from an SVG card deck; the rest a node tree of
// coloured layers and a label, drawn by the engine's renderer.
#pragma once

#include <string>

#include "SheetManifest.h"

namespace engine {
class Image;
}

namespace sheets {

/// The frame's picture at `scale` pixels per point (its size rounded up to whole pixels);
/// autoreleased, null when the size is not positive, or with a message in *error when its card deck or
/// the deck's element is missing.
engine::Image* paintFrame(const FrameSpec& frame, float scale, std::string* error = nullptr);

/// Whether frames of the style show their text as a caption (panels, buttons, icons, digits); every
/// other style is a picture without words.
bool drawsCaption(FrameStyle style);

/// Where a thumbnail draws its design's frame, in points from its top left corner: x, y, width, height.
/// A card keeps its proportions; a felt fills the tile inside its margin.
struct Box {
  float x = 0, y = 0, width = 0, height = 0;
};
Box thumbnailBox(const FrameSpec& thumbnail);

/// The text as it is drawn: broken at "_" into up to three lines when one line would be too small.
std::string layoutText(const std::string& text, float width, float height, float* fontSize);

}  // namespace sheets
