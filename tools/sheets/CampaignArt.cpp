// CampaignArt: every picture is drawn in the frame's points, so one drawing serves both scales; the
// leaves are scattered by a fixed sequence, so the files only change when the drawing does.
#include "CampaignArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Canvas.h"
#include "engine/resources/Image.h"

namespace sheets {
namespace {

constexpr float kPi = 3.14159265f;

// Autumn's colours, from the deep wine of the table to the gold of the lightest leaves.
const uint32_t kLeafColours[] = {0xc62828, 0xe65100, 0xf9a825, 0xd84315, 0x8e2410, 0xffb300};

// A small fixed pseudo-random sequence (0 to 1).
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : mState(seed) {}
  float next() {
    mState = mState * 1664525u + 1013904223u;
    return static_cast<float>(mState >> 8) / static_cast<float>(1u << 24);
  }

 private:
  uint32_t mState;
};

// A maple leaf's outline: x from -1 to 1, y from -1 (its tip) to 0.72 (its stem's end), y down.
const float kMaple[] = {0,      -1,     0.12f,  -0.72f, 0.3f,   -0.8f,  0.24f,  -0.36f, 0.55f,  -0.62f,
                        0.6f,   -0.48f, 0.9f,   -0.55f, 0.8f,   -0.3f,  0.95f,  -0.2f,  0.55f,  0.12f,
                        0.62f,  0.3f,   0.1f,   0.25f,  0.05f,  0.72f,  -0.05f, 0.72f,  -0.1f,  0.25f,
                        -0.62f, 0.3f,   -0.55f, 0.12f,  -0.95f, -0.2f,  -0.8f,  -0.3f,  -0.9f,  -0.55f,
                        -0.6f,  -0.48f, -0.55f, -0.62f, -0.24f, -0.36f, -0.3f,  -0.8f,  -0.12f, -0.72f};

void mapleLeaf(Canvas& c, float cx, float cy, float radius, float turn, Rgba fill) {
  std::vector<float> xy;
  const float cs = std::cos(turn), sn = std::sin(turn);
  for (size_t i = 0; i + 1 < std::size(kMaple); i += 2) {
    const float x = kMaple[i] * radius, y = kMaple[i + 1] * radius;
    xy.push_back(cx + x * cs - y * sn);
    xy.push_back(cy + x * sn + y * cs);
  }
  c.polygon(xy, fill);
  // The midrib, a shade darker.
  const Rgba vein = blend(fill, colour(0x3e1206, fill.a), 0.35f);
  const float lineWidth = std::max(0.6f, radius * 0.07f);
  c.line(cx + 0.6f * radius * sn, cy - 0.6f * radius * cs, cx - 0.6f * radius * sn, cy + 0.6f * radius * cs,
         lineWidth, vein);
}

// Rows of colour from `top` to `bottom`: the canvas has no gradient of its own.
void verticalShade(Canvas& c, float w, float h, Rgba top, Rgba bottom) {
  constexpr float kBand = 2;
  for (float y = 0; y < h; y += kBand) {
    const Rgba band = blend(top, bottom, std::min(1.0f, y / h));
    c.fill(
        0, y, w, std::min(h, y + kBand + 0.5f), [](float, float) { return true; }, band);
  }
}

// Leaves strewn over the area, more of them near its edges, so that the middle (where the cards or
// the buttons lie) stays calm.
void strewLeaves(Canvas& c, float w, float h, int count, uint32_t seed, float minRadius, float maxRadius,
                 uint8_t alpha) {
  Scatter random(seed);
  for (int i = 0; i < count; ++i) {
    float x = random.next() * w, y = random.next() * h;
    if (random.next() < 0.6f) x = x < w / 2 ? x * 0.35f : w - (w - x) * 0.35f;  // pushed to a side
    const float radius = minRadius + random.next() * (maxRadius - minRadius);
    const float turn = (random.next() - 0.5f) * kPi * 1.4f;
    const uint32_t tint = kLeafColours[static_cast<size_t>(random.next() * 5.99f)];
    mapleLeaf(c, x, y, radius, turn, colour(tint, alpha));
  }
}

// The table: a dark wine felt warming to rust at the foot, a soft light, and fallen leaves.
void table(Canvas& c, float w, float h, bool second) {
  verticalShade(c, w, h, colour(0x5a1a12), colour(0x8a3414));
  c.glow(second ? w * 0.3f : w * 0.7f, h * 0.35f, w * 0.9f, colour(0xff9a3c, 70));
  strewLeaves(c, w, h, 26, second ? 97u : 31u, 7, 16, 150);
}

// The top background: an evening sky over wooded hills, leaves drifting down.
void top(Canvas& c, float w, float h) {
  verticalShade(c, w, h, colour(0xf6b24a), colour(0xb23a1a));
  c.glow(w * 0.5f, h * 0.55f, w * 0.8f, colour(0xffe0a0, 110));
  // Two rows of hills: a far one in rust, a near one in deep wine under the screen's buttons.
  std::vector<float> far = {0, h};
  std::vector<float> near = {0, h};
  for (float x = 0; x <= w + 0.1f; x += 8) {
    far.push_back(x);
    far.push_back(h * 0.62f + std::sin(x / w * kPi * 2.2f) * h * 0.04f);
    near.push_back(x);
    near.push_back(h * 0.74f + std::sin(x / w * kPi * 1.3f + 1.0f) * h * 0.05f);
  }
  far.push_back(w);
  far.push_back(h);
  near.push_back(w);
  near.push_back(h);
  c.polygon(far, colour(0xa8441c));
  c.polygon(near, colour(0x6e1f14));
  strewLeaves(c, w, h * 0.7f, 22, 53u, 6, 14, 200);
}

// The logo: a cream ribbon in an orange rim with three large maple leaves and small ones beside.
void logo(Canvas& c, float w, float h) {
  const float m = 4;
  c.roundRect(m, m + 6, w - m, h - m - 6, (h - 2 * m - 12) / 2, colour(0x8e2410));
  c.roundRect(m + 3, m + 9, w - m - 3, h - m - 9, (h - 2 * m - 18) / 2, colour(0xfff3dc));
  c.roundRectRing(m + 7, m + 13, w - m - 7, h - m - 13, (h - 2 * m - 26) / 2, 1.5f, colour(0xe65100));
  const float cy = h / 2, r = h * 0.42f;
  mapleLeaf(c, w / 2 - r * 1.9f, cy + 2, r * 0.8f, -0.45f, colour(0xe65100));
  mapleLeaf(c, w / 2 + r * 1.9f, cy + 2, r * 0.8f, 0.45f, colour(0xf9a825));
  mapleLeaf(c, w / 2, cy, r, 0, colour(0xc62828));
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 2; ++i) {
      const float x = w / 2 + static_cast<float>(side) * r * (2.85f + static_cast<float>(i) * 0.7f);
      const uint32_t tint = kLeafColours[static_cast<size_t>(i + (side > 0 ? 3 : 0))];
      mapleLeaf(c, x, cy + (i == 0 ? -2.0f : 3.0f), r * 0.4f, static_cast<float>(side * (i + 1)) * 0.4f,
                colour(tint));
    }
  }
}

