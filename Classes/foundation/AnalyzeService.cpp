// The app's analytics over the Java side's helpers.
#include "AnalyzeService.h"

#include "MyOSServiceMethods.h"
#include "engine/jni/JavaCall.h"

using engine::JavaCall;

// Hands usage events to the Java side, one call per method with the arguments passed on unchanged.
// No state is kept and no result comes back, so a caller cannot tell whether an event was
// recorded.
void AnalyzeService::addEventPlayGame(int a, int b, int c) {
  JavaCall::callVoid(JavaMethods::addEventPlayGame, {a, b, c});
}

void AnalyzeService::save() {
  JavaCall::callVoid(JavaMethods::analyzeSave);
}

void AnalyzeService::activeEventIf0() {
  JavaCall::callVoid(JavaMethods::activeEventIf0);
}

void AnalyzeService::addEventViewChange(const std::string& view) {
  JavaCall::callVoid(JavaMethods::addEventViewChange, {view});
}

void AnalyzeService::addEventButton(const std::string& first, const std::string& second) {
  JavaCall::callVoid(JavaMethods::addEventButton, {first, second});
}

void AnalyzeService::addEventAppForeground() {
  JavaCall::callVoid(JavaMethods::addEventAppForeground);
}
