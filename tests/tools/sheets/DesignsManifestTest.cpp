// The downloadable designs the local service hands out: the manifest reads, every card fills its
// frame (a deck whose elements draw small inside their frames would look broken once downloaded),
// each downloadable back differs from the packaged ones, a lone card-back picture has the card's
// exact size, the thumbnail sheet holds a thumbnail for every downloadable design, and each table
// background holds the two frames the play screen asks for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ManifestFiles.h"
#include "engine/base/Object.h"
#include "engine/resources/Image.h"
#include "tools/sheets/FramePainter.h"
#include "tools/sheets/SheetManifest.h"
#include "tools/sheets/SheetWriter.h"

namespace {

using sheetstest::readManifest;
using sheetstest::sheetNamed;

int opaquePixels(const engine::Image& image) {
  int n = 0;
  for (size_t i = 3; i < image.rgba().size(); i += 4) n += image.rgba()[i] > 200 ? 1 : 0;
  return n;
}

TEST(DesignsManifest, EveryCardFillsItsFrameAndEveryBackIsNew) {
  const sheets::Manifest designs = readManifest(DESIGNS_MANIFEST);
  const sheets::Manifest packaged = readManifest(SHEETS_MANIFEST);
  // A manifest that does not read has no sheets: fail here rather than follow a null sheet.
  const sheets::SheetSpec* common = sheetNamed(packaged, "02_Common");
  ASSERT_NE(common, nullptr);
  std::set<std::vector<uint8_t>> packagedBacks;
  for (const sheets::FrameSpec& frame : common->frames) {
    if (frame.style != sheets::FrameStyle::CardBack) continue;
    std::string error;
    engine::Ref<engine::Image> back(sheets::paintFrame(frame, 1, &error));
    ASSERT_TRUE(back) << error;
    packagedBacks.insert(back->rgba());
  }
  ASSERT_EQ(packagedBacks.size(), 4u);
  int cards = 0;
  for (const sheets::SheetSpec& sheet : designs.sheets) {
    for (const sheets::FrameSpec& frame : sheet.frames) {
      if (frame.style != sheets::FrameStyle::CardFace && frame.style != sheets::FrameStyle::CardBack)
        continue;
      SCOPED_TRACE(sheet.name + " " + frame.name);
      std::string error;
      engine::Ref<engine::Image> picture(sheets::paintFrame(frame, 1, &error));
      ASSERT_TRUE(picture) << error;
      EXPECT_GT(opaquePixels(*picture), picture->width() * picture->height() * 2 / 3)
          << "the card fills its frame";
      if (frame.style == sheets::FrameStyle::CardBack) {
        EXPECT_FALSE(packagedBacks.count(picture->rgba()));
      }
      ++cards;
    }
    engine::ReleasePool::instance().drain();
  }
  EXPECT_GT(cards, 52 * 2);
}

TEST(DesignsManifest, ALoneCardBackPictureHasTheCardsSize) {
  const sheets::Manifest designs = readManifest(DESIGNS_MANIFEST);
  for (const char* name : {"card_back_4", "card_back_5", "card_back_6"}) {
    SCOPED_TRACE(name);
    const sheets::SheetSpec* sheet = sheetNamed(designs, name);
    ASSERT_NE(sheet, nullptr);
    std::string png, error;
    ASSERT_FALSE(sheets::sheetPlist(*sheet, 2, &png, &error).empty()) << error;
    engine::Ref<engine::Image> image(engine::Image::decodeBytes(png));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 100);
    EXPECT_EQ(image->height(), 150);
    engine::ReleasePool::instance().drain();
  }
}

TEST(DesignsManifest, TheThumbnailSheetShowsEveryDownloadableDesign) {
  const sheets::Manifest designs = readManifest(DESIGNS_MANIFEST);
  const sheets::SheetSpec* thumbnails = sheetNamed(designs, "thumbnail");
  ASSERT_NE(thumbnails, nullptr);
  std::set<std::string> names;
  for (const sheets::FrameSpec& frame : thumbnails->frames) names.insert(frame.name);
  // Thumbnails are numbered design + 1; card fronts from design 2, backs and backgrounds from 4.
  const std::set<std::string> expected = {"settings_themes_thumbnail_cardfront_03",
                                          "settings_themes_thumbnail_cardfront_04",
                                          "thumbnail_cardback_05",
                                          "thumbnail_cardback_06",
                                          "thumbnail_cardback_07",
                                          "thumbnail_background_05",
                                          "thumbnail_background_06"};
  EXPECT_EQ(names, expected);
  for (const char* sheet :
       {"card3", "card4", "card_back_4", "card_back_5", "card_back_6", "background5", "background6"})
    EXPECT_NE(sheetNamed(designs, sheet), nullptr) << sheet;
}

TEST(DesignsManifest, EachBackgroundSheetHoldsTheTwoHalvesThePlayScreenShows) {
  const sheets::Manifest designs = readManifest(DESIGNS_MANIFEST);
  for (int file : {5, 6}) {
    SCOPED_TRACE(file);
    const sheets::SheetSpec* sheet = sheetNamed(designs, "background" + std::to_string(file));
    ASSERT_NE(sheet, nullptr);
    std::set<std::string> names;
    for (const sheets::FrameSpec& frame : sheet->frames) names.insert(frame.name);
    const std::string half = "pre_bg_" + std::to_string(file);
    EXPECT_EQ(names, (std::set<std::string>{half, half + "b"}));
  }
}

}  // namespace
