// Drawing label text: the lines laid out by FontMetrics, rasterised into a coverage mask at the label's pixel
// scale (kept in a small cache), then drawn through the label's transform.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/render/BuiltinDrawers.h"
#include "engine/render/Font.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TextLabel.h"

namespace engine::render_detail {
namespace {

// When the cache is full, cachedMask drops every entry at once instead of evicting single ones.
constexpr size_t kMaxCachedMasks = 256;
constexpr int kMaxMaskSide = 8192;

// A text's coverage and where its top-left corner lies, in points from the label box's top-left, y down.
struct TextMask {
  AlphaMask mask;
  float left = 0;
  float top = 0;
};

template <class T>
void appendBits(std::string& key, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

// The key must hold everything buildMask reads, or a changed label would get a stale mask. Colour
// is left out because drawTextLabel applies it at draw time, so recoloured labels share one mask.
std::string maskKey(const TextLabel& label, float scale) {
  std::string key = label.getText();
  key.push_back('\0');
  appendBits(key, label.getFontSize());
  appendBits(key, label.getContentSize().width);
  appendBits(key, label.getContentSize().height);
  appendBits(key, int(label.getHorizontalAlignment()));
  appendBits(key, int(label.getVerticalAlignment()));
  appendBits(key, scale);
  appendBits(key, Font::instance().generation());
  return key;
}

// x0 and y0 may be negative or run past the mask; the parts of the glyph outside are skipped.
void stamp(AlphaMask& mask, const Glyph& glyph, int x0, int y0) {
  for (int row = 0; row < glyph.height; ++row) {
    const int y = y0 + row;
    if (y < 0 || y >= mask.height) continue;
    const uint8_t* src = glyph.coverage.data() + size_t(row) * size_t(glyph.width);
    uint8_t* dst = mask.alpha.data() + size_t(y) * size_t(mask.width);
    for (int col = 0; col < glyph.width; ++col) {
      const int x = x0 + col;
      // The larger coverage wins where glyphs overlap: 200 and 100 give 200, where a sum would not
      // fit a byte.
      if (x >= 0 && x < mask.width) dst[x] = std::max(dst[x], src[col]);
    }
  }
}

std::shared_ptr<const TextMask> buildMask(const TextLabel& label, float scale) {
  const Size box = label.getContentSize();
  const float size = label.getFontSize();
  const std::vector<TextLine> lines = FontMetrics::layout(
      label.getText(), size, box, label.getHorizontalAlignment(), label.getVerticalAlignment());
  if (lines.empty()) return nullptr;
  // The mask covers the box and any text overflowing it.
  const float ascender = FontMetrics::ascender(size), lineHeight = FontMetrics::lineHeight(size);
  float left = 0, right = box.width;
  // Negative when the text is taller than its box: a 20-point line centred in a 10-point box
  // starts at -5.
  float top = std::min(0.0f, lines.front().baseline - ascender);
  float bottom = std::max(box.height, lines.back().baseline - ascender + lineHeight);
  for (const TextLine& line : lines) {
    left = std::min(left, line.x);
    right = std::max(right, line.x + line.width);
  }
  auto mask = std::make_shared<TextMask>();
  mask->left = left;
  mask->top = top;
  const double width = std::ceil(double(right - left) * scale),
               height = std::ceil(double(bottom - top) * scale);
  // The negated test also rejects NaN, and must come before the conversions to int below.
  if (!(width >= 1 && height >= 1) || width > kMaxMaskSide || height > kMaxMaskSide) {
    logf(LogPriority::Warn, "render", "label text of %.0f x %.0f pixels is not drawn", width, height);
    return nullptr;
  }
  mask->mask.width = int(width);
  mask->mask.height = int(height);
  mask->mask.alpha.assign(size_t(width) * size_t(height), 0);

  Font& font = Font::instance();
  for (const TextLine& line : lines) {
    float pen = line.x;
    const int baseline = int(std::lround((line.baseline - top) * scale));
    for (char32_t cp : line.text) {
      if (cp < 0x20) continue;
      if (std::shared_ptr<const Glyph> glyph = font.glyph(cp, size * scale)) {
        // The pen stays in unrounded points and each glyph is rounded by itself, so errors do not
        // add up: advances of 5.4 pixels place glyphs at 0, 5 and 11.
        const int x = int(std::lround((pen - left) * scale)) + glyph->left;
        stamp(mask->mask, *glyph, x, baseline - glyph->top);
      }
      // The pen moves on even when the font returned no glyph.
      pen += font.advancePerPoint(cp) * size;
    }
  }
  return mask;
}

std::shared_ptr<const TextMask> cachedMask(const TextLabel& label, float scale) {
  static std::unordered_map<std::string, std::shared_ptr<const TextMask>> cache;
  std::string key = maskKey(label, scale);
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  std::shared_ptr<const TextMask> mask = buildMask(label, scale);
  if (cache.size() >= kMaxCachedMasks) cache.clear();
  // A null mask is stored too, so an oversized label is not laid out and logged again on each
  // draw.
  cache.emplace(std::move(key), mask);
  return mask;
}

}  // namespace

void drawTextLabel(const Node& node, DrawContext& context) {
  const auto& label = static_cast<const TextLabel&>(node);
  if (label.getText().empty() || !(label.getFontSize() > 0) || !Font::instance().ensureLoaded()) return;
  const float scale = context.pixelScale();
  if (!(scale > 0) || !std::isfinite(scale)) return;
  std::shared_ptr<const TextMask> text = cachedMask(label, scale);
  if (!text) return;
  // Taken from whole mask pixels, not the text's extent, to keep one mask pixel per image pixel:
  // 10.2 points at scale 2 make 21 pixels, drawn 10.5 points wide.
  const float width = float(text->mask.width) / scale, height = float(text->mask.height) / scale;
  // The mask's top edge is `top` below the box's top; the node's space runs up from the box's bottom.
  const float boxHeight = label.getContentSize().height;
  // With a box 20 high, top -5 and a mask 30 high, the rectangle starts at 20 + 5 - 30 = -5 and
  // ends at 25.
  context.mask(Rect(text->left, boxHeight - text->top - height, width, height), text->mask, context.color());
}

}  // namespace engine::render_detail
