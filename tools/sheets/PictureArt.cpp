// PictureArt: each picture is a few canvas shapes in the frame's own points, so one drawing serves
// both sheet scales.
#include "PictureArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "Canvas.h"
#include "engine/resources/Image.h"

namespace sheets {
namespace {

// Angles are in radians and y grows downwards, so 0 points right, kPi / 2 down and -kPi / 2 up; a
// growing angle turns clockwise on the picture.
constexpr float kPi = 3.14159265f;

const Rgba kWhite = colour(0xffffff);
const Rgba kInk = colour(0x263238);

// Splits at any run of white space, so doubled blanks give no empty words and an empty text gives
// an empty list.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// The frame's variant words; a frame without its own text (its text is its name) has none.
std::vector<std::string> variantOf(const FrameSpec& frame) {
  // Without variant words a tile, dot or spot falls back to its default look, while a medal,
  // symbol, switch or stock position is refused, so callers must test for empty before reading
  // v[0].
  return frame.text == frame.name ? std::vector<std::string>{} : wordsOf(frame.text);
}

// Corners as a flat x, y list, taking the outer and inner radius in turn and starting with a tip
// straight up. Five points give 10 corners, 36 degrees apart, so 20 floats.
std::vector<float> starPoints(float cx, float cy, float outer, float inner, int points, float turn = 0) {
  std::vector<float> xy;
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = -kPi / 2 + turn + float(i) * kPi / float(points);
    xy.push_back(cx + r * std::cos(a));
    xy.push_back(cy + r * std::sin(a));
  }
  return xy;
}

// The result is false in every case, so a drawing function can report the bad text and fail in one
// return statement.
bool unknown(const FrameSpec& frame, std::string* error) {
  if (error != nullptr) *error = "frame " + frame.name + ": unknown picture \"" + frame.text + "\"";
  return false;
}

// A round medal: a rim, a lighter face with a sheen and a star struck in the middle.
bool medal(Canvas& c, const FrameSpec& f, std::string* error) {
  // The tones are read by position: rim, face, light. A new metal needs all three, in that order.
  static const std::map<std::string, std::vector<uint32_t>> kMetals = {
      {"bronze", {0x8a4b1c, 0xcd7f32, 0xe8a66a}},
      {"silver", {0x70787f, 0xc4ccd4, 0xeef2f5}},
      {"gold", {0x9a6e00, 0xf2c230, 0xfff0a0}},
      {"diamond", {0x2f7fa8, 0x8fdcf5, 0xe8fbff}}};
  const std::vector<std::string> v = variantOf(f);
  // An empty word list is mapped to end() first, so a missing word and an unknown metal leave by
  // the same check below and v[0] is not read from an empty list.
  const auto metal = v.empty() ? kMetals.end() : kMetals.find(v[0]);
  if (metal == kMetals.end()) return unknown(f, error);
  const Rgba rim = colour(metal->second[0]), face = colour(metal->second[1]),
             light = colour(metal->second[2]);
  const float cx = f.width / 2, cy = f.height / 2, r = std::min(f.width, f.height) / 2 - 0.5f;
  c.circle(cx, cy, r, rim);
  c.circle(cx, cy, r * 0.82f, face);
  // From 1.05 to 1.45 kPi runs from just above the left to just short of the top, so the sheen
  // lies at the upper left, outside the star, whose tips reach only half the radius.
  c.arc(cx, cy, r * 0.66f, r * 0.08f, kPi * 1.05f, kPi * 1.45f, light);
  c.polygon(starPoints(cx, cy + r * 0.04f, r * 0.5f, r * 0.22f, 5), light);
  c.ring(cx, cy, r * 0.82f, r * 0.06f, colour(metal->second[0], 160));
  if (metal->first == "diamond") {
    // Facets: a diamond glints.
    c.line(cx - r * 0.55f, cy - r * 0.55f, cx - r * 0.35f, cy - r * 0.35f, r * 0.08f, kWhite);
    c.circle(cx + r * 0.5f, cy - r * 0.5f, r * 0.09f, kWhite);
  }
  return true;
}

// A plain tile: calendar cells (the screen draws the day over them), today's marked; the nickname
// field; a bare button ground.
bool tile(Canvas& c, const FrameSpec& f, std::string* error) {
  const std::vector<std::string> v = variantOf(f);
  // A frame without variant words is a plain calendar cell.
  const std::string kind = v.empty() ? "plain" : v[0];
  const float w = f.width, h = f.height;
  if (kind == "plain" || kind == "today") {
    const bool today = kind == "today";
    // The border is the visible margin of a larger rectangle under a smaller one, so the darker
    // colour has to be drawn first.
    c.roundRect(1, 1, w - 1, h - 1, 4, colour(today ? 0xe65100 : 0xb0a890));
    c.roundRect(2, 2, w - 2, h - 2, 3, colour(today ? 0xfff3c4 : 0xfbf8ef));
    if (today) c.roundRectRing(2, 2, w - 2, h - 2, 3, 1.5f, colour(0xff8f00));
    return true;
  }
  if (kind == "field") {
    c.roundRect(0, 0, w, h, 6, colour(0x90a4ae));
    c.roundRect(1.5f, 1.5f, w - 1.5f, h - 1.5f, 5, kWhite);
    return true;
  }
  if (kind == "button") {
    c.roundRect(0, 0, w, h, 6, colour(0x0d5f3a));
    c.roundRect(1.5f, 1.5f, w - 1.5f, h - 1.5f, 5, colour(0x18a05e));
    return true;
  }
  return unknown(f, error);
}

// A page dot: a ring, the selected page's filled.
bool dot(Canvas& c, const FrameSpec& f, std::string* error) {
  const std::vector<std::string> v = variantOf(f);
  const float cx = f.width / 2, cy = f.height / 2, r = std::min(f.width, f.height) / 2 - 0.5f;
  // No word means an unselected page: a faint dark disc under a light ring. The ring is at least 1
  // point wide, so a 6 point dot (r = 2.5, r * 0.3 = 0.75) still gets a full point.
  if (v.empty()) {
    c.circle(cx, cy, r, colour(0x000000, 60));
    c.ring(cx, cy, r, std::max(1.0f, r * 0.3f), colour(0xffffff, 220));
    return true;
  }
  if (v[0] != "filled") return unknown(f, error);
  c.circle(cx, cy, r, kWhite);
  return true;
}

// Shared by the popup figures and the avatars, which both pick with n % 8; a change in the number
// of hues must change both.
const uint32_t kHues[] = {0xe57373, 0x64b5f6, 0x81c784, 0xffb74d, 0xba68c8, 0x4db6ac, 0xf06292, 0xa1887f};

// A character for the popups: a round creature with its own colour and ears, eyes and a smile.
void figure(Canvas& c, const FrameSpec& f) {
  // A negative design would leave a negative remainder and index outside kHues, so all of them
  // draw as design 0.
  const int n = std::max(0, f.design);
  // Eight hues and seven ornaments have no common divisor, so 56 designs pass before a pair
  // repeats. Design 10 takes hue 2 and case 3, the rabbit; design 56 looks like design 0.
  const Rgba body = colour(kHues[n % 8]), dark = blend(body, kInk, 0.45f);
  // The body sits below the middle to leave room for the ornaments. The tallest, the rabbit's
  // ears, reach 1.7 r: in a 100 point square r is 34 and cy is 58, so they end 0.2 points below
  // the top edge.
  const float w = f.width, h = f.height, cx = w / 2, cy = h * 0.58f, r = std::min(w, h) * 0.34f;
  // Ornaments come before the body, so the body's disc hides their lower ends and they seem to
  // grow from behind it.
  switch (n % 7) {
    case 1:  // cat: pointed ears
      c.polygon(
          {cx - r * 0.95f, cy - r * 0.3f, cx - r * 0.75f, cy - r * 1.25f, cx - r * 0.2f, cy - r * 0.85f},
          body);
      c.polygon(
          {cx + r * 0.95f, cy - r * 0.3f, cx + r * 0.75f, cy - r * 1.25f, cx + r * 0.2f, cy - r * 0.85f},
          body);
      break;
    case 2:  // bear: round ears
      c.circle(cx - r * 0.75f, cy - r * 0.75f, r * 0.35f, dark);
      c.circle(cx + r * 0.75f, cy - r * 0.75f, r * 0.35f, dark);
      break;
    case 3:  // rabbit: long ears
      c.roundRect(cx - r * 0.6f, cy - r * 1.7f, cx - r * 0.25f, cy - r * 0.5f, r * 0.17f, body);
      c.roundRect(cx + r * 0.25f, cy - r * 1.7f, cx + r * 0.6f, cy - r * 0.5f, r * 0.17f, body);
      break;
    case 4:  // a little crown
      c.polygon({cx - r * 0.5f, cy - r * 0.8f, cx - r * 0.5f, cy - r * 1.35f, cx - r * 0.25f, cy - r * 1.05f,
                 cx, cy - r * 1.45f, cx + r * 0.25f, cy - r * 1.05f, cx + r * 0.5f, cy - r * 1.35f,
                 cx + r * 0.5f, cy - r * 0.8f},
                colour(0xffd54f));
      break;
    case 5:  // antenna
      c.line(cx, cy - r, cx, cy - r * 1.5f, r * 0.12f, dark);
      c.circle(cx, cy - r * 1.55f, r * 0.18f, colour(0xffee58));
      break;
    case 6:  // a bow
      c.polygon({cx + r * 0.2f, cy - r * 0.95f, cx + r * 0.9f, cy - r * 1.35f, cx + r * 0.9f, cy - r * 0.55f},
                colour(0xd81b60));
      c.polygon({cx + r * 0.2f, cy - r * 0.95f, cx - r * 0.5f, cy - r * 1.35f, cx - r * 0.5f, cy - r * 0.55f},
                colour(0xd81b60));
      break;
    default:  // a leaf sprout
      c.line(cx, cy - r, cx + r * 0.1f, cy - r * 1.35f, r * 0.1f, colour(0x2e7d32));
      c.polygon({cx + r * 0.1f, cy - r * 1.35f, cx + r * 0.6f, cy - r * 1.6f, cx + r * 0.4f, cy - r * 1.15f},
                colour(0x43a047));
      break;
  }
  c.circle(cx, cy, r, body);
  c.circle(cx, cy + r * 0.25f, r * 0.55f, blend(body, kWhite, 0.55f));
  c.circle(cx - r * 0.35f, cy - r * 0.15f, r * 0.12f, kInk);
  c.circle(cx + r * 0.35f, cy - r * 0.15f, r * 0.12f, kInk);
  // From 0.2 to 0.8 kPi passes through straight down, so this lower part of a circle reads as a
  // smile.
  c.arc(cx, cy + r * 0.1f, r * 0.3f, r * 0.08f, kPi * 0.2f, kPi * 0.8f, kInk);
}

// A user picture: a person on a round ground, told apart by the ground's colour and the hair.
void avatar(Canvas& c, const FrameSpec& f) {
  static const uint32_t kSkin[] = {0xffe0bd, 0xf1c27d, 0xc68642, 0xffd7b5};
  static const uint32_t kHair[] = {0x3e2723, 0x212121, 0xd0d0d0, 0xffca28, 0x8d4b2a};
  const int n = std::max(0, f.design);
  const float w = f.width, h = f.height, cx = w / 2, r = std::min(w, h) / 2 - 0.5f;
  // Ground, skin, hair and hairstyle each derive from the one design number. Design 20 gives
  // ground 20 % 8 = 4, skin 20 % 4 = 0, hair 6 % 5 = 1 and style 2, the bun. Ground and style
  // together differ for designs 0 to 39.
  const Rgba ground = colour(kHues[n % 8]);
  const Rgba skin = colour(kSkin[n % 4]), hair = colour(kHair[(n / 3) % 5]);
  const int style = (n / 8) % 5;
  c.circle(cx, h / 2, r, ground);
  const float head = r * 0.42f, headY = h / 2 - r * 0.1f;
  // Shoulders, cut off by the round ground.
  c.fill(
      0, 0, w, h,
      [=](float x, float y) {
        // An ellipse centred 0.95 r below the middle and 0.6 r high above its centre, so the
        // shoulders start at 0.35 r, just under the chin at 0.32 r. The second test keeps them
        // inside the round ground.
        const float dx = (x - cx) / (r * 0.75f), dy = (y - (h / 2 + r * 0.95f)) / (r * 0.6f);
        const float gx = x - cx, gy = y - h / 2;
        return dx * dx + dy * dy <= 1 && gx * gx + gy * gy <= r * r;
      },
      blend(ground, kInk, 0.5f));
  // The bun and the long hair go behind the head, so they must be drawn before its skin disc; the
  // other hair lies on top and follows it.
  if (style == 2) c.circle(cx, headY - head * 1.05f, head * 0.45f, hair);  // a bun
  if (style == 3)
    c.roundRect(cx - head * 1.15f, headY - head * 0.3f, cx + head * 1.15f, headY + head * 1.2f, head * 0.4f,
                hair);  // long hair
  c.circle(cx, headY, head, skin);
  // The arc from kPi to 2 * kPi is the upper half, a fringe over the forehead. The bun and the
  // long hair need it too, since the head has just covered their middle.
  if (style == 0 || style == 2 || style == 3)
    c.arc(cx, headY, head * 0.82f, head * 0.45f, kPi, 2 * kPi, hair);
  if (style == 1) {  // a cap
    // The box cuts a disc slightly larger than the head off at 0.2 head above its centre, which
    // gives the cap its straight lower edge; the peak below sticks out to the right only.
    c.fill(
        cx - head, headY - head * 1.1f, cx + head, headY - head * 0.2f,
        [=](float x, float y) {
          return (x - cx) * (x - cx) + (y - headY) * (y - headY) <= head * head * 1.1f;
        },
        hair);
    c.roundRect(cx, headY - head * 0.45f, cx + head * 1.5f, headY - head * 0.2f, head * 0.1f, hair);
  }
  if (style == 4) {  // spiky
    // The star also covers the face, so a smaller skin disc is laid over it and only the outer
    // spikes remain.
    c.polygon(starPoints(cx, headY - head * 0.55f, head * 0.75f, head * 0.45f, 7), hair);
    c.circle(cx, headY + head * 0.05f, head * 0.85f, skin);
  }
  // Eyes and mouth come last because the spiky hair repaints the face with skin.
  c.circle(cx - head * 0.35f, headY + head * 0.1f, head * 0.11f, kInk);
  c.circle(cx + head * 0.35f, headY + head * 0.1f, head * 0.11f, kInk);
  c.arc(cx, headY + head * 0.25f, head * 0.35f, head * 0.1f, kPi * 0.25f, kPi * 0.75f, kInk);
}

// A speaker, with sound waves or struck through.
void speaker(Canvas& c, float x, float y, float s, bool on, Rgba ink) {
  // All measures are fractions of a square of side s whose top left corner is (x, y), as in the
  // other small signs below.
  c.roundRect(x + s * 0.12f, y + s * 0.38f, x + s * 0.3f, y + s * 0.62f, s * 0.03f, ink);
  c.polygon({x + s * 0.28f, y + s * 0.38f, x + s * 0.5f, y + s * 0.2f, x + s * 0.5f, y + s * 0.8f,
             x + s * 0.28f, y + s * 0.62f},
            ink);
  // The two waves open 60 degrees above and below the rightward direction. The muted strokes take
  // the same place and stay red whatever the ink.
  if (on) {
    c.arc(x + s * 0.5f, y + s * 0.5f, s * 0.14f, s * 0.07f, -kPi / 3, kPi / 3, ink);
    c.arc(x + s * 0.5f, y + s * 0.5f, s * 0.28f, s * 0.07f, -kPi / 3, kPi / 3, ink);
    return;
  }
  c.line(x + s * 0.6f, y + s * 0.36f, x + s * 0.86f, y + s * 0.64f, s * 0.08f, colour(0xe53935));
  c.line(x + s * 0.86f, y + s * 0.36f, x + s * 0.6f, y + s * 0.64f, s * 0.08f, colour(0xe53935));
}

// Both strokes meet at (0.43, 0.7) of the box; move that corner in both lines or the tick comes
// apart.
void tick(Canvas& c, float x, float y, float s, Rgba ink) {
  c.line(x + s * 0.25f, y + s * 0.52f, x + s * 0.43f, y + s * 0.7f, s * 0.13f, ink);
  c.line(x + s * 0.43f, y + s * 0.7f, x + s * 0.76f, y + s * 0.32f, s * 0.13f, ink);
}

void cross(Canvas& c, float x, float y, float s, float lineWidth, Rgba ink) {
  c.line(x + s * 0.3f, y + s * 0.3f, x + s * 0.7f, y + s * 0.7f, lineWidth, ink);
  c.line(x + s * 0.7f, y + s * 0.3f, x + s * 0.3f, y + s * 0.7f, lineWidth, ink);
}

// A circular arrow: the redeal sign.
void circularArrow(Canvas& c, float cx, float cy, float r, float lineWidth, Rgba ink) {
  // The arc covers 1.7 kPi, or 306 degrees, leaving a gap of 54 degrees centred on the top.
  c.arc(cx, cy, r, lineWidth, -kPi * 0.35f, kPi * 1.35f, ink);
  // The arrow head sits on the arc's starting end, right of the gap, and points down, so the sign
  // reads as turning clockwise.
  const float a = -kPi * 0.35f, tipX = cx + r * std::cos(a), tipY = cy + r * std::sin(a);
  const float head = lineWidth * 1.6f;
  c.polygon({tipX - head, tipY - head * 0.3f, tipX + head, tipY - head * 0.3f, tipX, tipY + head * 1.2f},
            ink);
}

void cardShape(Canvas& c, float x, float y, float w, float h, Rgba pip) {
  c.roundRect(x, y, x + w, y + h, w * 0.12f, colour(0x546e7a));
  c.roundRect(x + 0.6f, y + 0.6f, x + w - 0.6f, y + h - 0.6f, w * 0.1f, kWhite);
  const float cx = x + w / 2, cy = y + h / 2, s = w * 0.28f;
  c.polygon({cx, cy - s, cx + s * 0.75f, cy, cx, cy + s, cx - s * 0.75f, cy}, pip);
}

// The glyphs of the symbol style, drawn in a square box of side s at (x, y).
bool glyph(Canvas& c, const std::string& name, float x, float y, float s, Rgba ink) {
  // An unknown name draws nothing and returns false, which symbol() turns into the error. Some
  // glyphs keep colours of their own: the cards ignore the ink altogether.
  const float cx = x + s / 2, cy = y + s / 2;
  if (name == "tick") {
    tick(c, x, y, s, ink);
  } else if (name == "download") {
    c.line(cx, y + s * 0.2f, cx, y + s * 0.58f, s * 0.12f, ink);
    c.polygon({cx - s * 0.22f, y + s * 0.5f, cx + s * 0.22f, y + s * 0.5f, cx, y + s * 0.74f}, ink);
    c.line(x + s * 0.24f, y + s * 0.8f, x + s * 0.76f, y + s * 0.8f, s * 0.09f, ink);
  } else if (name == "star") {
    c.polygon(starPoints(cx, cy + s * 0.04f, s * 0.48f, s * 0.2f, 5), ink);
  } else if (name == "sound_on" || name == "sound_off") {
    speaker(c, x, y, s, name == "sound_on", ink);
  } else if (name == "pointer") {
    // A bold arrow pointing down at what to tap, outlined so it shows on cards and felt alike.
    const std::vector<float> arrow = {cx - s * 0.16f, y + s * 0.06f,  cx + s * 0.16f,
                                      y + s * 0.06f,  cx + s * 0.16f, y + s * 0.5f,
                                      cx + s * 0.38f, y + s * 0.5f,   cx,
                                      y + s * 0.94f,  cx - s * 0.38f, y + s * 0.5f,
                                      cx - s * 0.16f, y + s * 0.5f};
    c.polygon(arrow, kInk);
    std::vector<float> inner;
    for (size_t i = 0; i + 1 < arrow.size(); i += 2) {
      // Shrinks each corner towards the box's centre, so the full arrow drawn before shows as a
      // dark outline. With s = 100 and the box at 0, the right wing moves from x = 88 to 79.64 and
      // the tip from y = 94 to 85.2.
      inner.push_back(cx + (arrow[i] - cx) * 0.78f);
      inner.push_back(cy + (arrow[i + 1] - cy) * 0.8f);
    }
    c.polygon(inner, ink);
  } else if (name == "loading") {
    for (int i = 0; i < 8; ++i) {
      const float a = float(i) * kPi / 4;
      Rgba dotColour = ink;
      // Opacity climbs clockwise from 60 at the right to 60 + 7 * 24 = 228, which still fits a
      // byte; more dots or a bigger step could wrap round.
      dotColour.a = uint8_t(60 + i * 24);
      c.circle(cx + s * 0.34f * std::cos(a), cy + s * 0.34f * std::sin(a), s * 0.08f, dotColour);
    }
  } else if (name == "cards") {
    // The app's sign: a small pyramid of cards.
    const float w = s * 0.26f, h = s * 0.36f;
    // The lower cards start at 0.44 s and the top one ends at 0.50 s, so they must follow it to
    // overlap its foot.
    cardShape(c, cx - w / 2, y + s * 0.14f, w, h, colour(0xd32f2f));
    cardShape(c, cx - w * 1.1f, y + s * 0.44f, w, h, colour(0x263238));
    cardShape(c, cx + w * 0.1f, y + s * 0.44f, w, h, colour(0xd32f2f));
  } else if (name == "gamepad") {
    c.roundRect(x + s * 0.1f, y + s * 0.3f, x + s * 0.9f, y + s * 0.72f, s * 0.2f, ink);
    const Rgba hole = colour(0x37474f);
    c.roundRect(x + s * 0.22f, y + s * 0.47f, x + s * 0.42f, y + s * 0.55f, s * 0.02f, hole);
    c.roundRect(x + s * 0.28f, y + s * 0.41f, x + s * 0.36f, y + s * 0.61f, s * 0.02f, hole);
    c.circle(x + s * 0.64f, y + s * 0.46f, s * 0.05f, colour(0xe53935));
    c.circle(x + s * 0.74f, y + s * 0.56f, s * 0.05f, colour(0x1e88e5));
  } else if (name == "update") {
    // A phone with an arrow going up: a newer version is out.
    c.roundRect(x + s * 0.3f, y + s * 0.06f, x + s * 0.7f, y + s * 0.94f, s * 0.06f, kInk);
    c.roundRect(x + s * 0.33f, y + s * 0.13f, x + s * 0.67f, y + s * 0.84f, s * 0.02f, colour(0xe3f2fd));
    c.line(cx, y + s * 0.32f, cx, y + s * 0.7f, s * 0.07f, ink);
    c.polygon({cx - s * 0.13f, y + s * 0.38f, cx + s * 0.13f, y + s * 0.38f, cx, y + s * 0.22f}, ink);
  } else {
    return false;
  }
  return true;
}

// A symbol: "GLYPH [disc|square COLOUR]" or "GLYPH none COLOUR": the glyph white on a coloured
// ground, or in the colour on a clear one.
bool symbol(Canvas& c, const FrameSpec& f, std::string* error) {
  static const std::map<std::string, uint32_t> kColours = {
      {"green", 0x2e9d4f}, {"blue", 0x1e88e5},  {"orange", 0xf09a1e}, {"red", 0xd32f2f},
      {"gold", 0xffc107},  {"white", 0xffffff}, {"grey", 0x607d8b},   {"felt", 0x2e7d32}};
  const std::vector<std::string> v = variantOf(f);
  if (v.empty()) return unknown(f, error);
  // Both words may be left out: a lone glyph name is drawn white on a clear ground.
  const std::string ground = v.size() > 1 ? v[1] : "none";
  const auto hue = kColours.find(v.size() > 2 ? v[2] : "white");
  if (hue == kColours.end()) return unknown(f, error);
  // The glyph gets the largest centred square: a 60 by 40 frame gives s = 40, x = 10, y = 0.
  const float s = std::min(f.width, f.height), x = (f.width - s) / 2, y = (f.height - s) / 2;
  // The named colour goes to the ground if there is one, and the glyph then turns white: "tick
  // disc green" is a white tick on green, "star none gold" a gold star on nothing.
  Rgba ink = colour(hue->second);
  if (ground == "disc" || ground == "square") {
    const Rgba edge = blend(ink, kInk, 0.35f);
    if (ground == "disc") {
      c.circle(f.width / 2, f.height / 2, s / 2 - 0.5f, edge);
      c.circle(f.width / 2, f.height / 2, s / 2 - 0.5f - std::max(1.0f, s * 0.05f), ink);
    } else {
      c.roundRect(0, 0, f.width, f.height, s * 0.2f, edge);
      const float in = std::max(1.0f, s * 0.04f);
      // Taking the inset off the corner radius as well keeps the rim equally wide round the
      // corners. Unlike the disc, this ground fills the whole frame, square or not.
      c.roundRect(in, in, f.width - in, f.height - in, s * 0.2f - in, ink);
    }
    ink = kWhite;
  } else if (ground != "none") {
    return unknown(f, error);
  }
  // A wrong glyph name shows up only after the ground is painted; the false result makes
  // paintPicture drop that canvas.
  return glyph(c, v[0], x, y, s, ink) || unknown(f, error);
}

// An on or off switch: a pill with its knob to the right (on, green) or the left (off, grey).
bool toggle(Canvas& c, const FrameSpec& f, std::string* error) {
  const std::vector<std::string> v = variantOf(f);
  // There is no default state: a frame without a word is refused.
  if (v.empty() || (v[0] != "on" && v[0] != "off")) return unknown(f, error);
  const bool on = v[0] == "on";
  const float w = f.width, h = f.height, r = h / 2;
  c.roundRect(0, 0, w, h, r, colour(on ? 0x1b7a3a : 0x78858c));
  c.roundRect(1.5f, 1.5f, w - 1.5f, h - 1.5f, r - 1.5f, colour(on ? 0x34c759 : 0xb0bec5));
  const float knobX = on ? w - r : r;
  // The shadow is half a point larger and half a point lower than the knob, so their tops coincide
  // and one point of shade shows below.
  c.circle(knobX, r, r - 3, colour(0x000000, 50));
  c.circle(knobX, r - 0.5f, r - 3.5f, kWhite);
  // The sign goes in the half the knob leaves free. At 50 by 30 the knob is centred at 35 when on,
  // with the tick between about 11 and 22, and at 15 when off, with the cross between 27.5 and
  // 39.5.
  if (on)
    tick(c, r * 0.4f, r * 0.3f, h * 0.7f, kWhite);
  else
    cross(c, w - h - r * 0.1f, 0, h, h * 0.09f, colour(0x546e7a));
  return true;
}

// Where the stock lies: a small table with the stock in its corner (1 top left, 2 top right, 3 bottom
// left, 4 bottom right) and the other cards in a row.
bool stockPosition(Canvas& c, const FrameSpec& f, std::string* error) {
  const std::vector<std::string> v = variantOf(f);
  // atoi gives 0 for a word without leading digits, so such words fail the range check together
  // with a missing one.
  const int n = v.empty() ? 0 : std::atoi(v[0].c_str());
  if (n < 1 || n > 4) return unknown(f, error);
  const float w = f.width, h = f.height;
  c.roundRect(0, 0, w, h, 5, colour(0x1b5e20));
  c.roundRect(1.5f, 1.5f, w - 1.5f, h - 1.5f, 4, colour(0x2e7d32));
  const float cw = w * 0.14f, ch = cw * 1.4f;
  const bool right = n == 2 || n == 4, bottom = n >= 3;
  // The stock keeps 4 points from both edges of its corner. With w = 100 the card is 14 wide, so
  // position 2 puts it at x = 82, y = 4.
  const float sx = right ? w - cw - 4 : 4, sy = bottom ? h - ch - 4 : 4;
  for (int i = 0; i < 5; ++i) {  // the pyramid's cards, faint
    const float px = w / 2 - cw * 2.5f + float(i) * cw * 1.05f;
    c.roundRect(px, h / 2 - ch / 2, px + cw * 0.9f, h / 2 + ch / 2, 1.5f, colour(0xffffff, 90));
  }
  // A light card, shifted right and down, is drawn first so its edge peeks out from under the blue
  // one like a pile.
  c.roundRect(sx + 1.5f, sy + 1.5f, sx + cw + 1.5f, sy + ch + 1.5f, 1.5f, colour(0xe0e0e0));
  c.roundRect(sx, sy, sx + cw, sy + ch, 1.5f, colour(0x1565c0));
  c.roundRectRing(sx, sy, sx + cw, sy + ch, 1.5f, 0.8f, kWhite);
  return true;
}

// An empty pile spot: a faint outline, with a circular arrow where a redeal is allowed and a cross
// where it is not; the selection ring, the tap highlight and the soft glow use the same style.
bool spot(Canvas& c, const FrameSpec& f, std::string* error) {
  const std::vector<std::string> v = variantOf(f);
  const std::string kind = v.empty() ? "outline" : v[0];
  const float w = f.width, h = f.height, s = std::min(w, h), r = s * 0.1f;
  // Glow, ring, circle and highlight return early because they must not get the dark ground and
  // outline that the pile spots share further down.
  if (kind == "glow") {
    const float cx = w / 2, cy = h / 2, reach = s / 2;
    for (int i = 0; i < 8; ++i) {  // soft rays, so the turning light shows it turns
      const float a = float(i) * kPi / 4;
      // Each ray is a thin triangle from the centre, 0.12 radians to either side of its direction,
      // about 14 degrees wide in all.
      c.polygon({cx, cy, cx + reach * std::cos(a - 0.12f), cy + reach * std::sin(a - 0.12f),
                 cx + reach * std::cos(a + 0.12f), cy + reach * std::sin(a + 0.12f)},
                colour(0xfff8d0, 70));
    }
    c.glow(cx, cy, reach, colour(0xfffbe0, 230));
    return true;
  }
  if (kind == "ring") {
    // The ring is 6% of the shorter side but at least 2 points: 3 for a side of 50, and 2 for any
    // side under about 33.
    c.roundRectRing(0, 0, w, h, r, std::max(2.0f, s * 0.06f), colour(0xff9800));
    c.roundRectRing(1, 1, w - 1, h - 1, r, 1, colour(0xffe0b2));
    return true;
  }
  if (kind == "circle") {  // the ring round a user picture
    const float cx = w / 2, cy = h / 2, radius = s / 2;
    c.ring(cx, cy, radius, std::max(2.0f, s * 0.06f), colour(0xff9800));
    c.ring(cx, cy, radius - 1, 1, colour(0xffe0b2));
    return true;
  }
  if (kind == "highlight") {
    c.roundRectRing(0, 0, w, h, r, 3, colour(0xffeb3b, 120));
    c.roundRectRing(1, 1, w - 1, h - 1, r, 1.5f, colour(0xffeb3b, 255));
    return true;
  }
  // The common ground of the outline, redeal and refused spots. An unknown word is noticed only
  // after this is drawn, and its canvas is then discarded.
  c.roundRect(0, 0, w, h, r, colour(0x000000, 45));
  c.roundRectRing(0, 0, w, h, r, 1.2f, colour(0xffffff, 170));
  if (kind == "redeal") {
    circularArrow(c, w / 2, h / 2, s * 0.26f, s * 0.08f, colour(0xffffff, 200));
  } else if (kind == "refused") {
    cross(c, (w - s) / 2, (h - s) / 2, s, s * 0.09f, colour(0xffffff, 170));
  } else if (kind != "outline") {
    return unknown(f, error);
  }
  return true;
}

}  // namespace

