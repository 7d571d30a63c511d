// Drawing one 640 x 1136 frame in software: a table background, 60 card sprites from a generated sheet
// (some turned, some faded) and 10 labels, Latin and Japanese; by our renderer and, for comparison in the
// same run, by cairo from the same scene description.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/Font.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {

using namespace engine;

constexpr int kWidth = 640, kHeight = 1136;
constexpr int kCardWidth = 80, kCardHeight = 112, kCardKinds = 8;
constexpr Color4B kTable(20, 90, 40, 255);

// One card of the table, in points (origin bottom left, y up); rotation in degrees clockwise.
struct CardPlace {
  int kind = 0;
  float x = 0, y = 0, rotation = 0;
  uint8_t opacity = 255;
};

struct LabelPlace {
  const char* text;
  float size, x, y;
};

// A pyramid of 28 cards, a stock and waste of 24 fanned cards, 8 cards in play (turned and faded as they
// fly).
std::vector<CardPlace> tableCards() {
  std::vector<CardPlace> cards;
  int n = 0;
  for (int row = 0; row < 7; ++row) {
    for (int i = 0; i <= row; ++i, ++n) {
      cards.push_back({n % kCardKinds, 320 + (float(i) - float(row) / 2) * 84, 1000 - float(row) * 60});
    }
  }
  for (int i = 0; i < 24; ++i, ++n) {
    cards.push_back({n % kCardKinds, 70 + float(i % 12) * 6 + float(i / 12) * 300, 260});
  }
  for (int i = 0; i < 8; ++i, ++n) {
    cards.push_back({n % kCardKinds, 120 + float(i) * 55, 480, float(i) * 11, uint8_t(255 - i * 20)});
  }
  return cards;
}

// The score and menu labels.
std::vector<LabelPlace> tableLabels() {
  const char* texts[] = {"Score 12345", "Time 01:23.45", "Deal #4521", "ピラミッド", "スコア 980",
                         "Undo",        "Hint",          "Menu",       "ベスト記録", "Moves 37"};
  std::vector<LabelPlace> labels;
  for (int i = 0; i < 10; ++i) {
    labels.push_back({texts[i], i < 5 ? 30.0f : 24.0f,
                      i < 5 ? 170 + float(i % 2) * 300 : 64 + float(i - 5) * 128,
                      i < 5 ? 1110 - float(i / 2) * 36 : 40});
  }
  return labels;
}

// The card pictures side by side: white faces with a coloured border and corner mark.
Image* cardPictures() {
  const int width = kCardWidth * kCardKinds;
  std::vector<uint8_t> rgba(size_t(width) * kCardHeight * 4);
  for (int y = 0; y < kCardHeight; ++y) {
    for (int x = 0; x < width; ++x) {
      const int kind = x / kCardWidth, cx = x % kCardWidth;
      const bool border = cx < 3 || cx >= kCardWidth - 3 || y < 3 || y >= kCardHeight - 3;
      const bool mark = cx > 8 && cx < 24 && y > 8 && y < 30;
      uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
      const uint8_t shade = uint8_t(40 + 25 * kind);
      p[0] = border || mark ? shade : 250;
      p[1] = border || mark ? uint8_t(200 - shade) : 250;
      p[2] = border ? 60 : 245;
      p[3] = 255;
    }
  }
  return Image::createWithPixels(width, kCardHeight, std::move(rgba));
}

// The pictures as a sheet (PNG and texture-packer description) with one frame per card kind.
std::string writeCardSheet(const std::filesystem::path& folder, Image& pictures) {
  pictures.savePng((folder / "cards.png").string(), true);
  std::string plist =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
  for (int k = 0; k < kCardKinds; ++k) {
    char frame[512];
    std::snprintf(
        frame, sizeof frame,
        "<key>card%d</key><dict><key>frame</key><string>{{%d,0},{%d,%d}}</string><key>offset</key>"
        "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{%d,%d}</string>"
        "</dict>",
        k, k * kCardWidth, kCardWidth, kCardHeight, kCardWidth, kCardHeight);
    plist += frame;
  }
  plist +=
      "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
      "<string>cards.png</string></dict></dict></plist>\n";
  Files::instance().writeAll((folder / "cards.plist").string(), plist);
  return (folder / "cards.plist").string();
}

