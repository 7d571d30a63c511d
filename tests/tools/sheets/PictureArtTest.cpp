// The drawn pictures: no frame of either manifest shows its own name, every picture variant the
// manifests name is known (an unknown one is refused by name), medals are round and in their metal's
// colours, the variants of one style and the user pictures and figures are told apart, and each
// design's thumbnail is in its design's colours.
#include "tools/sheets/PictureArt.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "ManifestFiles.h"
#include "engine/base/Object.h"
#include "engine/render/Font.h"
#include "engine/resources/Image.h"
#include "tools/sheets/FramePainter.h"

namespace {

using sheetstest::frameNamed;
using sheetstest::readManifest;
using sheetstest::sheetNamed;

// Builds a spec by hand, without the parser. A style word that styleFromWord does not know
// silently becomes Panel, so a misspelt style here would test a panel. Empty text takes the name,
// as a manifest frame without text does: frame("b", 40, 40, "medal") asks for a medal variant
// called "b". The deck and the shown frame keep their defaults, so card and thumbnail styles need
// specs from a manifest.
sheets::FrameSpec frame(const std::string& name, float w, float h, const std::string& style,
                        const std::string& text = "", int design = 0) {
  sheets::FrameSpec f;
  f.name = name;
  f.width = w;
  f.height = h;
  f.style = sheets::styleFromWord(style).value_or(sheets::FrameStyle::Panel);
  f.text = text.empty() ? name : text;
  f.design = design;
  return f;
}

// Holds channel sums while pixels are gathered and the averages, on the 0 to 255 scale,
// afterwards. Expected colours use the same type; their count of 1 is only a filler, since
// distance reads just the channels.
struct Mean {
  double r = 0, g = 0, b = 0;
  int count = 0;
};

// The mean colour of the pixels at least half opaque inside the box (pixels).
Mean meanColour(const engine::Image& image, int x0, int y0, int x1, int y1) {
  Mean m;
  const auto& px = image.rgba();
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Four bytes a pixel, row after row: in a picture 80 wide, pixel (3, 2) starts at byte (2 *
      // 80 + 3) * 4 = 652. The index is not checked, so the caller must keep the box inside the
      // picture.
      const uint8_t* p = &px[(size_t(y) * size_t(image.width()) + size_t(x)) * 4];
      // Mostly transparent pixels would pull the mean towards whatever colour they store, so they
      // are neither summed nor counted.
      if (p[3] < 128) continue;
      m.r += p[0];
      m.g += p[1];
      m.b += p[2];
      ++m.count;
    }
  }
  // A box without a single counted pixel comes back black with count 0 instead of dividing by
  // zero.
  if (m.count > 0) {
    m.r /= m.count;
    m.g /= m.count;
    m.b /= m.count;
  }
  return m;
}

// Straight-line distance in RGB. The bronze and gold used below differ by 37, 67 and 2, which
// gives about 76.6.
double distance(const Mean& a, const Mean& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

uint8_t alphaAt(const engine::Image& image, int x, int y) {
  return image.rgba()[(size_t(y) * size_t(image.width()) + size_t(x)) * 4 + 3];
}

// Painted pictures are handed to the release pool, which no frame drains here.
class PictureArt : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT as well, which leaves the test body early and skips the drains
  // written there.
  void TearDown() override { engine::ReleasePool::instance().drain(); }
};

// The caption check covers each frame, while painting is limited to the picture styles and
// thumbnails. A variant the painter does not know shows up as a null picture, with the reason in
// error.
TEST_F(PictureArt, NoFrameOfEitherManifestShowsItsOwnNameAndEveryPictureIsKnown) {
  for (const char* path : {SHEETS_MANIFEST, DESIGNS_MANIFEST}) {
    const sheets::Manifest manifest = readManifest(path);
    ASSERT_FALSE(manifest.sheets.empty()) << path;
    for (const sheets::SheetSpec& sheet : manifest.sheets) {
      for (const sheets::FrameSpec& f : sheet.frames) {
        SCOPED_TRACE(sheet.name + " " + f.name);
        // A caption is the manifest's own text; every other style is drawn without words.
        if (sheets::drawsCaption(f.style)) {
          // The parser fills a missing text with the frame's name, so equality here means the
          // manifest line gave no caption.
          EXPECT_NE(f.text, f.name) << "the frame would print its name";
        }
        if (!sheets::isPictureStyle(f.style) && f.style != sheets::FrameStyle::Thumbnail) continue;
        std::string error;
        engine::Ref<engine::Image> picture(sheets::paintFrame(f, 1, &error));
        EXPECT_TRUE(picture) << error;
      }
      // Draining after each sheet keeps the pool from holding the pictures of a whole manifest at
      // once. It comes after the frame loop, when the Refs made in it are gone.
      engine::ReleasePool::instance().drain();
    }
  }
}

