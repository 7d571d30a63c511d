// The host sizes labels by the font it draws them with, from the first screen on.
#include "host/Host.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Object.h"
#include "engine/render/Font.h"
#include "engine/render/FontMetrics.h"
#include "engine/scene/TextLabel.h"
#include "support/TempFolder.h"

namespace host {
namespace {

TEST(HostFontTest, LabelsInTheHostRunAreSizedByTheFont) {
  engine::testsupport::TempFolder temp("host-font");
  engine::TextLabel::setMeasurer({});
  HostOptions options;
  options.assetRoot = SOLITAIRE_ASSETS_DIR;
  options.settingsFile = std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json";
  options.writablePath = temp.file("writable");
  options.fast = true;
  options.seconds = 0.05;

  const HostReport report = runHost(options);

  ASSERT_EQ(report.labelFont, engine::Font::kDefaultPath) << "the font file comes with the machine set-up";
  const std::string text = "Pyramid Solitaire";
  engine::TextLabel* label = engine::TextLabel::create(text, "Helvetica", 24);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getContentSize(), engine::FontMetrics::measure(text, 24));
  EXPECT_NE(label->getContentSize(), engine::TextLabel::defaultMeasure(text, "Helvetica", 24))
      << "the default rule would size the label otherwise";
  engine::TextLabel::setMeasurer({});
  // No frame runs after the host's: the label made here goes with the pool drained by hand.
  engine::ReleasePool::instance().drain();
}

}  // namespace
}  // namespace host