Node* buildTable() {
  Node* root = SolidLayer::create(kTable, float(kWidth), float(kHeight));
  for (const CardPlace& place : tableCards()) {
    Sprite* card = Sprite::create("card" + std::to_string(place.kind));
    card->setPosition(place.x, place.y);
    card->setRotation(place.rotation);
    card->setOpacity(place.opacity);
    root->addChild(card);
  }
  for (const LabelPlace& place : tableLabels()) {
    TextLabel* label = TextLabel::create(place.text, "Helvetica", place.size);
    label->setPosition(place.x, place.y);
    root->addChild(label);
  }
  return root;
}

class TableFixture {
 public:
  TableFixture() {
    char pattern[] = "/tmp/render-bench-XXXXXX";
    mFolder = ::mkdtemp(pattern) ? pattern : "";
    Files::instance().setAssetRoot(mFolder);
    Files::instance().setSearchPaths({});
    installFontMeasurer();
    mPictures = cardPictures();
    FrameAtlas::instance().addSheet(writeCardSheet(mFolder, *mPictures));
    mRoot = buildTable();
  }
  ~TableFixture() {
    mRoot = nullptr;
    mPictures = nullptr;
    FrameAtlas::instance().removeAll();
    ReleasePool::instance().drain();
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
  }
  Node* root() const { return mRoot; }
  const Image& pictures() const { return *mPictures; }

 private:
  std::string mFolder;
  Ref<Image> mPictures;
  Ref<Node> mRoot;
};

// A new transparent image per frame, as render-to-texture and screenshots get.
void BM_RenderFrame60SpritesAnd10Labels(benchmark::State& state) {
  TableFixture table;
  for (auto _ : state) {
    Image* image = Renderer::render(table.root(), kWidth, kHeight, 1);
    benchmark::DoNotOptimize(image);
    ReleasePool::instance().drain();
  }
}
BENCHMARK(BM_RenderFrame60SpritesAnd10Labels)->Unit(benchmark::kMillisecond);

// Redrawing into one image kept from frame to frame, as a window showing the screen would.
void BM_RedrawFrame60SpritesAnd10Labels(benchmark::State& state) {
  TableFixture table;
  Ref<Image> image =
      Image::createWithPixels(kWidth, kHeight, std::vector<uint8_t>(size_t(kWidth) * kHeight * 4));
  const AffineTransform toPixels = Renderer::pixelTransform(kHeight, 1);
  for (auto _ : state) {
    Renderer::renderInto(*image, table.root(), toPixels, PixelBox{0, 0, kWidth, kHeight});
    benchmark::DoNotOptimize(image->rgba().data());
  }
  // To compare the pictures: RENDER_BENCH_OUT=folder writes ours and cairo's there.
  if (const char* folder = std::getenv("RENDER_BENCH_OUT")) {
    image->savePng(std::string(folder) + "/render-bench-ours.png", false);
  }
}
BENCHMARK(BM_RedrawFrame60SpritesAnd10Labels)->Unit(benchmark::kMillisecond);