// Each spec has a known style and a text that style must refuse. Symbols take three words, so the
// mark, the shape and the colour are each wrong once while the other two stay valid.
TEST_F(PictureArt, UnknownVariantsAreRefusedByName) {
  for (const sheets::FrameSpec& f :
       {frame("a", 40, 40, "medal", "copper"), frame("b", 40, 40, "medal"), frame("c", 50, 75, "spot", "tap"),
        frame("d", 24, 24, "symbol", "nothing disc green"), frame("e", 24, 24, "symbol", "tick disc mauve"),
        frame("f", 24, 24, "symbol", "tick blob green"), frame("g", 60, 28, "switch", "maybe"),
        frame("h", 60, 40, "stock", "5"), frame("i", 40, 40, "tile", "marble"),
        frame("j", 10, 10, "dot", "x")}) {
    SCOPED_TRACE(f.name + " " + f.text);
    std::string error;
    EXPECT_EQ(sheets::paintFrame(f, 1, &error), nullptr);
    // The message must name the frame, so that a bad manifest entry can be found from the error
    // alone.
    EXPECT_NE(error.find("frame " + f.name), std::string::npos) << error;
  }
}

TEST_F(PictureArt, MedalsAreRoundAndInTheirMetalsColour) {
  // The face colours a medal of each metal is nearest to.
  const std::array<std::pair<const char*, Mean>, 4> metals = {{{"bronze", {205, 127, 50, 1}},
                                                               {"silver", {196, 204, 212, 1}},
                                                               {"gold", {242, 194, 48, 1}},
                                                               {"diamond", {143, 220, 245, 1}}}};
  for (const auto& [metal, expected] : metals) {
    SCOPED_TRACE(metal);
    // Scale 2 gives two pixels a point, so the 40 point medal is 80 pixels wide and the probes
    // below work in those pixels.
    engine::Ref<engine::Image> medal(sheets::paintFrame(frame("badge", 40, 40, "medal", metal), 2));
    ASSERT_TRUE(medal);
    const int w = medal->width(), h = medal->height();
    // The last probe lies just outside the circle. At 80 pixels it is (11, 11), whose centre is
    // 28.5 from the middle each way, so 40.3 away against a radius of 40. A square with slightly
    // rounded corners would fail here.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1},
                        std::pair{w / 7, h / 7}})
      EXPECT_EQ(alphaAt(*medal, x, y), 0) << "corner " << x << "," << y;
    EXPECT_EQ(alphaAt(*medal, w / 2, 1), 255) << "the rim reaches the edge";
    // The face below the star and the sheen: the ring between them in the lower half.
    Mean face;
    // For an 80 pixel medal r is 40, and the ring kept below runs from 23.2 to 29.6 pixels from
    // the centre.
    const float r = float(w) / 2;
    for (int y = h / 2; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // The half pixel measures from the pixel's centre, which keeps the ring symmetric about
        // the medal's middle.
        const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
        if (d < r * 0.58f || d > r * 0.74f) continue;
        // A box of one pixel reads a single colour. A pixel less than half opaque comes back black
        // but still counts, so a hole in the face would darken the mean.
        const Mean one = meanColour(*medal, x, y, x + 1, y + 1);
        face.r += one.r;
        face.g += one.g;
        face.b += one.b;
        ++face.count;
      }
    }
    ASSERT_GT(face.count, 0);
    face.r /= face.count;
    face.g /= face.count;
    face.b /= face.count;
    // The face must be strictly nearer to its own metal than to each of the others, which leaves
    // room for shading that an exact colour match would not. The names are compared as strings,
    // not as pointers.
    for (const auto& [other, colour] : metals)
      if (std::string(other) != metal) {
        EXPECT_LT(distance(face, expected), distance(face, colour)) << other;
      }
  }
}

