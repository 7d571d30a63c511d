// The writable folder as the engine gives it, and plane distances.
#include <gtest/gtest.h>

#include "FoundationTestSupport.h"
#include "MyHelpers.h"
#include "engine/resources/Files.h"

namespace {

TEST(MyHelpersMisc, WritablePathIsTheEnginesWithItsSeparator) {
  foundation_test::TempDir folder;
  engine::Files& files = engine::Files::instance();
  std::string saved = files.writablePath();
  files.setWritablePath(folder.path());
  EXPECT_EQ(MyHelpers::getWritablePath(), folder.path() + "/");
  files.setWritablePath(saved);
}

TEST(MyHelpersMisc, DistanceOfTwoPoints) {
  EXPECT_FLOAT_EQ(MyHelpers::getDistanceWithPoint({0, 0}, {3, 4}), 5.0f);
  EXPECT_FLOAT_EQ(MyHelpers::getDistanceWithPoint({-1, 2}, {2, -2}), 5.0f);
  EXPECT_FLOAT_EQ(MyHelpers::getDistanceWithPoint({7.5f, 7.5f}, {7.5f, 7.5f}), 0.0f);
}

}  // namespace