// The same scene drawn by cairo the way its users draw sprites: a bilinear surface pattern per card,
// painted through the card's turned rectangle, faded with paint_with_alpha; edges unsmoothed as ours are;
// text through cairo-ft from the same font file. The card pictures are premultiplied once, up front, as
// cairo keeps them.
class CairoTable {
 public:
  explicit CairoTable(const TableFixture& table) : mCards(tableCards()), mLabels(tableLabels()) {
    const Image& pictures = table.pictures();
    mSheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pictures.width(), pictures.height());
    cairo_surface_flush(mSheet);
    unsigned char* data = cairo_image_surface_get_data(mSheet);
    const int stride = cairo_image_surface_get_stride(mSheet);
    for (int y = 0; y < pictures.height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
      for (int x = 0; x < pictures.width(); ++x) {
        const uint8_t* p = &pictures.rgba()[(size_t(y) * size_t(pictures.width()) + size_t(x)) * 4];
        const uint32_t a = p[3];
        auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
        row[x] = a << 24 | pre(p[0]) << 16 | pre(p[1]) << 8 | pre(p[2]);
      }
    }
    cairo_surface_mark_dirty(mSheet);
    FT_Init_FreeType(&mLibrary);
    FT_New_Face(mLibrary, Font::kDefaultPath, 0, &mFace);
    mFont = cairo_ft_font_face_create_for_ft_face(mFace, 0);
    for (const Node* child : table.root()->getChildren()) {
      if (dynamic_cast<const TextLabel*>(child) != nullptr) mLabelBoxes.push_back(child->getBoundingBox());
    }
  }
  ~CairoTable() {
    cairo_font_face_destroy(mFont);
    cairo_surface_destroy(mSheet);
    FT_Done_Face(mFace);
    FT_Done_FreeType(mLibrary);
  }

  void draw(cairo_surface_t* target) const {
    cairo_t* cr = cairo_create(target);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, kTable.r / 255.0, kTable.g / 255.0, kTable.b / 255.0);
    cairo_paint(cr);
    for (const CardPlace& card : mCards) {
      cairo_save(cr);
      cairo_translate(cr, card.x, kHeight - card.y);
      cairo_rotate(cr, card.rotation * M_PI / 180);
      cairo_set_source_surface(cr, mSheet, -kCardWidth / 2.0 - card.kind * kCardWidth, -kCardHeight / 2.0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      cairo_rectangle(cr, -kCardWidth / 2.0, -kCardHeight / 2.0, kCardWidth, kCardHeight);
      if (card.opacity == 255) {
        cairo_fill(cr);
      } else {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, card.opacity / 255.0);
      }
      cairo_restore(cr);
    }
    cairo_set_font_face(cr, mFont);
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (size_t i = 0; i < mLabels.size() && i < mLabelBoxes.size(); ++i) {
      const Rect& box = mLabelBoxes[i];
      cairo_set_font_size(cr, mLabels[i].size);
      cairo_move_to(cr, box.getMinX(), kHeight - box.getMaxY() + FontMetrics::ascender(mLabels[i].size));
      cairo_show_text(cr, mLabels[i].text);
    }
    cairo_destroy(cr);
  }

 private:
  std::vector<CardPlace> mCards;
  std::vector<LabelPlace> mLabels;
  std::vector<Rect> mLabelBoxes;
  cairo_surface_t* mSheet = nullptr;
  FT_Library mLibrary = nullptr;
  FT_Face mFace = nullptr;
  cairo_font_face_t* mFont = nullptr;
};

// As BM_RenderFrame: a new transparent surface per frame.
void BM_CairoRenderFrame60SpritesAnd10Labels(benchmark::State& state) {
  TableFixture table;
  CairoTable cairo(table);
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo.draw(surface);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    cairo_surface_destroy(surface);
  }
}
BENCHMARK(BM_CairoRenderFrame60SpritesAnd10Labels)->Unit(benchmark::kMillisecond);

// As BM_RedrawFrame: one surface kept from frame to frame.
void BM_CairoRedrawFrame60SpritesAnd10Labels(benchmark::State& state) {
  TableFixture table;
  CairoTable cairo(table);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  for (auto _ : state) {
    cairo.draw(surface);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  if (const char* folder = std::getenv("RENDER_BENCH_OUT")) {
    cairo_surface_write_to_png(surface, (std::string(folder) + "/render-bench-cairo.png").c_str());
  }
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoRedrawFrame60SpritesAnd10Labels)->Unit(benchmark::kMillisecond);

}  // namespace