TEST_F(PictureArt, VariantsOfAStyleAndEveryUserPictureAndFigureAreToldApart) {
  // Within a group the name, size and style are the same, so a difference can only come from the
  // text. The first spot and the first dot carry their own name as text and must still paint,
  // unlike "tap" and "x" in the test above.
  const std::vector<std::vector<sheets::FrameSpec>> groups = {
      {frame("s", 50, 75, "spot"), frame("s", 50, 75, "spot", "redeal"),
       frame("s", 50, 75, "spot", "refused")},
      {frame("d", 10, 10, "dot"), frame("d", 10, 10, "dot", "filled")},
      {frame("t", 40, 40, "tile", "plain"), frame("t", 40, 40, "tile", "today")},
      {frame("w", 60, 28, "switch", "on"), frame("w", 60, 28, "switch", "off")},
      {frame("p", 60, 40, "stock", "1"), frame("p", 60, 40, "stock", "2"), frame("p", 60, 40, "stock", "3"),
       frame("p", 60, 40, "stock", "4")},
      {frame("y", 24, 24, "symbol", "tick disc green"), frame("y", 24, 24, "symbol", "download disc blue")},
  };
  for (const auto& group : groups) {
    SCOPED_TRACE(group.front().text);
    // Equal pictures collapse into one entry, so a set smaller than its group means two variants
    // look the same. One differing byte is enough to tell two apart.
    std::set<std::vector<uint8_t>> pictures;
    for (const sheets::FrameSpec& f : group) {
      engine::Ref<engine::Image> picture(sheets::paintFrame(f, 1));
      ASSERT_TRUE(picture) << f.text;
      pictures.insert(picture->rgba());
    }
    EXPECT_EQ(pictures.size(), group.size());
  }
  const sheets::Manifest packaged = readManifest(SHEETS_MANIFEST);
  const sheets::SheetSpec* users = sheetNamed(packaged, "13_UserImage");
  const sheets::SheetSpec* common = sheetNamed(packaged, "02_Common");
  ASSERT_NE(users, nullptr);
  ASSERT_NE(common, nullptr);
  std::vector<sheets::FrameSpec> figures;
  for (const sheets::FrameSpec& f : common->frames)
    if (f.style == sheets::FrameStyle::Figure) figures.push_back(f);
  EXPECT_EQ(figures.size(), 7u);
  // Pointers avoid copying the specs; users points into packaged, which must outlive this loop.
  const std::vector<sheets::FrameSpec>* sets[] = {&users->frames, &figures};
  for (const std::vector<sheets::FrameSpec>* set : sets) {
    std::set<std::vector<uint8_t>> pictures;
    for (const sheets::FrameSpec& f : *set) {
      engine::Ref<engine::Image> picture(sheets::paintFrame(f, 1));
      ASSERT_TRUE(picture) << f.name;
      pictures.insert(picture->rgba());
    }
    EXPECT_EQ(pictures.size(), set->size());
  }
  engine::ReleasePool::instance().drain();
}

