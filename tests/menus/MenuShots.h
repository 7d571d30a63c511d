// The languages and frames the menu screens' pictures are taken in: English and Japanese, on the
// tall phone and at 4:3.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/device/Device.h"

namespace menus_test {

struct Shot {
  engine::Language language;
  /// Ends the picture's file name: "en", "ja", "en_4x3", "ja_4x3".
  const char* suffix;
  /// 568 for the tall phone, 480 for 4:3.
  float designHeight;
};

inline const Shot kShots[] = {{engine::Language::English, "en", 568},
                              {engine::Language::Japanese, "ja", 568},
                              {engine::Language::English, "en_4x3", 480},
                              {engine::Language::Japanese, "ja_4x3", 480}};

inline std::string shotName(const ::testing::TestParamInfo<Shot>& shot) {
  return shot.param.suffix;
}

}  // namespace menus_test
