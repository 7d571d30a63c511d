// The autumn campaign's pictures: a warm table strewn with maple leaves, its top background, a
// wordless logo of leaves, a button ground and a card back, drawn on the canvas in points.
#pragma once

#include <string>

#include "SheetManifest.h"

namespace engine {
class Image;
}

namespace sheets {

/// The campaign frame's picture at width x height pixels (`scale` pixels per point). Its variant is
/// the frame's text: "top", "logo", "button", "back", "table" or "table second" (the table's other
/// half). Null with a message in *error for any other variant.
engine::Image* paintCampaignArt(const FrameSpec& frame, int width, int height, float scale,
                                std::string* error);

}  // namespace sheets
