// The writable folder as the engine gives it, the app version from the platform, and plane distances.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include "FoundationTestSupport.h"
#include "JavaSideTestSupport.h"
#include "engine/resources/Files.h"
#include "support/FileRootsGuard.h"

namespace {

// The guard is declared after the folder and so is destroyed before it, while the folder that the
// writable path points to still exists.
TEST(MyHelpersMisc, WritablePathIsTheEnginesWithItsSeparator) {
  foundation_test::TempDir folder;
  engine::testsupport::FileRootsGuard fileRoots;
  engine::Files::instance().setWritablePath(folder.path());
  EXPECT_EQ(MyHelpers::getWritablePath(), folder.path() + "/");
}

class MyHelpersAppVersion : public bridge_test::BridgeTest {};

TEST_F(MyHelpersAppVersion, IsThePlatformsVersionText) {
  // The fake's own return value is empty. The text arrives through answerString, called inside the
  // fake, so it is there before getAppVersion returns.
  side->answer(JavaMethods::getAppVersionVoid, [](const std::vector<bridge_test::JavaValue>&) {
    MyOSService::answerString(true, "3.0.2");
    return bridge_test::JavaValue();
  });
  EXPECT_EQ(MyHelpers::getAppVersion(), "3.0.2");
}

TEST_F(MyHelpersAppVersion, IsEmptyWhileThePlatformHasNotAnswered) {
  EXPECT_EQ(MyHelpers::getAppVersion(), "");
  // One recorded call shows that the platform was asked, so the empty text is not the result of
  // skipping the question.
  EXPECT_EQ(side->callsTo(JavaMethods::getAppVersionVoid).size(), 1u);
}

TEST(MyHelpersMisc, DistanceOfTwoPoints) {
  EXPECT_FLOAT_EQ(MyHelpers::getDistanceWithPoint({0, 0}, {3, 4}), 5.0f);
  // The differences are 3 and -4, so 9 + 16 = 25 and the root is 5.
  EXPECT_FLOAT_EQ(MyHelpers::getDistanceWithPoint({-1, 2}, {2, -2}), 5.0f);
  EXPECT_FLOAT_EQ(MyHelpers::getDistanceWithPoint({7.5f, 7.5f}, {7.5f, 7.5f}), 0.0f);
}

}  // namespace