// Must name the same styles as the switch in paintPicture. paintFrame asks here first: a style
// missing here never gets to its drawing, and one listed only here ends in the "is no picture"
// error.
bool isPictureStyle(FrameStyle style) {
  switch (style) {
    case FrameStyle::Spot:
    case FrameStyle::Medal:
    case FrameStyle::Tile:
    case FrameStyle::Dot:
    case FrameStyle::Figure:
    case FrameStyle::Avatar:
    case FrameStyle::Symbol:
    case FrameStyle::Switch:
    case FrameStyle::StockPosition:
      return true;
    default:
      return false;
  }
}

engine::Image* paintPicture(const FrameSpec& frame, int width, int height, float scale, std::string* error) {
  // The canvas is sized in pixels and given the scale, while the drawing functions pass frame
  // points only.
  Canvas canvas(width, height, scale);
  bool drawn = false;
  switch (frame.style) {
    case FrameStyle::Spot:
      drawn = spot(canvas, frame, error);
      break;
    case FrameStyle::Medal:
      drawn = medal(canvas, frame, error);
      break;
    case FrameStyle::Tile:
      drawn = tile(canvas, frame, error);
      break;
    case FrameStyle::Dot:
      drawn = dot(canvas, frame, error);
      break;
    case FrameStyle::Figure:
      // Figures and avatars accept any design number and read no words, so they have no way to
      // fail.
      figure(canvas, frame);
      drawn = true;
      break;
    case FrameStyle::Avatar:
      avatar(canvas, frame);
      drawn = true;
      break;
    case FrameStyle::Symbol:
      drawn = symbol(canvas, frame, error);
      break;
    case FrameStyle::Switch:
      drawn = toggle(canvas, frame, error);
      break;
    case FrameStyle::StockPosition:
      drawn = stockPosition(canvas, frame, error);
      break;
    default:
      if (error != nullptr) *error = "frame " + frame.name + " is no picture";
      break;
  }
  // A failed drawing may already have left shapes on the canvas; returning null keeps a
  // half-painted picture from being used.
  return drawn ? canvas.image() : nullptr;
}

}  // namespace sheets
