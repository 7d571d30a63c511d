// What the menu popups' tests share over the popup fixture: the packaged pictures and text tables
// copied into the test's own asset tree, and a fixture that draws a popup in a language of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/foundation/LocalizedString.h"
#include "engine/device/Device.h"
#include "engine/render/FontMetrics.h"
#include "engine/resources/Files.h"
#include "engine/scene/TextLabel.h"
#include "foundation/PopupTestSupport.h"
#include "support/PackagedAssets.h"

namespace menus_test {

using engine::testsupport::usePackagedPictures;

/// A popup test drawn as the player sees it: labels measured with the font they are drawn with,
/// both text tables in its asset tree, and a language of its own, put back after the test.
class DrawnPopupTest : public foundation_test::PopupTest {
 protected:
  /// Called from SetUp, after the popup fixture's.
  void drawIn(engine::Language language) {
    ASSERT_TRUE(engine::installFontMeasurer()) << "labels are measured with the font they are drawn with";
    namespace fs = std::filesystem;
    for (const char* table : {"Localized_en", "Localized_ja"}) {
      fs::copy_file(fs::path(SOLITAIRE_ASSETS_DIR) / "Published" / table,
                    fs::path(folder.file("Published")) / table);
    }
    mSavedLanguage = engine::Device::language();
    engine::Device::setLanguage(language);
    LocalizedStrings::reset();
  }
  void TearDown() override {
    engine::Device::setLanguage(mSavedLanguage);
    LocalizedStrings::reset();
    engine::TextLabel::setMeasurer({});
    PopupTest::TearDown();
  }

 private:
  engine::Language mSavedLanguage = engine::Language::English;
};

}  // namespace menus_test
