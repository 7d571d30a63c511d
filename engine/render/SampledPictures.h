// Bilinearly sampled pictures kept between frames: a table at rest draws the same scaled cards at the
// same places frame after frame, so their sampled pixels are kept and only blended again. Used by
// Raster.cpp only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Raster.h"

namespace engine::render_detail {

class PaintMul;

/// Everything the sampled pixels of a picture draw depend on: the picture's pixels (by their stamp),
/// the part shown, where it lands, and the clip. The paint is not part of it: it is applied when drawn.
struct SampleKey {
  uint64_t stamp = 0;
  std::array<float, 18> geometry{};
  std::array<int, 4> clip{};
  uint32_t flags = 0;

  bool operator==(const SampleKey&) const = default;
  /// False when a number is not finite: such draws are not kept.
  static bool make(const AffineTransform& toPixels, const Rect& rect, const ImagePart& part,
                   const PixelBox& clip, SampleKey& out);
};

struct SampleKeyHash {
  size_t operator()(const SampleKey& key) const;
};

/// One image row of a sampled picture: the run of pixels it covers and where their texels start.
struct SampledRow {
  int y = 0, x = 0, count = 0;
  size_t offset = 0;
  bool opaque = false;  // every texel of the run is opaque
};

/// A draw's sampled picture: per image row, the premultiplied texels of its pixels, before the paint
/// and the blend.
struct SampledPicture {
  std::vector<SampledRow> rows;
  std::vector<uint32_t> texels;
  bool built = false;
  uint64_t lastUse = 0;

  /// Room for a row's texels, to be filled before the next call.
  uint32_t* addRow(int y, int x, int count);
  /// Notes which rows are opaque throughout, once all are filled.
  void finish();
  size_t bytes() const { return texels.size() * sizeof(uint32_t) + rows.size() * sizeof(SampledRow); }
};

/// The kept pictures of one thread, least recently used dropped past a size.
class SampledPictures {
 public:
  /// The largest draw kept, in pixels; larger ones are sampled every time.
  static constexpr long long kMaxPicturePixels = 1LL << 20;
  static constexpr size_t kMaxBytes = size_t(32) << 20;
  static constexpr size_t kMaxEntries = 1024;

  enum class Found {
    /// First seen: remembered only, so pictures on the move cost no more than before.
    New,
    /// Seen before but not kept yet: to be built now.
    Seen,
    /// Kept: draw from it.
    Built,
  };

  static SampledPictures& forThisThread();

  /// The entry of a key; stays valid until the next lookup.
  SampledPicture& lookup(const SampleKey& key, Found& found);
  /// Marks the entry built and drops the least recently used ones past the limits.
  void built(SampledPicture& picture);
  size_t size() const { return mEntries.size(); }
  size_t bytes() const { return mBytes; }
  void clear();

 private:
  void trim();

  std::unordered_map<SampleKey, SampledPicture, SampleKeyHash> mEntries;
  uint64_t mTick = 0;
  size_t mBytes = 0;
};

/// Draws a kept picture into the image through the paint, "source over", exactly as sampling it again
/// would.
void drawSampled(Image& target, const SampledPicture& picture, const PaintMul& paint);

}  // namespace engine::render_detail
