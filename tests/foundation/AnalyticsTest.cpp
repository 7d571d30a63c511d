// Analytics reports reach their Java methods; nothing is sent or stored when one is missing.
#include <gtest/gtest.h>

#include "Classes/foundation/AnalyzeService.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "JavaSideTestSupport.h"

namespace {

using namespace bridge_test;
namespace M = JavaMethods;

// Checks that analytics calls turn into the expected Java calls, using the recording Java side of
// BridgeTest. The first test runs a table of reports one by one and compares the full call record;
// the second takes the Java methods away first and expects the same kind of reports to end
// quietly.
class AnalyticsTest : public BridgeTest {};

TEST_F(AnalyticsTest, EachReportCallsItsJavaMethod) {
  struct Case {
    const char* what;
    std::function<void()> action;
    // One record is enough here, since each report makes exactly one Java call; the comparison
    // wraps it in a one-element list, so an extra call fails too.
    JavaCallRecord expected;
  };
  using G = GoogleAnalyticsService;
  // The named constants are compared with literal texts, so changing the value of one used here
  // fails its case. SCREEN_NAME_SELECT_STAGE, for example, must stay "SelectDeal", and
  // downloadLabel("abc") must give "CampKey_abc".
  const Case cases[] = {
      {"free deal started", [] { AnalyzeService::addEventPlayGame(13, -1 + 1, 0); },
       call(M::addEventPlayGame, {int32_t{13}, int32_t{0}, int32_t{0}})},
      {"save", [] { AnalyzeService::save(); }, call(M::analyzeSave)},
      {"active", [] { AnalyzeService::activeEventIf0(); }, call(M::activeEventIf0)},
      {"view change", [] { AnalyzeService::addEventViewChange("Top"); },
       call(M::addEventViewChange, {text("Top")})},
      {"button", [] { AnalyzeService::addEventButton("a", "b"); },
       call(M::addEventButton, {text("a"), text("b")})},
      {"foreground", [] { AnalyzeService::addEventAppForeground(); }, call(M::addEventAppForeground)},
      {"screen", [] { G::sendScreenName(G::SCREEN_NAME_SELECT_STAGE); },
       call(M::sendScreenName, {text("SelectDeal")})},
      {"campaign button",
       [] { G::sendEvent(G::EVENT_NAME_CATEGORY, G::EVENT_NAME_CPBTN, G::EVENT_NAME_CPBTN_SETTING); },
       call(M::sendEvent, {text("Campaign"), text("CampButton"), text("CampButton_Setting")})},
      {"download", [] { G::sendEvent(G::EVENT_NAME_CATEGORY, G::EVENT_NAME_CPDL, G::downloadLabel("abc")); },
       call(M::sendEvent, {text("Campaign"), text("CampDL"), text("CampKey_abc")})},
  };
  for (const Case& c : cases) {
    // The record grows with each call, so it is emptied before every case.
    java().clearCalls();
    c.action();
    EXPECT_EQ(java().calls(), std::vector<JavaCallRecord>{c.expected}) << c.what << ":\n"
                                                                       << describe(java().calls());
  }
}

TEST_F(AnalyticsTest, AMissingMethodSendsNothing) {
  // This must come before the reports, so that each of them finds its method gone.
  side->removeAll();
  AnalyzeService::addEventPlayGame(13, 1, 0);
  AnalyzeService::save();
  GoogleAnalyticsService::sendScreenName("Top");
  GoogleAnalyticsService::sendEvent("Campaign", "OpenURL", "https://x");
  EXPECT_TRUE(java().calls().empty());
  // In JNI a failed method lookup leaves an exception pending until it is cleared, and most
  // further JNI calls are not allowed meanwhile. So the reports must clear it as well as skip the
  // call.
  EXPECT_FALSE(java().exceptionPending());
}

}  // namespace
