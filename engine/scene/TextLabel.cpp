// System-font labels and their measurer.
#include "engine/scene/TextLabel.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// Keeps each label's content size in step with its text, font and font size: init and the setters
// store the new value and then call remeasure(). Measuring goes to one function shared by all
// labels, or to defaultMeasure while none is installed. Installing another function leaves
// existing labels at their old size until they are measured again.
TextLabel::Measurer& installedMeasurer() {
  static TextLabel::Measurer measurer;
  return measurer;
}

// Code points of a UTF-8 text: every byte that does not continue a sequence starts one.
size_t codePoints(const std::string& text) {
  // The mask keeps the top two bits, which are 10 in a continuation byte: "é" is C3 A9, and only
  // C3 is counted.
  return size_t(
      std::count_if(text.begin(), text.end(), [](char ch) { return (uint8_t(ch) & 0xC0) != 0x80; }));
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    // The rest is pushed even when empty, so "a\n" gives "a" and "", and the result has at least
    // one line.
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize) {
  return createAutoreleased<TextLabel>(text, fontName, fontSize);
}

bool TextLabel::init() {
  return init("", "", 12);
}

bool TextLabel::init(const std::string& text, const std::string& fontName, float fontSize) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  mText = text;
  mFontName = fontName;
  mFontSize = fontSize;
  remeasure();
  return true;
}

void TextLabel::setText(const std::string& text) {
  mText = text;
  remeasure();
}

void TextLabel::setFontName(const std::string& fontName) {
  mFontName = fontName;
  remeasure();
}

void TextLabel::setFontSize(float fontSize) {
  mFontSize = fontSize;
  remeasure();
}

std::vector<std::string> TextLabel::getLines() const {
  return splitLines(mText);
}

void TextLabel::remeasure() {
  setContentSize(measure(mText, mFontName, mFontSize));
}

void TextLabel::setMeasurer(Measurer measurer) {
  installedMeasurer() = std::move(measurer);
}

Size TextLabel::measure(const std::string& text, const std::string& font, float size) {
  const Measurer& m = installedMeasurer();
  return m ? m(text, font, size) : defaultMeasure(text, font, size);
}

Size TextLabel::defaultMeasure(const std::string& text, const std::string& /*font*/, float size) {
  // splitLines would report one line here and give an empty label a height of 1.2 × size.
  if (text.empty()) return Size(0, 0);
  std::vector<std::string> lines = splitLines(text);
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, codePoints(line));
  // "ab\nabc" at size 10 has a longest line of 3 and 2 lines, so it measures 18 by 24.
  return Size(0.6f * size * float(longest), 1.2f * size * float(lines.size()));
}

}  // namespace engine
