// The platform calls about the device and the app: version, old-device test, log, status bar.
#include "MyOSService.h"

#include "MyHelpers.h"
#include "MyOSServiceMethods.h"
#include "MyOSServiceState.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/jni/JavaCall.h"
#include "engine/jni/Jni.h"
#include "engine/log/Log.h"

using engine::JavaCall;

namespace {

constexpr float kOldDeviceMaxWidth = 540;
constexpr int kFirstNewApiLevel = 17;

}  // namespace

std::string MyOSService::getAppVersion() {
  myosservice::State& s = myosservice::state();
  if (s.appVersion.empty()) {
    sVersionCallback = [](bool, const std::string& text) { myosservice::state().appVersion = text; };
    s.versionRequestInProgress = true;
    JavaCall::callVoid(JavaMethods::getAppVersionVoid);
    s.versionRequestInProgress = false;
  }
  return s.appVersion;
}

bool MyOSService::isOldDevice() {
  myosservice::State& s = myosservice::state();
  if (s.oldDevice) return *s.oldDevice;
  const int apiLevel = JavaCall::callInt(JavaMethods::getAndroidOSVersion).value_or(0);
  engine::View* view = engine::Runtime::instance().view();
  const engine::Size frame = view ? view->frameSize() : engine::Size();
  MyHelpers::log("screen size = %f,%f", frame.width, frame.height);
  s.oldDevice = frame.width <= kOldDeviceMaxWidth || apiLevel < kFirstNewApiLevel;
  return *s.oldDevice;
}

void MyOSService::onStartedApp() {
  JavaCall::callVoid(JavaMethods::onStartedApp);
}

void MyOSService::log(const std::string& text) {
  // NOTE: with no Java side at all the line goes straight to the engine log, so logging never
  // reports a missing platform in its own place.
  if (engine::Jni::vm() != nullptr && JavaCall::callVoid(JavaMethods::log, {text})) return;
  engine::log(engine::LogPriority::Debug, "MyHelpers", text);
}

bool MyOSService::isUseRetinaImages() {
  return JavaCall::callInt(JavaMethods::getAndroidOSVersion).value_or(0) > 16;
}

void MyOSService::showStatusbar(bool visible) {
  JavaCall::callVoid(JavaMethods::setStatusbarVisible, {visible});
}

std::string MyOSService::getWritablePath() {
  return MyHelpers::getWritablePath();
}

std::vector<std::string> MyOSService::getDirFiles(const std::string& path) {
  (void)path;
  return {};
}
