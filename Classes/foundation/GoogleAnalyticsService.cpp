// Google Analytics reports over the Java side's helpers.
#include "GoogleAnalyticsService.h"

#include "MyHelpers.h"
#include "MyOSServiceMethods.h"
#include "engine/jni/JavaCall.h"

using engine::JavaCall;

// Passes events and screen names to the Java side as strings and returns no result to the caller;
// downloadLabel() sends nothing itself and only formats a text that can serve as an event's label.
void GoogleAnalyticsService::sendEvent(const std::string& category, const std::string& action,
                                       const std::string& label) {
  JavaCall::callVoid(JavaMethods::sendEvent, {category, action, label});
}

void GoogleAnalyticsService::sendScreenName(const std::string& name) {
  JavaCall::callVoid(JavaMethods::sendScreenName, {name});
}

std::string GoogleAnalyticsService::downloadLabel(const std::string& campaignKey) {
  return MyHelpers::formatString(EVENT_NAME_CPDL_KEY, campaignKey.c_str());
}
