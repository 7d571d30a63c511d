// SampledPictures: the keys of picture draws, the kept pictures with their least-recently-used limit,
// and drawing a kept picture through a paint.
#include "engine/render/SampledPictures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/render/PictureShader.h"
#include "engine/render/PixelLanes.h"
#include "engine/resources/Image.h"

namespace engine::render_detail {
namespace {

// Keeps the sampled texels of picture draws, so that a repeat of the same draw only has to blend
// them. A draw becomes a SampleKey, and lookup tells whether that key is new, seen or built. For a
// seen one the rows are filled through addRow and closed with built, after which drawSampled can
// replay them through differing paints. A tick counter orders entries by use, and trim drops the
// older half when the entry count reaches its limit or the bytes exceed theirs.
uint64_t mixWord(uint64_t h, uint64_t word) {
  h ^= word + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

// A kept row's opaque runs are copied as they are; elsewhere each texel is blended.
void drawPlainRow(uint8_t* dst, const uint32_t* src, int count) {
  for (int i = 0; i < count; ++i, dst += 4) {
    // Texels are premultiplied, so a zero word has neither colour nor alpha and can be skipped.
    const uint32_t texel = src[i];
    if ((texel >> 24) == 255) {
      storePixel(dst, texel);
    } else if (texel != 0) {
      blendOver(dst, spread(texel));
    }
  }
}

}  // namespace

bool SampleKey::make(const AffineTransform& toPixels, const Rect& rect, const ImagePart& part,
                     const PixelBox& clip, SampleKey& out) {
  const float numbers[18] = {
      toPixels.a,         toPixels.b,           toPixels.c,           toPixels.d,       toPixels.tx,
      toPixels.ty,        rect.origin.x,        rect.origin.y,        rect.size.width,  rect.size.height,
      part.origin.x,      part.origin.y,        part.size.width,      part.size.height, part.part.origin.x,
      part.part.origin.y, part.part.size.width, part.part.size.height};
  for (size_t i = 0; i < out.geometry.size(); ++i) {
    // NaN does not equal itself, so a key holding one would not be found again and each draw would
    // add another entry.
    if (!std::isfinite(numbers[i])) return false;
    // Plus zero folds -0 into 0, so equal keys hash alike.
    out.geometry[i] = numbers[i] + 0.0f;
  }
  // A stamp of 0 stands for no usable picture and makes the key fail at the end.
  out.stamp = part.image ? part.image->stamp() : 0;
  out.clip = {clip.x0, clip.y0, clip.x1, clip.y1};
  // One bit per switch: rotated with flipY gives 5.
  out.flags = uint32_t(part.rotated) | uint32_t(part.flipX) << 1 | uint32_t(part.flipY) << 2;
  return out.stamp != 0;
}

size_t SampleKeyHash::operator()(const SampleKey& key) const {
  uint64_t h = mixWord(0, key.stamp);
  for (float v : key.geometry) h = mixWord(h, std::bit_cast<uint32_t>(v));
  for (int v : key.clip) h = mixWord(h, uint32_t(v));
  return size_t(mixWord(h, key.flags));
}

uint32_t* SampledPicture::addRow(int y, int x, int count) {
  // The row keeps an offset, not a pointer, because the resize below may move the texels. New
  // texels start at zero, so pixels left unwritten stay clear.
  rows.push_back(SampledRow{y, x, count, texels.size(), false});
  texels.resize(texels.size() + size_t(count));
  return texels.data() + rows.back().offset;
}

void SampledPicture::finish() {
  for (SampledRow& row : rows) {
    const uint32_t* texel = texels.data() + row.offset;
    row.opaque = std::all_of(texel, texel + row.count, [](uint32_t t) { return (t >> 24) == 255; });
  }
  // bytes() counts elements, not capacity, so spare room is given back to keep the total close to
  // the memory held.
  texels.shrink_to_fit();
  rows.shrink_to_fit();
}

SampledPictures& SampledPictures::forThisThread() {
  thread_local SampledPictures pictures;
  return pictures;
}

SampledPicture& SampledPictures::lookup(const SampleKey& key, Found& found) {
  auto it = mEntries.find(key);
  if (it != mEntries.end()) {
    it->second.lastUse = ++mTick;
    found = it->second.built ? Found::Built : Found::Seen;
    return it->second;
  }
  found = Found::New;
  // Trimming comes before the insertion, so it cannot drop the entry about to be returned.
  if (mEntries.size() >= kMaxEntries) trim();
  SampledPicture& picture = mEntries[key];
  picture.lastUse = ++mTick;
  return picture;
}

// Call it once per entry, after its rows are filled. The size added here is subtracted again by
// trim, so the picture must not change afterwards.
void SampledPictures::built(SampledPicture& picture) {
  picture.built = true;
  picture.finish();
  mBytes += picture.bytes();
  if (mBytes > kMaxBytes) trim();
}

void SampledPictures::clear() {
  mEntries.clear();
  mBytes = 0;
}

// Drops the older half of the entries until within the limits; the latest used always stays.
void SampledPictures::trim() {
  while (!mEntries.empty() && (mBytes > kMaxBytes || mEntries.size() >= kMaxEntries)) {
    std::vector<uint64_t> uses;
    uses.reserve(mEntries.size());
    for (const auto& [key, picture] : mEntries) uses.push_back(picture.lastUse);
    // With uses 1 to 5 the middle one is 3, so 1 and 2 are dropped.
    auto middle = uses.begin() + std::ptrdiff_t(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    // Uses are counted one by one, so the entries below the middle one are exactly the older half.
    const uint64_t cut = *middle;
    const size_t before = mEntries.size();
    std::erase_if(mEntries, [&](const auto& entry) {
      if (entry.second.lastUse >= cut) return false;
      // Entries merely seen were not added to the total, so they are not taken off it.
      if (entry.second.built) mBytes -= entry.second.bytes();
      return true;
    });
    // A single entry is its own middle and stays; without this exit the loop would not end while
    // it exceeds the byte limit.
    if (mEntries.size() == before) break;
  }
}

void drawSampled(Image& target, const SampledPicture& picture, const PaintMul& paint) {
  uint8_t* pixels = target.pixels().data();
  const size_t width = size_t(target.width());
  for (const SampledRow& row : picture.rows) {
    // Row positions are used as they stand, so they must lie inside the target.
    uint8_t* dst = pixels + (size_t(row.y) * width + size_t(row.x)) * 4;
    const uint32_t* src = picture.texels.data() + row.offset;
    if (paint.plain()) {
      // Opaque premultiplied texels are the straight pixels themselves.
      if (row.opaque) {
        std::memcpy(dst, src, size_t(row.count) * 4);
      } else {
        drawPlainRow(dst, src, row.count);
      }
      continue;
    }
    // The opaque flag does not help here, since the paint may lower the alpha; each texel is
    // painted, then blended.
    for (int i = 0; i < row.count; ++i, dst += 4) {
      if (src[i] != 0) blendOver(dst, paint.apply(spread(src[i])));
    }
  }
}

}  // namespace engine::render_detail
