// DealChooserArt: flat desert scenes drawn straight into pixels (hard edges, so the page keeps to a
// small palette and decodes fast), number plates, and the square frames that match the plates.
#include "DealChooserArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextLabel.h"

namespace sheets {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

Rgb mix(Rgb a, Rgb b, float t) {
  return {int(std::lround(a.r + (b.r - a.r) * t)), int(std::lround(a.g + (b.g - a.g) * t)),
          int(std::lround(a.b + (b.b - a.b) * t))};
}

Rgb hex(unsigned value) {
  return {int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF)};
}

// A picture being painted: RGBA pixels, rows top to bottom.
class Pixels {
 public:
  Pixels(int width, int height)
      : mWidth(width), mHeight(height), mData(size_t(width) * size_t(height) * 4, 0) {}
  int width() const { return mWidth; }
  int height() const { return mHeight; }
  void set(int x, int y, Rgb c, int alpha = 255) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    uint8_t* p = &mData[(size_t(y) * size_t(mWidth) + size_t(x)) * 4];
    p[0] = uint8_t(c.r);
    p[1] = uint8_t(c.g);
    p[2] = uint8_t(c.b);
    p[3] = uint8_t(alpha);
  }
  Rgb at(int x, int y) const {
    const uint8_t* p = &mData[(size_t(y) * size_t(mWidth) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  // A rectangle with corners cut round by `radius` pixels (hard edges).
  void roundRect(float x0, float y0, float x1, float y1, float radius, Rgb c, int alpha = 255) {
    for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y) {
      for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) {
        if (inRoundRect(x + 0.5f, y + 0.5f, x0, y0, x1, y1, radius)) set(x, y, c, alpha);
      }
    }
  }
  static bool inRoundRect(float px, float py, float x0, float y0, float x1, float y1, float radius) {
    if (px < x0 || py < y0 || px >= x1 || py >= y1) return false;
    const float cx = std::clamp(px, x0 + radius, x1 - radius);
    const float cy = std::clamp(py, y0 + radius, y1 - radius);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
  }
  engine::Image* image() { return engine::Image::createWithPixels(mWidth, mHeight, std::move(mData)); }

 private:
  int mWidth, mHeight;
  std::vector<uint8_t> mData;
};

// The colours of one page's scene. Kind 1 runs through a desert day, kind 2 through its evening and
// night, page by page.
struct Scene {
  Rgb skyTop, skyBottom, sun, sandFar, sandNear, stoneLit, stoneShade;
  bool night = false;
};

Scene sceneOf(int kind, int page) {
  static const unsigned kDay[10][2] = {{0xf7b7a3, 0xffe6b8}, {0x8ec5ff, 0xe3f3ff}, {0x6fb7f2, 0xd8efff},
                                       {0x5aa7ea, 0xcde8ff}, {0x79c0e8, 0xf1f7d8}, {0x9ad0f5, 0xfff1c9},
                                       {0x8cc2e8, 0xffe0a8}, {0xa9c8ea, 0xffd39a}, {0xc3b8e0, 0xffc997},
                                       {0xe8a98c, 0xffd9a0}};
  static const unsigned kNight[10][2] = {{0xe8846a, 0xffc27a}, {0xc76a7a, 0xffb07a}, {0x8b5a8f, 0xf29a7a},
                                         {0x5a4a8a, 0xd9808a}, {0x3a3f7a, 0xa0709a}, {0x243266, 0x5e5a92},
                                         {0x1a2552, 0x3e4a86}, {0x141d44, 0x2e3a72}, {0x10183a, 0x283566},
                                         {0x2a3270, 0x8a6aa0}};
  const int p = std::clamp(page - 1, 0, 9);
  const bool second = kind % 2 == 0;
  const unsigned* sky = second ? kNight[p] : kDay[p];
  Scene s;
  s.skyTop = hex(sky[0]);
  s.skyBottom = hex(sky[1]);
  s.night = second && p >= 4 && p <= 8;
  s.sun = s.night ? hex(0xfff4d0) : (second ? hex(0xffd27a) : hex(0xfff3b0));
  const float dusk = second ? 0.25f + 0.06f * float(p) : 0.0f;
  s.sandFar = mix(hex(0xe9c27a), hex(0x5b4a6a), dusk);
  s.sandNear = mix(hex(0xd9a55a), hex(0x4a3a58), dusk);
  s.stoneLit = mix(hex(0xf0d08a), hex(0x8a7090), dusk);
  s.stoneShade = mix(hex(0xb88a4a), hex(0x3e3050), dusk);
  return s;
}

// A small repeatable random source, so each page's stars and pyramids stay where they were.
unsigned nextRandom(unsigned& state) {
  state = state * 1103515245u + 12345u;
  return (state >> 16) & 0x7FFF;
}

