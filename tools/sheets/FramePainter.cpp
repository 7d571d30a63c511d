// FramePainter: card pictures from the deck, each other style's colours, and fitting a frame's text into
// its box.
#include "FramePainter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "CampaignArt.h"
#include "Canvas.h"
#include "CardDeck.h"
#include "DealChooserArt.h"
#include "PictureArt.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/TextLabel.h"

namespace sheets {
namespace {

struct Look {
  engine::Color4B border;
  engine::Color4B fill;
  engine::Color3B text;
  float inset = 1;  // border width in points
};

engine::Color4B rgba(uint32_t rgb, uint8_t alpha = 255) {
  return engine::Color4B(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha);
}

engine::Color3B rgb(uint32_t value) {
  return engine::Color3B(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
}

// The felt of a table background: the designs "pre_bg_<n>_..." (named by the frame's text, which is
// its name unless the manifest gives one) each have their own colour, so the player tells them apart
// in the settings; every other background is the common green.
engine::Color4B backgroundFelt(const std::string& name) {
  static const std::string kDesign = "pre_bg_";
  if (name.rfind(kDesign, 0) == 0 && name.size() > kDesign.size()) {
    switch (name[kDesign.size()]) {
      case '2':
        return rgba(0x1f4e79);
      case '3':
        return rgba(0x7a2335);
      case '4':
        return rgba(0x4b2f7a);
      case '5':
        return rgba(0x8d5a12);
      case '6':
        return rgba(0x00695c);
      default:
        break;
    }
  }
  return rgba(0x2e7d32);
}

Look lookOf(const FrameSpec& frame) {
  switch (frame.style) {
    case FrameStyle::Panel:
      return {rgba(0, 0), rgba(0, 0), rgb(0x3e2f1c), 5};  // the page is drawn under the words (pagePanel)
    case FrameStyle::Caption:
      return {rgba(0, 0), rgba(0, 0), rgb(0xffffff), 0};
    case FrameStyle::Button:
      return {rgba(0x1e3c78), rgba(0x3c78d2), rgb(0xffffff), 2};
    case FrameStyle::Digit:
      return {rgba(0, 0), rgba(0, 0), rgb(0xffffff), 0};
    case FrameStyle::CardFace:
    case FrameStyle::CardBack:
      break;  // drawn from the card deck (paintCard)
    case FrameStyle::DealPage:
    case FrameStyle::DealSquare:
      break;  // drawn by the deal chooser's art (paintDealArt)
    case FrameStyle::Background:
      return {rgba(0x1b5e20), backgroundFelt(frame.text), rgb(0xe8f5e9), 0};
    case FrameStyle::Icon:
      return {rgba(0x8a5a10), rgba(0xf0a030), rgb(0x202020), 2};
    case FrameStyle::Clear:
      return {rgba(0, 0), rgba(0, 0), rgb(0), 0};
    case FrameStyle::Plate:
      return {rgba(0x000000, 110), rgba(0x000000, 110), rgb(0xffffff), 0};
    default:
      break;  // pictures (paintPicture) and thumbnails (paintThumbnail)
  }
  return {};
}

// The largest font size at which the text fits the box, capped by the box height per line.
float fittingSize(const std::string& text, float width, float height, int lines) {
  const float cap = height * 0.8f / static_cast<float>(lines) / 1.2f;
  const engine::Size at10 = engine::FontMetrics::measure(text, 10);
  if (at10.width <= 0) return cap;
  return std::max(1.0f, std::min(cap, 10 * width / at10.width));
}

// The text cut after the underscores nearest to equal parts, into at most `lines` lines.
std::string breakAtUnderscores(const std::string& text, int lines) {
  std::vector<size_t> cuts;
  for (int i = 1; i < lines; ++i) {
    const size_t target = text.size() * static_cast<size_t>(i) / static_cast<size_t>(lines);
    size_t best = std::string::npos;
    for (size_t at = text.find('_'); at != std::string::npos; at = text.find('_', at + 1)) {
      if (!cuts.empty() && at <= cuts.back()) continue;
      const size_t distance = at > target ? at - target : target - at;
      const size_t bestDistance =
          best == std::string::npos ? std::string::npos : (best > target ? best - target : target - best);
      if (distance < bestDistance) best = at;
    }
    if (best != std::string::npos) cuts.push_back(best);
  }
  std::string out;
  size_t from = 0;
  for (size_t cut : cuts) {
    out.append(text, from, cut + 1 - from);
    out.push_back('\n');
    from = cut + 1;
  }
  out.append(text, from, std::string::npos);
  return out;
}

// The back's colours by design: channel swaps keep the deck's whites, blacks and shading.
void recolour(engine::Image& image, int design) {
  const int kind = ((design % 4) + 4) % 4;
  if (kind == 0) return;
  std::vector<uint8_t>& px = image.pixels();
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    uint8_t& r = px[i];
    uint8_t& g = px[i + 1];
    uint8_t& b = px[i + 2];
    if (kind == 1) std::swap(r, b);  // blue to red
    if (kind == 2) std::swap(g, b);  // blue to green
    if (kind == 3) r = b;            // blue to purple
  }
}

// A card face or back: the deck's element stretched over the frame.
engine::Image* paintCard(const FrameSpec& frame, int width, int height, std::string* error) {
  const std::shared_ptr<CardDeck> deck = CardDeck::open(frame.deck, error);
  if (!deck) return nullptr;
  const bool face = frame.style == FrameStyle::CardFace;
  const std::string element = face ? cardElement(frame.name) : "back";
  if (element.empty()) {
    if (error != nullptr) *error = "card frame " + frame.name + " names no card (crd_<s|h|c|d>_<1..13>)";
    return nullptr;
  }
  engine::Image* image = deck->render(element, width, height, error);
  if (image != nullptr && !face) recolour(*image, frame.design);
  if (image == nullptr && error != nullptr) *error += " (frame " + frame.name + ")";
  return image;
}

// A deal chooser's page picture or square; the name says which.
engine::Image* paintDealArt(const FrameSpec& frame, int width, int height, float scale, std::string* error) {
  const bool page = frame.style == FrameStyle::DealPage;
  engine::Image* image =
      page ? paintDealPage(frame, width, height, scale) : paintDealSquare(frame, width, height, scale);
  if (image == nullptr && error != nullptr)
    *error = "frame " + frame.name + (page ? " is not named square_bg<kind>_<page>" : " is no deal square");
  return image;
}

// A design's thumbnail: its frame (a card face, a back or a table's felt) small on a light tile, so the
// settings show what each choice looks like.
engine::Image* paintThumbnail(const FrameSpec& frame, int width, int height, float scale,
                              std::string* error) {
  if (!frame.shows) {
    if (error != nullptr) *error = "thumbnail " + frame.name + " shows no frame";
    return nullptr;
  }
  const float w = frame.width, h = frame.height;
  Canvas canvas(width, height, scale);
  canvas.roundRect(0, 0, w, h, 5, colour(0x9aa6b0));
  canvas.roundRect(1, 1, w - 1, h - 1, 4, colour(0xf4f6f8));
  const Box box = thumbnailBox(frame);
  FrameSpec small = *frame.shows;
  small.width = box.width;
  small.height = box.height;
  engine::Image* picture = paintFrame(small, scale, error);
  if (picture == nullptr) return nullptr;
  canvas.draw(*picture, int(std::lround(box.x * scale)), int(std::lround(box.y * scale)));
  return canvas.image();
}

// A panel: a light page with rounded corners and a warm band along its top, under its words.
engine::Image* pagePanel(const FrameSpec& frame, const engine::Image& words, int width, int height,
                         float scale) {
  const float w = frame.width, h = frame.height;
  Canvas page(width, height, scale);
  page.roundRect(0, 0, w, h, 8, colour(0xc9963a));
  page.roundRect(1.5f, 1.5f, w - 1.5f, h - 1.5f, 6.5f, colour(0xf2b233));
  page.roundRect(1.5f, 5, w - 1.5f, h - 1.5f, 6.5f, colour(0xfffaf0));
  page.fill(
      1.5f, 8, w - 1.5f, h - 8, [](float, float) { return true; }, colour(0xfffaf0));
  page.draw(words, 0, 0);
  return page.image();
}

void addRect(engine::Node* root, engine::Color4B colour, float x, float y, float w, float h) {
  if (colour.a == 0 || w <= 0 || h <= 0) return;
  engine::SolidLayer* layer = engine::SolidLayer::create(colour, w, h);
  layer->setPosition(x, y);
  root->addChild(layer);
}

}  // namespace

Box thumbnailBox(const FrameSpec& thumbnail) {
  const float w = thumbnail.width, h = thumbnail.height, margin = std::max(2.0f, std::min(w, h) * 0.07f);
  float boxW = w - 2 * margin, boxH = h - 2 * margin;
  const FrameSpec* shown = thumbnail.shows.get();
  if (shown != nullptr && (shown->style == FrameStyle::CardFace || shown->style == FrameStyle::CardBack)) {
    const float fit = std::min(boxW / shown->width, boxH / shown->height);
    boxW = shown->width * fit;
    boxH = shown->height * fit;
  }
  return {(w - boxW) / 2, (h - boxH) / 2, boxW, boxH};
}

bool drawsCaption(FrameStyle style) {
  return style == FrameStyle::Panel || style == FrameStyle::Caption || style == FrameStyle::Button ||
         style == FrameStyle::Icon || style == FrameStyle::Digit;
}

std::string layoutText(const std::string& text, float width, float height, float* fontSize) {
  const float readable = std::min(9.0f, height * 0.3f);
  std::string best = text;
  const int lineCount = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  float size = fittingSize(text, width, height, lineCount);
  if (lineCount == 1 && text.find('_') != std::string::npos) {
    for (int lines = 2; lines <= 3 && size < readable; ++lines) {
      const std::string broken = breakAtUnderscores(text, lines);
      const float brokenSize = fittingSize(broken, width, height, lines);
      if (brokenSize > size) {
        best = broken;
        size = brokenSize;
      }
    }
  }
  if (fontSize != nullptr) *fontSize = size;
  return best;
}

engine::Image* paintFrame(const FrameSpec& frame, float scale, std::string* error) {
  const int width = static_cast<int>(std::ceil(frame.width * scale - 0.001f));
  const int height = static_cast<int>(std::ceil(frame.height * scale - 0.001f));
  if (width <= 0 || height <= 0) return nullptr;
  if (frame.style == FrameStyle::CardFace || frame.style == FrameStyle::CardBack) {
    return paintCard(frame, width, height, error);
  }
  if (frame.style == FrameStyle::DealPage || frame.style == FrameStyle::DealSquare)
    return paintDealArt(frame, width, height, scale, error);
  if (isPictureStyle(frame.style)) return paintPicture(frame, width, height, scale, error);
  if (frame.style == FrameStyle::Thumbnail) return paintThumbnail(frame, width, height, scale, error);
  if (frame.style == FrameStyle::Campaign) return paintCampaignArt(frame, width, height, scale, error);
  const Look look = lookOf(frame);
  engine::Node* root = engine::Node::create();
  root->setContentSize(engine::Size(frame.width, frame.height));
  addRect(root, look.border, 0, 0, frame.width, frame.height);
  const float in = look.inset;
  addRect(root, look.fill, in, in, frame.width - 2 * in, frame.height - 2 * in);
  // A table or a plate under a number shows no caption: the screen draws over it.
  if (!drawsCaption(frame.style)) return engine::Renderer::render(root, width, height, scale);
  const float pad = std::max(1.0f, in + 1);
  const float boxW = frame.width - 2 * pad, boxH = frame.height - 2 * pad;
  float size = 0;
  const std::string text = layoutText(frame.text, boxW, boxH, &size);
  auto addLabel = [&](engine::Color3B colour, uint8_t opacity, float dx, float dy) {
    engine::TextLabel* label = engine::TextLabel::create(text, "HiraKakuProN-W6", size);
    label->setHorizontalAlignment(engine::TextHAlign::Center);
    label->setVerticalAlignment(engine::TextVAlign::Center);
    label->setColor(colour);
    label->setOpacity(opacity);
    label->setAnchorPoint(engine::Vec2(0, 0));
    label->setContentSize(engine::Size(boxW, boxH));
    label->setPosition(pad + dx, pad + dy);
    root->addChild(label);
  };
  // A caption lies over bars and felts of any colour: a dark shadow keeps its white words readable.
  if (frame.style == FrameStyle::Caption) addLabel(rgb(0x3a2a10), 150, 0.8f, -0.8f);
  addLabel(look.text, 255, 0, 0);
  engine::Image* words = engine::Renderer::render(root, width, height, scale);
  if (frame.style != FrameStyle::Panel || words == nullptr) return words;
  return pagePanel(frame, *words, width, height, scale);
}

}  // namespace sheets
