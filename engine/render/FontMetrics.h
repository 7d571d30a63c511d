// Text metrics from the one font face: label sizes in points and the placement of their lines.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/TextLabel.h"

namespace engine {

/// One line of a laid-out text; positions in points from the box's top-left corner, y down.
struct TextLine {
  std::u32string text;
  float x = 0;         // left end of the line
  float baseline = 0;  // distance from the box top to the line's baseline
  float width = 0;
};

/// Metrics of the font every label uses (Font): a line is one line height tall (ascender + descender)
/// and as wide as the sum of its unhinted advances. The font name a label asks for is not used.
class FontMetrics {
 public:
  /// Size of a text in points: the widest line by the line count times the line height; "\n" starts a
  /// line; an empty text is (0, 0). Without the font file, TextLabel's default measure.
  static Size measure(const std::string& text, float fontSize);
  /// One line's height in points (0 without the font file).
  static float lineHeight(float fontSize);
  /// Distance from a line's top to its baseline in points (0 without the font file).
  static float ascender(float fontSize);
  /// Width of one line in points; control characters take no room (0 without the font file).
  static float lineWidth(const std::u32string& line, float fontSize);
  /// The lines of a text placed in a box: aligned left, centred or right within the box's width; the
  /// block of lines at the top, middle or bottom of its height (it may overflow a smaller box).
  static std::vector<TextLine> layout(const std::string& text, float fontSize, Size box, TextHAlign hAlign,
                                      TextVAlign vAlign);
  /// Code points of UTF-8 text; a malformed sequence gives U+FFFD for each byte that cannot start one.
  static std::u32string decodeUtf8(const std::string& text);
};

/// Makes FontMetrics the measurer of every TextLabel. False, with a log line, when the font file cannot be
/// opened: the default measurer stays.
bool installFontMeasurer();

}  // namespace engine