void paintSky(Pixels& px, const Scene& s) {
  constexpr int kBands = 12;  // flat bands: a soft gradient in few colours
  for (int y = 0; y < px.height(); ++y) {
    const int band = std::min(kBands - 1, y * kBands / std::max(1, px.height() * 2 / 3));
    const Rgb c = mix(s.skyTop, s.skyBottom, float(band) / float(kBands - 1));
    for (int x = 0; x < px.width(); ++x) px.set(x, y, c);
  }
}

void paintStars(Pixels& px, unsigned seed, float scale) {
  unsigned state = seed;
  const int size = std::max(1, int(std::lround(scale)));
  for (int i = 0; i < 60; ++i) {
    const int x = int(nextRandom(state)) % px.width();
    const int y = int(nextRandom(state)) % std::max(1, px.height() / 2);
    for (int dy = 0; dy < size; ++dy)
      for (int dx = 0; dx < size; ++dx) px.set(x + dx, y + dy, hex(0xfffbe8));
  }
}

void paintDisc(Pixels& px, float cx, float cy, float radius, Rgb c) {
  for (int y = int(cy - radius); y <= int(cy + radius); ++y)
    for (int x = int(cx - radius); x <= int(cx + radius); ++x)
      if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= radius * radius)
        px.set(x, y, c);
}

// Sand from the curve baseY + amplitude * sin(...) down to the bottom.
void paintDune(Pixels& px, float baseY, float amplitude, float waves, float phase, Rgb c) {
  for (int x = 0; x < px.width(); ++x) {
    const float t = float(x) / float(px.width());
    const float top = baseY + amplitude * std::sin(t * waves * 6.2831853f + phase);
    for (int y = std::max(0, int(top)); y < px.height(); ++y) px.set(x, y, c);
  }
}

// A pyramid: the sunlit face left of the ridge, the shaded face right of it.
void paintPyramid(Pixels& px, float cx, float baseY, float halfWidth, float height, const Scene& s) {
  const float top = baseY - height;
  const float ridge = cx + halfWidth * 0.25f;
  for (int y = std::max(0, int(top)); y < std::min(px.height(), int(baseY)); ++y) {
    const float t = (float(y) + 0.5f - top) / height;
    const float left = cx - halfWidth * t, right = cx + halfWidth * t;
    const float ridgeAt = cx + (ridge - cx) * t;
    for (int x = int(left); x < int(right); ++x) px.set(x, y, float(x) < ridgeAt ? s.stoneLit : s.stoneShade);
  }
}

void paintScene(Pixels& px, int kind, int page, float scale) {
  const Scene s = sceneOf(kind, page);
  const float w = float(px.width()), h = float(px.height());
  unsigned state = unsigned(kind * 131 + page * 17);
  paintSky(px, s);
  if (s.night) paintStars(px, state, scale);
  const float sunX = w * (0.15f + 0.07f * float((page - 1) % 10));
  const float sunY = h * (s.night ? 0.18f : 0.14f + 0.02f * float(std::abs(page - 5)));
  paintDisc(px, sunX, sunY, h * 0.075f, s.sun);
  paintDune(px, h * 0.62f, h * 0.025f, 1.5f, float(page), s.sandFar);
  const int pyramids = 2 + page % 2;
  for (int i = 0; i < pyramids; ++i) {
    const float cx =
        w * (0.2f + 0.6f * float(i) / float(pyramids - 1)) + float(nextRandom(state) % 20) * scale;
    const float size = h * (0.16f + 0.05f * float(nextRandom(state) % 4));
    paintPyramid(px, cx, h * 0.68f, size * 0.9f, size, s);
  }
  paintDune(px, h * 0.78f, h * 0.03f, 2.0f, float(page) * 1.7f + float(kind), s.sandNear);
}

const Rgb kPlate = hex(0xfff7e4);
const Rgb kInk = hex(0x2a1804);

