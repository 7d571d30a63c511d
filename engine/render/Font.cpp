// The FreeType face: opening the one font file, unhinted advances and cached glyph bitmaps.
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Opens one scalable font with FreeType and serves advances and rendered glyphs, each computed on
// first request and then cached. Public calls on the font take mMutex, while openLocked and
// closeLocked expect it to be held already; the mutex is not recursive, so they must not call back
// into the public methods. Both caches belong to the open face and are emptied with it, and the
// generation number tells outside caches that this happened.
constexpr const char* kTag = "font";
constexpr size_t kMaxCachedGlyphs = 4096;
constexpr float kMinPixelSize = 1;
constexpr float kMaxPixelSize = 1024;

}  // namespace

// Owns the FreeType handles, so a half-finished open cleans up when it returns. The face must go
// before the library, because closing the library destroys its faces as well.
struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string path;
  float unitsPerEm = 1;
  float ascender = 0;
  float descender = 0;

  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

Font& Font::instance() {
  static Font font;
  return font;
}

// Constructor and destructor are defined here because unique_ptr needs the complete Face type to
// delete it.
Font::Font() = default;

Font::~Font() = default;

bool Font::load(const std::string& path) {
  std::lock_guard lock(mMutex);
  mTriedDefault = true;  // an explicit choice stands: no silent fallback to the default file
  return openLocked(path);
}

bool Font::ensureLoaded() {
  std::lock_guard lock(mMutex);
  if (mFace) return true;
  // A failed attempt is remembered, so repeated measuring does not hit the disk and log again each
  // time; unload() resets this.
  if (mTriedDefault) return false;
  mTriedDefault = true;
  return openLocked(kDefaultPath);
}

bool Font::isLoaded() const {
  std::lock_guard lock(mMutex);
  return mFace != nullptr;
}

void Font::unload() {
  std::lock_guard lock(mMutex);
  closeLocked();
  mTriedDefault = false;
}

std::string Font::path() const {
  std::lock_guard lock(mMutex);
  return mFace ? mFace->path : std::string();
}

bool Font::openLocked(const std::string& path) {
  // The old face goes first, so a failed open leaves no face rather than the previous one.
  closeLocked();
  auto face = std::make_unique<Face>();
  if (FT_Init_FreeType(&face->library) != 0) {
    face->library = nullptr;
    log(LogPriority::Error, kTag, "cannot start FreeType; labels draw nothing");
    return false;
  }
  if (FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0) {
    face->face = nullptr;
    logf(LogPriority::Error, kTag, "cannot open the font file %s; labels draw nothing", path.c_str());
    return false;
  }
  // The metrics below are divided by units_per_EM, so zero must not get through.
  if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0) {
    logf(LogPriority::Error, kTag, "%s is not a scalable font; labels draw nothing", path.c_str());
    return false;
  }
  face->path = path;
  face->unitsPerEm = float(face->face->units_per_EM);
  face->ascender = float(face->face->ascender) / face->unitsPerEm;
  // FreeType gives the descender as negative below the baseline; flipped, -120 of 1000 units
  // becomes 0.12.
  face->descender = -float(face->face->descender) / face->unitsPerEm;
  mFace = std::move(face);
  // A successful open raises the number twice, counting closeLocked, and a failed one once.
  // Compare generations for equality only.
  ++mGeneration;
  return true;
}

void Font::closeLocked() {
  ++mGeneration;
  mFace.reset();
  mAdvances.clear();
  mGlyphs.clear();
}

uint64_t Font::generation() const {
  std::lock_guard lock(mMutex);
  return mGeneration;
}

float Font::ascenderPerPoint() const {
  std::lock_guard lock(mMutex);
  return mFace ? mFace->ascender : 0;
}

float Font::descenderPerPoint() const {
  std::lock_guard lock(mMutex);
  return mFace ? mFace->descender : 0;
}

float Font::advancePerPoint(char32_t codePoint) {
  std::lock_guard lock(mMutex);
  if (!mFace) return 0;
  auto found = mAdvances.find(codePoint);
  if (found != mAdvances.end()) return found->second;
  FT_Fixed units = 0;
  // An unmapped code point gives index 0, the font's missing-glyph shape, and is measured and
  // drawn as that.
  const FT_UInt index = FT_Get_Char_Index(mFace->face, FT_ULong(codePoint));
  // Unscaled advances are in font units: 500 of 1000 gives 0.5, or 10 at size 20. A failure is
  // cached as 0.
  if (FT_Get_Advance(mFace->face, index, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
  const float perPoint = float(units) / mFace->unitsPerEm;
  mAdvances.emplace(codePoint, perPoint);
  return perPoint;
}

std::shared_ptr<const Glyph> Font::glyph(char32_t codePoint, float pixelSize) {
  std::lock_guard lock(mMutex);
  if (!mFace || !std::isfinite(pixelSize)) return nullptr;
  // FreeType sizes are in 1/64 pixel, so 12.5 becomes 800, and sizes that round to the same step
  // share a glyph. Non-finite values are refused above because lround has no defined result for
  // them.
  const auto size64 = FT_F26Dot6(std::lround(std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize) * 64));
  const FT_UInt index = FT_Get_Char_Index(mFace->face, FT_ULong(codePoint));
  // The glyph index fills the high half; the size is at most 1024 * 64 = 65536, so it cannot spill
  // out of the low half.
  const uint64_t key = (uint64_t(index) << 32) | uint64_t(size64);
  auto found = mGlyphs.find(key);
  if (found != mGlyphs.end()) return found->second;

  auto glyph = std::make_shared<Glyph>();
  FT_Face face = mFace->face;
  // At 72 dpi one point is one pixel, so the size is taken directly as pixels. If any step fails,
  // the empty glyph is still cached and returned, not null.
  if (FT_Set_Char_Size(face, 0, size64, 72, 72) == 0 &&
      FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) == 0 &&
      face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    glyph->left = face->glyph->bitmap_left;
    glyph->top = face->glyph->bitmap_top;
    glyph->width = int(bitmap.width);
    glyph->height = int(bitmap.rows);
    glyph->coverage.resize(size_t(glyph->width) * size_t(glyph->height));
    for (int row = 0; row < glyph->height; ++row) {
      // NOTE: a negative pitch means the rows are stored bottom up.
      const int stored = bitmap.pitch >= 0 ? row : glyph->height - 1 - row;
      const unsigned char* src = bitmap.buffer + ptrdiff_t(stored) * std::abs(bitmap.pitch);
      // Copies only the width, since a stored row may be padded to a longer pitch; coverage has no
      // gaps between rows.
      std::copy(src, src + glyph->width, glyph->coverage.begin() + ptrdiff_t(row) * glyph->width);
    }
  }
  // The cache is emptied whole when full. Glyphs already handed out survive through their
  // shared_ptr.
  if (mGlyphs.size() >= kMaxCachedGlyphs) mGlyphs.clear();
  mGlyphs.emplace(key, glyph);
  return glyph;
}

}  // namespace engine