TEST_F(PictureArt, AThumbnailIsInItsDesignsColours) {
  const sheets::Manifest packaged = readManifest(SHEETS_MANIFEST);
  const sheets::Manifest designs = readManifest(DESIGNS_MANIFEST);
  const sheets::SheetSpec* common = sheetNamed(packaged, "02_Common");
  const sheets::SheetSpec* downloaded = sheetNamed(designs, "thumbnail");
  ASSERT_NE(common, nullptr);
  ASSERT_NE(downloaded, nullptr);
  // The felts the play screen shows for each background design, numbered design + 1.
  const std::vector<std::pair<std::string, Mean>> felts = {
      {"settings_themes_thumbnail_background_01", {0x2e, 0x7d, 0x32, 1}},
      {"settings_themes_thumbnail_background_02", {0x1f, 0x4e, 0x79, 1}},
      {"settings_themes_thumbnail_background_03", {0x7a, 0x23, 0x35, 1}},
      {"settings_themes_thumbnail_background_04", {0x4b, 0x2f, 0x7a, 1}},
      {"thumbnail_background_05", {0x8d, 0x5a, 0x12, 1}},
      {"thumbnail_background_06", {0x00, 0x69, 0x5c, 1}}};
  for (const auto& [name, felt] : felts) {
    SCOPED_TRACE(name);
    const sheets::FrameSpec* f = frameNamed(*common, name);
    // Designs 01 to 04 are thumbnailed in the packaged sheet and the later ones in the
    // downloadable sheet, so the second lookup runs only when the first finds nothing.
    if (f == nullptr) f = frameNamed(*downloaded, name);
    ASSERT_NE(f, nullptr);
    engine::Ref<engine::Image> thumb(sheets::paintFrame(*f, 2));
    ASSERT_TRUE(thumb);
    const int w = thumb->width(), h = thumb->height();
    // Only the middle third is measured, away from borders and corners: columns 40 to 79 and rows
    // 53 to 105 of a 120 by 160 picture. A distance below 2 leaves room for rounding, but not for
    // another felt.
    EXPECT_LT(distance(meanColour(*thumb, w / 3, h / 3, w * 2 / 3, h * 2 / 3), felt), 2.0);
  }
  // A card thumbnail's card is nearest, in the middle, to the card it shows among the cards the
  // manifest's thumbnails show (two designs drawn from one deck are equally near).
  auto middle = [](const engine::Image& image) {
    const int w = image.width(), h = image.height();
    return meanColour(image, w / 3, h / 3, w * 2 / 3, h * 2 / 3);
  };
  for (const sheets::SheetSpec* sheet : {common, downloaded}) {
    std::vector<std::pair<std::string, std::pair<Mean, Mean>>> cards;  // name: thumbnail, card
    for (const sheets::FrameSpec& f : sheet->frames) {
      // The shown frame can be followed without a null check because the parser refuses a
      // thumbnail whose target is absent. Backgrounds were already compared with their felts
      // above.
      if (f.style != sheets::FrameStyle::Thumbnail || f.shows->style == sheets::FrameStyle::Background)
        continue;
      std::string error;
      engine::Ref<engine::Image> thumb(sheets::paintFrame(f, 2, &error));
      ASSERT_TRUE(thumb) << error;
      engine::Ref<engine::Image> card(sheets::paintFrame(*f.shows, 2, &error));
      ASSERT_TRUE(card) << error;
      // The middle third of the card where the thumbnail draws it.
      const sheets::Box box = sheets::thumbnailBox(f);
      // The box is in points and the thumbnail was painted at scale 2, so points are doubled and
      // rounded to the nearest pixel: 21.67 points become pixel 43.
      const auto at = [](float points) { return int(std::lround(points * 2)); };
      const Mean inThumb = meanColour(*thumb, at(box.x + box.width / 3), at(box.y + box.height / 3),
                                      at(box.x + box.width * 2 / 3), at(box.y + box.height * 2 / 3));
      cards.push_back({f.name, {inThumb, middle(*card)}});
    }
    EXPECT_GE(cards.size(), 5u);
    for (const auto& [name, own] : cards) {
      SCOPED_TRACE(name);
      // The thumbnail's distance to its own card may not exceed its distance to any card of the
      // same sheet. Equality passes, with 0.001 for rounding, because two designs from one deck
      // can tie; comparing a card with itself is harmless for the same reason.
      for (const auto& [other, theirs] : cards)
        EXPECT_LE(distance(own.first, own.second), distance(own.first, theirs.second) + 0.001) << other;
    }
    engine::ReleasePool::instance().drain();
  }
  std::set<std::vector<uint8_t>> backs;
  // Thumbnail names start at 1, so these four stand for back designs 0 to 3.
  for (int n = 1; n <= 4; ++n) {
    const sheets::FrameSpec* f =
        frameNamed(*common, "settings_themes_thumbnail_cardback_0" + std::to_string(n));
    ASSERT_NE(f, nullptr);
    engine::Ref<engine::Image> thumb(sheets::paintFrame(*f, 1));
    ASSERT_TRUE(thumb);
    backs.insert(thumb->rgba());
  }
  EXPECT_EQ(backs.size(), 4u) << "each back thumbnail in its own colour";
}

}  // namespace
