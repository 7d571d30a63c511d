// What the desktop's web views show: a plain reading of the page (its title and its text, tags
// dropped, wrapped, on white), drawn into the view's rectangle of the frame.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Image;
}

namespace host {

struct WebPage {
  enum class State { Loading, Loaded, Failed };
  State state = State::Loading;
  std::string title;
  /// The text of the body, one entry a block (paragraph, heading, list item, line break).
  std::vector<std::string> paragraphs;
};

/// Reads the title and the text blocks of an HTML page: tags dropped (scripts, styles and the head
/// with what they hold), the common entities decoded, white space folded. The page counts as loaded.
WebPage readWebPage(const std::string& html);

/// The lines a text takes when wrapped to `width` at the labels' measure: at spaces, and inside a
/// word (or a text with no spaces, as Japanese) where it is wider than the line.
std::vector<std::string> wrapText(const std::string& text, float fontSize, float width);

/// Draws the page into `rect` of the picture (frame pixels, origin top left, y down), clipped to
/// it: white, the title, then the text; a page that failed shows a plain "could not load" frame and a
/// loading one stays white. `scale` is pixels per design point (text sizes are in points).
void drawWebPage(engine::Image& picture, const engine::Rect& rect, const WebPage& page, float scale);

}  // namespace host
