// A system-font text label that measures itself with an installable, deterministic measurer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

/// A label in a system font; "\n" makes lines. Its content size comes from the measurer.
/// Anchor (0.5, 0.5).
class TextLabel : public Node {
 public:
  using Measurer = std::function<Size(const std::string& text, const std::string& font, float size)>;

  static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize);
  bool init() override;
  bool init(const std::string& text, const std::string& fontName, float fontSize);

  const std::string& getText() const { return mText; }
  void setText(const std::string& text);
  const std::string& getFontName() const { return mFontName; }
  void setFontName(const std::string& fontName);
  float getFontSize() const { return mFontSize; }
  void setFontSize(float fontSize);

  TextHAlign getHorizontalAlignment() const { return mHAlign; }
  void setHorizontalAlignment(TextHAlign align) { mHAlign = align; }
  TextVAlign getVerticalAlignment() const { return mVAlign; }
  void setVerticalAlignment(TextVAlign align) { mVAlign = align; }

  /// The text split at each "\n" (an empty text is one empty line).
  std::vector<std::string> getLines() const;
  /// Measures again with the current measurer (after one was installed).
  void remeasure();

  /// Installs the measurer every label uses from now on; an empty one restores the default.
  static void setMeasurer(Measurer measurer);
  /// Size of a text with the installed measurer.
  static Size measure(const std::string& text, const std::string& font, float size);
  /// The default: width 0.6 × size per code point of the longest line, height 1.2 × size per
  /// line; an empty text measures (0, 0).
  static Size defaultMeasure(const std::string& text, const std::string& font, float size);

 private:
  std::string mText;
  std::string mFontName;
  float mFontSize = 12;
  TextHAlign mHAlign = TextHAlign::Left;
  TextVAlign mVAlign = TextVAlign::Top;
};

}  // namespace engine
