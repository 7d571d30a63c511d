// The autumn campaign's pictures: the manifest reads, the table halves, the top background and the
// card back cover their whole frame in warm colours (not the packaged green felt), the logo and the
// button show on a clear ground, and an unknown campaign picture is refused with its name.
#include <gtest/gtest.h>

#include <string>

#include "ManifestFiles.h"
#include "engine/base/Object.h"
#include "engine/resources/Image.h"
#include "tools/sheets/FramePainter.h"
#include "tools/sheets/SheetManifest.h"

namespace {

using sheetstest::frameNamed;
using sheetstest::readManifest;
using sheetstest::sheetNamed;

struct Coverage {
  double opaque = 0;                    // share of pixels with alpha above 200
  double red = 0, green = 0, blue = 0;  // mean channels of those pixels
};

Coverage coverageOf(const engine::Image& image) {
  Coverage c;
  const std::vector<uint8_t>& px = image.rgba();
  size_t n = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    if (px[i + 3] <= 200) continue;
    ++n;
    c.red += px[i];
    c.green += px[i + 1];
    c.blue += px[i + 2];
  }
  if (n == 0) return c;
  c.opaque = static_cast<double>(n) / static_cast<double>(px.size() / 4);
  c.red /= static_cast<double>(n);
  c.green /= static_cast<double>(n);
  c.blue /= static_cast<double>(n);
  return c;
}

TEST(CampaignManifest, EveryPictureIsWarmAndCoversWhatItStandsFor) {
  const sheets::Manifest campaign = readManifest(CAMPAIGN_MANIFEST);
  struct Case {
    const char* sheet;
    const char* frame;
    double minOpaque, maxOpaque;
  };
  const Case cases[] = {
      {"top_bg", "top_bg", 0.99, 1},        {"bg_autumn", "pre_bg_99", 0.99, 1},
      {"bg_autumn", "pre_bg_99b", 0.99, 1}, {"card_back_autumn", "card_back_autumn", 0.95, 1},
      {"top_logo", "top_logo", 0.4, 0.95},  {"top_btn_cp", "top_btn_cp", 0.8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sheet) + "/" + c.frame);
    const sheets::SheetSpec* sheet = sheetNamed(campaign, c.sheet);
    ASSERT_NE(sheet, nullptr);
    const sheets::FrameSpec* frame = frameNamed(*sheet, c.frame);
    ASSERT_NE(frame, nullptr);
    std::string error;
    engine::Ref<engine::Image> picture(sheets::paintFrame(*frame, 2, &error));
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), static_cast<int>(frame->width * 2));
    const Coverage seen = coverageOf(*picture);
    EXPECT_GE(seen.opaque, c.minOpaque);
    EXPECT_LE(seen.opaque, c.maxOpaque);
    EXPECT_GT(seen.red, seen.green) << "reds and oranges";
    EXPECT_GT(seen.green, seen.blue);
  }
  engine::ReleasePool::instance().drain();
}

TEST(CampaignManifest, AnUnknownCampaignPictureIsRefusedByName) {
  sheets::FrameSpec frame;
  frame.name = "top_sky";
  frame.width = 20;
  frame.height = 20;
  frame.style = sheets::FrameStyle::Campaign;
  frame.text = "sky";
  std::string error;
  EXPECT_EQ(sheets::paintFrame(frame, 1, &error), nullptr);
  EXPECT_NE(error.find("top_sky"), std::string::npos) << error;
}

}  // namespace