// The plates with their numbers. The numbers are drawn by the engine's label on a clear ground and
// laid on the plates in eight shades, so the page keeps to a small palette.
void paintNumbers(Pixels& px, int page, float scale) {
  engine::Node* root = engine::Node::create();
  const float side = kDealCell * 10;
  root->setContentSize(engine::Size(side, side));
  // One size for the page, as large as its widest number (the last) allows on a plate.
  float fontSize = 10;
  const float widest = engine::FontMetrics::measure(std::to_string(page * 100), fontSize).width;
  if (widest > kPlateWidth - 2) fontSize *= (kPlateWidth - 2) / widest;
  for (int n = 0; n < 100; ++n) {
    const float cellX = kDealCell * float(n % 10), cellTop = kDealCell * float(n / 10);
    const float x0 = (cellX + (kDealCell - kPlateWidth) / 2) * scale;
    const float y0 = (cellTop + (kDealCell - kPlateHeight) / 2) * scale;
    px.roundRect(x0, y0, x0 + kPlateWidth * scale, y0 + kPlateHeight * scale, 3 * scale, kPlate);
    const std::string text = std::to_string((page - 1) * 100 + n + 1);
    engine::TextLabel* label = engine::TextLabel::create(text, "HiraKakuProN-W6", fontSize);
    label->setHorizontalAlignment(engine::TextHAlign::Center);
    label->setVerticalAlignment(engine::TextVAlign::Center);
    label->setColor(engine::Color3B(0, 0, 0));
    label->setAnchorPoint(engine::Vec2(0, 0));
    label->setContentSize(engine::Size(kPlateWidth, kPlateHeight));
    // The renderer's y runs upwards: row 0 of the grid is the top row.
    label->setPosition(cellX + (kDealCell - kPlateWidth) / 2,
                       side - cellTop - kDealCell + (kDealCell - kPlateHeight) / 2);
    root->addChild(label);
  }
  engine::Image* ink = engine::Renderer::render(root, px.width(), px.height(), scale);
  if (ink == nullptr) return;
  const std::vector<uint8_t>& cover = ink->rgba();
  for (int y = 0; y < px.height(); ++y) {
    for (int x = 0; x < px.width(); ++x) {
      const int alpha = cover[(size_t(y) * size_t(px.width()) + size_t(x)) * 4 + 3];
      const int shade = (alpha * 8 + 127) / 255;
      if (shade == 0) continue;
      px.set(x, y, mix(px.at(x, y), kInk, float(shade) / 8.0f));
    }
  }
}

}  // namespace

bool dealPageOf(const std::string& name, int* kind, int* page) {
  int k = 0, p = 0;
  char tail = 0;
  if (std::sscanf(name.c_str(), "square_bg%2d_%2d%c", &k, &p, &tail) != 2) return false;
  if (k < 1 || p < 1) return false;
  *kind = k;
  *page = p;
  return true;
}

engine::Image* paintDealPage(const FrameSpec& frame, int width, int height, float scale) {
  int kind = 0, page = 0;
  if (!dealPageOf(frame.name, &kind, &page)) return nullptr;
  Pixels px(width, height);
  paintScene(px, kind, page, scale);
  paintNumbers(px, page, scale);
  return px.image();
}

engine::Image* paintDealSquare(const FrameSpec& frame, int width, int height, float scale) {
  Pixels px(width, height);
  const float w = float(width), h = float(height), s = scale;
  const float px0 = (frame.width - kPlateWidth) / 2 * s, py0 = (frame.height - kPlateHeight) / 2 * s;
  const float px1 = px0 + kPlateWidth * s, py1 = py0 + kPlateHeight * s;
  if (frame.name == "square_close") {
    // A raised tile, white so the screen's gold tint colours it, with a window onto the number plate.
    const float edge = std::max(1.0f, s);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (Pixels::inRoundRect(x + 0.5f, y + 0.5f, px0, py0, px1, py1, 3 * s)) continue;
        Rgb c = hex(0xe8e8e8);
        if (float(x) < edge || float(y) < edge) c = hex(0xffffff);
        if (float(x) >= w - edge || float(y) >= h - edge) c = hex(0x9a9a9a);
        px.set(x, y, c);
      }
    }
    return px.image();
  }
  if (frame.name == "square_open1" || frame.name == "square_open2") {
    // The picture shows through; a faint wash around the plate of every other square and a thin light
    // line between squares.
    const bool washed = frame.name == "square_open2";
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool line = x == 0 || y == 0 || x == width - 1 || y == height - 1;
        if (line)
          px.set(x, y, hex(0xffffff), 120);
        else if (washed && !Pixels::inRoundRect(x + 0.5f, y + 0.5f, px0, py0, px1, py1, 3 * s))
          px.set(x, y, hex(0xffffff), 48);  // the number stays as dark as on a closed square
      }
    }
    return px.image();
  }
  if (frame.name == "square_selected") {
    // A bold red ring with a white line inside it; the picture and the plate show in the middle.
    const float ring = 2.5f * s, inner = 1.0f * s;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const float d =
            std::min({float(x) + 0.5f, float(y) + 0.5f, w - float(x) - 0.5f, h - float(y) - 0.5f});
        if (d < ring)
          px.set(x, y, hex(0xd81b3c));
        else if (d < ring + inner)
          px.set(x, y, hex(0xffffff));
      }
    }
    return px.image();
  }
  return nullptr;
}

}  // namespace sheets
