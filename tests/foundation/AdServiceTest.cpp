// Adverts: handles from the Java side, rectangles with x forced to the left edge where due,
// the banner origin, and no call for a null handle.
#include <gtest/gtest.h>

#include "JavaSideTestSupport.h"

namespace {

using namespace bridge_test;
namespace M = JavaMethods;

// Runs AdService calls against the recording Java side that BridgeTest provides and compares the
// calls made, their arguments and the returned handles. SetUp picks a view whose shape differs
// from the design, so a converted rectangle has a side margin and a test can tell an x forced to 0
// from a converted one. The first test walks a table of single calls; the others follow the banner
// origin and the handles, which depend on several calls in sequence.
class AdServiceTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    useView(engine::Size(768, 1024), engine::Size(320, 480));  // converted x is 42.67 + ...
  }
};

TEST_F(AdServiceTest, EachOperationCallsItsJavaMethod) {
  struct Case {
    const char* what;
    std::function<void()> action;
    // A list, because one action may make no Java call (a null handle) or several (a list of
    // icons).
    std::vector<JavaCallRecord> expected;
  };
  // (10, 20) 300 x 50 in a 320 x 480 design shown in 768 x 1024: x 64.0, y 874.67, w 640, h 106.67.
  const engine::Vec2 at(10, 20);
  // The scale is the smaller of 768 / 320 and 1024 / 480, about 2.133, which leaves (768 - 682.67)
  // / 2 = 42.67 at each side. So x = 42.67 + 21.33, and y counts from the top: 1024 - 2.133 × (20
  // + 50) = 874.67. The expected arguments drop the fractions.
  const engine::Size size(300, 50);
  const Case cases[] = {
      {"banner",
       [&] { AdService::createAd(AdService::AD_BANNER, at, size); },
       {call(M::createAd, {text(""), int32_t{0}, int32_t{874}, int32_t{640}, int32_t{106}})}},
      {"house advert",
       [&] { AdService::createMyCorpAd("ast-top", at, size); },
       {call(M::createMyCorpAd,
             {text("ast-top"), int32_t{0}, int32_t{874}, int32_t{640}, int32_t{106}, int32_t{300}})}},
      {"move",
       [&] { AdService::moveAd(0, at, size); },
       {call(M::moveAd, {int32_t{0}, int32_t{0}, int32_t{874}, int32_t{640}, int32_t{106}})}},
      {"show", [] { AdService::showAd(5, false); }, {call(M::showAd, {int32_t{5}, false})}},
      {"remove", [] { AdService::removeAd(5); }, {call(M::removeAd, {int32_t{5}})}},
      {"hide", [] { AdService::hideAd(6); }, {call(M::removeAd, {int32_t{6}})}},
      {"show null", [] { AdService::showAd(0, true); }, {}},
      {"remove null", [] { AdService::removeAd(0); }, {}},
      {"wall", [] { AdService::startWall(); }, {call(M::startWall)}},
      {"show wall", [] { AdService::showWall(9); }, {call(M::showWall, {int32_t{9}})}},
      {"interstitial", [] { AdService::showInterstitialAd(true); }, {call(M::showInterstitial, {true})}},
      {"banner use", [] { AdService::setBannerAdUse(false); }, {call(M::setBannerAdUse, {false})}},
      {"rectangle", [] { AdService::startRectangleAd(); }, {call(M::createRectangleAd)}},
      {"show rectangle keeps x",
       [&] { AdService::showRectangleAd(4, at, size); },
       {call(M::showRectangleAd, {int32_t{4}, int32_t{64}, int32_t{874}, int32_t{640}, int32_t{106}})}},
      {"icon wall keeps x",
       [&] { AdService::createIconAdWall("icon", at, size); },
       {call(M::createIconAdWall, {text("icon"), int32_t{64}, int32_t{874}, int32_t{640}, int32_t{106}})}},
      {"icons",
       [&] {
         // Two rectangles give two Java calls, in list order. The second starts at the margin,
         // 42.67 cut to 42, and its y is 1024 - 30 × 2.133 = 960.
         AdService::createIconAd("icon", {engine::Rect(at, size), engine::Rect(0, 0, 30, 30)}, true);
       },
       {call(M::createIconAdAdd,
             {text("icon"), int32_t{64}, int32_t{874}, int32_t{640}, int32_t{106}, int32_t{2}, int32_t{1}}),
        call(M::createIconAdAdd,
             {text("icon"), int32_t{42}, int32_t{960}, int32_t{64}, int32_t{64}, int32_t{2}, int32_t{1}})}},
  };
  // Without this call the status bar request would be recorded in the first case that needs it and
  // spoil the exact comparison there.
  AdService::createAd(AdService::AD_BANNER, at, size);  // asks the status bar height once
  for (const Case& c : cases) {
    java().clearCalls();
    c.action();
    EXPECT_EQ(java().calls(), c.expected) << c.what << " called:\n" << describe(java().calls());
    EXPECT_EQ(java().liveLocalRefs(), 0u) << c.what;
  }
}

// The origin is kept in design coordinates, as passed in, not in the converted ones sent to Java.
// The first check needs it to be zero when the test begins.
TEST_F(AdServiceTest, TheBannerOriginFollowsBannersAndMoves) {
  AdService::createAd("unit-x", {1, 2}, {300, 50});  // not the banner
  EXPECT_EQ(AdService::getBannerOrigin(), engine::Vec2(0, 0));
  AdService::createAd(AdService::AD_BANNER, {10, 20}, {300, 50});
  EXPECT_EQ(AdService::getBannerOrigin(), engine::Vec2(10, 20));
  // The handle 3 is not taken from createAd, yet the origin follows the move.
  AdService::moveAd(3, {0, 400}, {300, 50});
  EXPECT_EQ(AdService::getBannerOrigin(), engine::Vec2(0, 400));
}

TEST_F(AdServiceTest, HandlesComeFromTheJavaSide) {
  side->answerWith(M::createAd, int32_t{17});
  side->answerWith(M::createIconAdAdd, int32_t{23});
  EXPECT_EQ(AdService::createAd(AdService::AD_BANNER, {0, 0}, {320, 50}), 17);
  EXPECT_EQ(AdService::createIconAd("icon", {engine::Rect(0, 0, 1, 1)}, false), 23);
  // With no rectangles the result is 0, although the Java method is set to answer 23.
  EXPECT_EQ(AdService::createIconAd("icon", {}, false), 0);
  EXPECT_FALSE(AdService::isBackgroundAd());
}

}  // namespace
