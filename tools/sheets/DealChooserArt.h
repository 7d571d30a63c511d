// The deal chooser's art: the page pictures with their deal numbers, and the square frames laid over
// them (closed, cleared in two checkerboard shades, selected).
#pragma once

#include "SheetManifest.h"

namespace engine {
class Image;
}

namespace sheets {

/// Side of one square of the 10 x 10 grid, in points; the page picture is ten of them wide and high.
constexpr float kDealCell = 28;
/// The number plate in the middle of each cell, in points; the closed square leaves it uncovered.
constexpr float kPlateWidth = 22;
constexpr float kPlateHeight = 12;

/// Kind and page (both from 1) of a page picture named "square_bg<kind>_<page>"; false for other names.
bool dealPageOf(const std::string& name, int* kind, int* page);

/// A page picture "square_bg<kind>_<page>": a desert scene of its own per kind and page, with the
/// numbers 100 * (page - 1) + 1 ... + 100 on plates in the cells, row 0 at the top. Opaque, drawn with
/// few colours so the sheet is stored as a palette picture. Null when the name is not a page's.
engine::Image* paintDealPage(const FrameSpec& frame, int width, int height, float scale);

/// A square frame "square_close", "square_open1", "square_open2" or "square_selected"; null for any
/// other name.
engine::Image* paintDealSquare(const FrameSpec& frame, int width, int height, float scale);

}  // namespace sheets
