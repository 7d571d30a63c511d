// The one font face of the engine (FreeType): advances for measuring text and glyph coverage for drawing it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// One glyph drawn at one pixel size: 8-bit coverage, placed relative to the pen on the baseline.
struct Glyph {
  int left = 0;  // pixels from the pen to the bitmap's left edge
  int top = 0;   // pixels from the baseline up to the bitmap's top edge
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // rows top to bottom
};

/// The face every label uses, whatever font name it asks for: one file at a fixed path, so text measures
/// the same on every machine. Outlines are used unhinted and advances unrounded, so sizes scale linearly
/// and what is drawn matches what is measured. Thread-safe.
class Font {
 public:
  /// IPA Gothic (Debian package fonts-ipafont-gothic): Latin and Japanese.
  static constexpr const char* kDefaultPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

  static Font& instance();

  /// Opens the face at a path in place of the current one; false with a log line when the file is
  /// missing or not a font (no face is open then).
  bool load(const std::string& path);
  /// Opens the default file unless a face is open or an earlier attempt failed; answers isLoaded().
  bool ensureLoaded();
  bool isLoaded() const;
  /// Closes the face; the next ensureLoaded() tries the default file again.
  void unload();
  /// Path of the open face; "" when none.
  std::string path() const;
  /// Changes whenever a face is opened or closed, so caches of drawn text can tell.
  uint64_t generation() const;

  /// Distance from the baseline up to the top of a line, per point of font size.
  float ascenderPerPoint() const;
  /// Distance from the baseline down to the bottom of a line, per point of font size (positive).
  float descenderPerPoint() const;
  /// Horizontal advance of a code point per point of font size; 0 without a face.
  float advancePerPoint(char32_t codePoint);
  /// The glyph of a code point at a pixel size (null without a face). Glyphs are kept in a bounded cache.
  std::shared_ptr<const Glyph> glyph(char32_t codePoint, float pixelSize);

  ~Font();

 private:
  Font();
  struct Face;
  bool openLocked(const std::string& path);
  void closeLocked();

  mutable std::mutex mMutex;
  std::unique_ptr<Face> mFace;
  bool mTriedDefault = false;
  uint64_t mGeneration = 0;
  std::unordered_map<char32_t, float> mAdvances;
  std::unordered_map<uint64_t, std::shared_ptr<const Glyph>> mGlyphs;
};

}  // namespace engine
