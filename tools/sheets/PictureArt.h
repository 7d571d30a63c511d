// The frames drawn as simple pictures without words: medals, calendar tiles, page dots, character
// figures, user pictures, symbols, switches, stock positions and empty pile spots.
#pragma once

#include <string>

#include "SheetManifest.h"

namespace engine {
class Image;
}

namespace sheets {

/// Whether the style is drawn by paintPicture.
bool isPictureStyle(FrameStyle style);

/// The frame's picture at width x height pixels (`scale` pixels per point); the variant is the
/// frame's text (see SheetManifest.h), or its design number for figures and user pictures. Null with
/// a message in *error for a variant the style does not know.
engine::Image* paintPicture(const FrameSpec& frame, int width, int height, float scale, std::string* error);

}  // namespace sheets
