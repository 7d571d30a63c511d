// Label metrics and line layout on the one font face.
#include "engine/render/FontMetrics.h"

#include <algorithm>

#include "engine/base/Utf8Codec.h"
#include "engine/log/Log.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

// Decodes UTF-8 text, splits it into lines and measures or places them with the advances and line
// metrics of the shared font. measure and layout use the same splitting, width and height helpers,
// so a label's measured size agrees with where its lines are placed. The default font is opened on
// demand; without one, measure falls back to TextLabel's own estimate and layout places nothing.
// installFontMeasurer routes label measuring through measure.
constexpr char32_t kReplacement = 0xFFFD;

std::vector<std::u32string> splitLines(const std::u32string& text) {
  // Starts with one line, so there is always at least one, and "a\n" gives two, the second empty.
  std::vector<std::u32string> lines(1);
  for (char32_t cp : text) {
    if (cp == U'\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(cp);
    }
  }
  return lines;
}

// The face, opened on first use so that every metric works whichever is asked for first.
Font& loadedFont() {
  Font& font = Font::instance();
  font.ensureLoaded();
  return font;
}

}  // namespace

std::u32string FontMetrics::decodeUtf8(const std::string& text) {
  std::u32string out;
  // Every code point takes at least one byte, so the byte count is enough room.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const utf8::Decoded decoded = utf8::decodeOne(text, i);
    if (decoded.status == utf8::DecodeStatus::Ok) {
      out.push_back(decoded.codePoint);
      i += decoded.length;
      continue;
    }
    out.push_back(kReplacement);  // one for each byte of a broken sequence
    // Moves on by a single byte so that decoding picks up again at the next valid character: the
    // bytes 41 FF 42 give A, U+FFFD, B.
    ++i;
  }
  return out;
}

float FontMetrics::lineHeight(float fontSize) {
  const Font& font = loadedFont();
  // With 0.88 up and 0.12 down per point, size 20 gives a line of 20. Without a face both are 0,
  // and so is the height.
  return (font.ascenderPerPoint() + font.descenderPerPoint()) * fontSize;
}

float FontMetrics::ascender(float fontSize) {
  return loadedFont().ascenderPerPoint() * fontSize;
}

float FontMetrics::lineWidth(const std::u32string& line, float fontSize) {
  Font& font = loadedFont();
  // Summed per point and scaled once at the end, so width grows in strict proportion to the font
  // size.
  float perPoint = 0;
  for (char32_t cp : line) {
    if (cp >= 0x20) perPoint += font.advancePerPoint(cp);  // control characters take no room
  }
  return perPoint * fontSize;
}

Size FontMetrics::measure(const std::string& text, float fontSize) {
  if (!Font::instance().ensureLoaded()) return TextLabel::defaultMeasure(text, "", fontSize);
  // Without this, empty text would count as one blank line and get a full line's height.
  if (text.empty()) return Size(0, 0);
  const std::vector<std::u32string> lines = splitLines(decodeUtf8(text));
  float widest = 0;
  for (const std::u32string& line : lines) widest = std::max(widest, lineWidth(line, fontSize));
  // Blank lines count towards the height, including one after a final newline.
  return Size(widest, lineHeight(fontSize) * float(lines.size()));
}

std::vector<TextLine> FontMetrics::layout(const std::string& text, float fontSize, Size box,
                                          TextHAlign hAlign, TextVAlign vAlign) {
  std::vector<TextLine> placed;
  if (text.empty() || !Font::instance().ensureLoaded()) return placed;
  const std::vector<std::u32string> lines = splitLines(decodeUtf8(text));
  const float height = lineHeight(fontSize);
  const float block = height * float(lines.size());
  // Positions run down from the box's top edge. Text taller than the box is not clipped: a block
  // of 40 centred in a box of 30 starts at -5 and overhangs both ends equally.
  float top = 0;
  switch (vAlign) {
    case TextVAlign::Top:
      top = 0;
      break;
    case TextVAlign::Center:
      top = (box.height - block) / 2;
      break;
    case TextVAlign::Bottom:
      top = box.height - block;
      break;
  }
  const float rise = ascender(fontSize);
  for (size_t i = 0; i < lines.size(); ++i) {
    TextLine line;
    line.text = lines[i];
    line.width = lineWidth(line.text, fontSize);
    line.baseline = top + height * float(i) + rise;
    // Each line is aligned by its own width; one wider than the box gets a negative x when centred
    // or right-aligned.
    switch (hAlign) {
      case TextHAlign::Left:
        line.x = 0;
        break;
      case TextHAlign::Center:
        line.x = (box.width - line.width) / 2;
        break;
      case TextHAlign::Right:
        line.x = box.width - line.width;
        break;
    }
    placed.push_back(std::move(line));
  }
  return placed;
}

bool installFontMeasurer() {
  if (!Font::instance().ensureLoaded()) {
    log(LogPriority::Error, "font", "no font file: labels keep the default measurer");
    return false;
  }
  // The font name is ignored, because every label is drawn with the one face. The measurer looks
  // the font up on each call, so it follows a later Font::load.
  TextLabel::setMeasurer([](const std::string& text, const std::string&, float size) {
    return FontMetrics::measure(text, size);
  });
  return true;
}

}  // namespace engine
