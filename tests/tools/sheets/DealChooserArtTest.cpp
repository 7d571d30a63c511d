// The deal chooser's art: each page picture carries its own page's numbers on plates in the cells and
// is stored as a palette picture; the square frames leave the plate readable and tell closed, cleared
// and selected apart.
#include "tools/sheets/DealChooserArt.h"

#include <gtest/gtest.h>

#include "engine/base/Object.h"
#include "engine/render/Font.h"
#include "engine/resources/Image.h"
#include "tools/sheets/FramePainter.h"
#include "tools/sheets/SheetWriter.h"

namespace {

constexpr float kScale = 2;

sheets::FrameSpec frameOf(const std::string& name, sheets::FrameStyle style, float side) {
  sheets::FrameSpec frame;
  frame.name = name;
  frame.width = side;
  frame.height = side;
  frame.style = style;
  return frame;
}

struct Pixel {
  int r, g, b, a;
};

Pixel pixelAt(const engine::Image& image, int x, int y) {
  const uint8_t* p = &image.rgba()[(size_t(y) * size_t(image.width()) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Dark pixels (the numbers' ink) inside a rectangle of the picture, in pixels from the top left.
int inkIn(const engine::Image& image, int x0, int y0, int x1, int y1) {
  int ink = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Pixel p = pixelAt(image, x, y);
      if (p.r + p.g + p.b < 300) ++ink;
    }
  return ink;
}

TEST(DealChooserArt, PageNamesGiveKindAndPage) {
  struct Case {
    const char* name;
    bool page;
    int kind, number;
  };
  const Case cases[] = {{"square_bg01_01", true, 1, 1},  {"square_bg02_04", true, 2, 4},
                        {"square_bg02_10", true, 2, 10}, {"square_bg00_03", false, 0, 0},
                        {"square_bg01", false, 0, 0},    {"square_bg01_02x", false, 0, 0},
                        {"square_close", false, 0, 0}};
  for (const Case& c : cases) {
    int kind = 0, page = 0;
    EXPECT_EQ(sheets::dealPageOf(c.name, &kind, &page), c.page) << c.name;
    if (!c.page) continue;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(page, c.number) << c.name;
  }
}

TEST(DealChooserArt, PagesCarryTheirNumbersInEveryCellAndFewColours) {
  if (!engine::Font::instance().ensureLoaded()) GTEST_SKIP() << "no font file";
  const float side = sheets::kDealCell * 10;
  engine::Image* first =
      sheets::paintFrame(frameOf("square_bg01_01", sheets::FrameStyle::DealPage, side), kScale);
  engine::Image* third =
      sheets::paintFrame(frameOf("square_bg01_03", sheets::FrameStyle::DealPage, side), kScale);
  engine::Image* other =
      sheets::paintFrame(frameOf("square_bg02_03", sheets::FrameStyle::DealPage, side), kScale);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(third, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(first->width(), 560);
  const int cell = int(sheets::kDealCell * kScale);
  const int plateX = int((sheets::kDealCell - sheets::kPlateWidth) / 2 * kScale);
  const int plateY = int((sheets::kDealCell - sheets::kPlateHeight) / 2 * kScale);
  const int plateW = int(sheets::kPlateWidth * kScale), plateH = int(sheets::kPlateHeight * kScale);
  for (int n = 0; n < 100; ++n) {
    const int x0 = cell * (n % 10) + plateX, y0 = cell * (n / 10) + plateY;
    EXPECT_GT(inkIn(*first, x0, y0, x0 + plateW, y0 + plateH), 10) << "cell " << n;
    // Outside the plate the ink never spills over the scene.
    EXPECT_EQ(inkIn(*first, cell * (n % 10), cell * (n / 10), cell * (n % 10) + cell, y0 - 1), 0)
        << "cell " << n;
    EXPECT_EQ(pixelAt(*first, x0 + 1, y0 + plateH / 2).a, 255);
  }
  // Another page shows other numbers on the same plates, another kind another scene.
  EXPECT_NE(first->rgba(), third->rgba());
  EXPECT_NE(third->rgba(), other->rgba());
  const std::string bytes = third->encodePngIndexed();
  ASSERT_FALSE(bytes.empty()) << "the page uses more than 256 colours";
  engine::Image* back = engine::Image::decodeBytes(bytes);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->rgba(), third->rgba());
  engine::ReleasePool::instance().drain();
}

TEST(DealChooserArt, SquaresLeaveThePlateReadableAndDifferByState) {
  // Alpha at the centre (over the plate), at the middle of the top edge and halfway between plate and edge.
  struct Case {
    const char* name;
    int centre, edge, between;
  };
  const Case cases[] = {{"square_close", 0, 255, 255},
                        {"square_open1", 0, 120, 0},
                        {"square_open2", 0, 120, 48},
                        {"square_selected", 0, 255, 0}};
  const int side = int(sheets::kDealCell * kScale);
  for (const Case& c : cases) {
    engine::Image* square =
        sheets::paintFrame(frameOf(c.name, sheets::FrameStyle::DealSquare, sheets::kDealCell), kScale);
    ASSERT_NE(square, nullptr) << c.name;
    EXPECT_EQ(pixelAt(*square, side / 2, side / 2).a, c.centre) << c.name;
    EXPECT_EQ(pixelAt(*square, side / 2, 0).a, c.edge) << c.name;
    EXPECT_EQ(pixelAt(*square, side / 2, int(3.5f * kScale)).a, c.between) << c.name;
  }
  // The selected ring is red, so it stands out from the gold-tinted tiles and the scene.
  engine::Image* selected = sheets::paintFrame(
      frameOf("square_selected", sheets::FrameStyle::DealSquare, sheets::kDealCell), kScale);
  const Pixel ring = pixelAt(*selected, side / 2, 1);
  EXPECT_GT(ring.r, 180);
  EXPECT_LT(ring.g, 80);
  std::string error;
  EXPECT_EQ(sheets::paintFrame(frameOf("square_other", sheets::FrameStyle::DealSquare, 28), 1, &error),
            nullptr);
  EXPECT_NE(error.find("square_other"), std::string::npos) << error;
  EXPECT_EQ(sheets::paintFrame(frameOf("page", sheets::FrameStyle::DealPage, 28), 1, &error), nullptr);
  EXPECT_NE(error.find("square_bg"), std::string::npos) << error;
  engine::ReleasePool::instance().drain();
}

// A page sheet is written as a palette picture, which the chooser decodes quickly when it turns to a
// page whose picture is no longer cached; a sheet of many colours (card faces) keeps RGBA.
TEST(DealChooserArt, PageSheetsAreWrittenAsPalettePictures) {
  if (!engine::Font::instance().ensureLoaded()) GTEST_SKIP() << "no font file";
  sheets::SheetSpec page{"06_Deal_Select_b14",
                         {frameOf("square_bg02_04", sheets::FrameStyle::DealPage, 280)}};
  sheets::FrameSpec face = frameOf("crd_h_12", sheets::FrameStyle::CardFace, 50);
  face.height = 75;
  face.deck = "svg-standard/standard.svgz";
  sheets::SheetSpec rich{"card1", {face}};
  struct Case {
    const sheets::SheetSpec* sheet;
    bool palette;
  };
  for (const Case& c : {Case{&page, true}, Case{&rich, false}}) {
    std::string png, error;
    ASSERT_FALSE(sheets::sheetPlist(*c.sheet, kScale, &png, &error).empty()) << error;
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(uint8_t(png[25]) == 3, c.palette) << c.sheet->name;  // colour type 3: palette
  }
  engine::ReleasePool::instance().drain();
}

}  // namespace