// The button ground: a rounded orange plate with a rim and a sheen; the button's own title lies over
// it, and it is stretched in nine slices, so its middle is plain.
void button(Canvas& c, float w, float h) {
  const float r = std::min(10.0f, h / 3);
  c.roundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, r, colour(0x8e2410));
  c.roundRect(2, 2, w - 2, h - 2, r - 1.5f, colour(0xe0561e));
  c.roundRect(3, 3, w - 3, h * 0.5f, r - 2.5f, colour(0xf59a4a, 150));
  mapleLeaf(c, h * 0.5f, h * 0.5f, h * 0.28f, -0.3f, colour(0xffd54f));
  mapleLeaf(c, w - h * 0.5f, h * 0.5f, h * 0.28f, 0.3f, colour(0xffd54f));
}

// The card back: a white edge round a wine ground, a ring of small leaves and one large leaf.
void back(Canvas& c, float w, float h) {
  const float r = w * 0.08f;
  c.roundRect(0, 0, w, h, r, colour(0xfffaf0));
  c.roundRect(2.5f, 2.5f, w - 2.5f, h - 2.5f, r * 0.7f, colour(0x7a1e12));
  c.roundRectRing(4.5f, 4.5f, w - 4.5f, h - 4.5f, r * 0.5f, 0.8f, colour(0xf9a825));
  const float cx = w / 2, cy = h / 2;
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4;
    mapleLeaf(c, cx + std::cos(a) * w * 0.3f, cy + std::sin(a) * h * 0.3f, w * 0.07f, a + kPi / 2,
              colour(kLeafColours[static_cast<size_t>(i % 3)]));
  }
  mapleLeaf(c, cx, cy, w * 0.2f, 0, colour(0xe65100));
}

}  // namespace

engine::Image* paintCampaignArt(const FrameSpec& frame, int width, int height, float scale,
                                std::string* error) {
  Canvas canvas(width, height, scale);
  const float w = frame.width, h = frame.height;
  const std::string& variant = frame.text;
  if (variant == "table" || variant == "table second") {
    table(canvas, w, h, variant != "table");
  } else if (variant == "top") {
    top(canvas, w, h);
  } else if (variant == "logo") {
    logo(canvas, w, h);
  } else if (variant == "button") {
    button(canvas, w, h);
  } else if (variant == "back") {
    back(canvas, w, h);
  } else {
    if (error != nullptr) *error = "frame " + frame.name + ": unknown campaign picture \"" + variant + "\"";
    return nullptr;
  }
  return canvas.image();
}

}  // namespace sheets
