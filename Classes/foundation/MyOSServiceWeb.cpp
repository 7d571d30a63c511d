// The platform calls of web views, their standing slots, and design-to-native rectangles.
#include "MyOSService.h"

#include <utility>

#include "MyOSServiceMethods.h"
#include "MyOSServiceState.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/jni/JavaCall.h"
#include "engine/log/Log.h"

using engine::JavaCall;

namespace {

int statusBarHeight() {
  myosservice::State& s = myosservice::state();
  if (s.statusBarHeight < 0) s.statusBarHeight = JavaCall::callInt(JavaMethods::getStatusbarHeight).value_or(0);
  return s.statusBarHeight;
}

}  // namespace

int MyOSService::createWebView(const std::string& url, engine::Vec2 position, engine::Size size, bool flag,
                               WebViewFilter filter) {
  const bool hasFilter = static_cast<bool>(filter);
  setWebViewCallbackFunc(std::move(filter));
  const engine::Rect r = convertScenePointSize2NativeRect(position, size);
  return JavaCall::callInt(JavaMethods::createWebView,
                           {url, static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                            static_cast<int>(r.size.width), static_cast<int>(r.size.height), flag, hasFilter})
      .value_or(0);
}

int MyOSService::createWebView(const std::string& url, engine::Vec2 position, engine::Size size) {
  return createWebView(url, position, size, false, nullptr);
}

void MyOSService::setWebViewLoadEndCallback(int viewId, WebViewLoadEndCallback callback) {
  setWebViewLoadEndCallbackFunc(std::move(callback));
  JavaCall::callVoid(JavaMethods::setWebViewLoadEnd, {viewId});
}

void MyOSService::removeFromSuperview(int viewId) {
  JavaCall::callVoid(JavaMethods::removeFromSuperview, {viewId});
}

void MyOSService::setWebViewUserAgent(const std::string& agent) {
  JavaCall::callVoid(JavaMethods::setWebViewUserAgent, {agent});
}

void MyOSService::setWebViewCallbackFunc(WebViewFilter filter) {
  WebViewFilter old;
  {
    std::lock_guard<std::mutex> guard(myosservice::webViewLock());
    old = std::exchange(myosservice::webViewFilter(), std::move(filter));
  }
  // The old filter's captures go outside the lock.
}

void MyOSService::setWebViewLoadEndCallbackFunc(WebViewLoadEndCallback callback) {
  WebViewLoadEndCallback old;
  {
    std::lock_guard<std::mutex> guard(myosservice::webViewLock());
    old = std::exchange(myosservice::webViewLoadEnd(), std::move(callback));
  }
}

bool MyOSService::hasWebViewCallbackFunc() {
  std::lock_guard<std::mutex> guard(myosservice::webViewLock());
  return static_cast<bool>(myosservice::webViewFilter());
}

engine::Rect MyOSService::convertScenePointSize2NativeRect(engine::Vec2 position, engine::Size size) {
  engine::Runtime& runtime = engine::Runtime::instance();
  const engine::Size design = runtime.windowSize();
  const engine::Size frame = runtime.view() ? runtime.view()->frameSize() : engine::Size();
  // NOTE: in double precision, so a value that is whole on paper (64.0) is not truncated to 63.
  const double W = design.width;
  const double H = design.height;
  const double FW = frame.width;
  const double FH = frame.height;
  double x = position.x;
  double y = H - size.height - position.y;
  double w = size.width;
  double h = size.height;
  if (W <= 0 || H <= 0 || FW <= 0 || FH <= 0) {
    engine::log(engine::LogPriority::Warn, myosservice::kTag, "no view size yet; native rectangle left unscaled");
    return engine::Rect(float(x), float(y + statusBarHeight()), float(w), float(h));
  }
  if (H / W < FH / FW) {
    const double s = FW / W;  // the frame is relatively taller: bands above and below
    x *= s;
    y = y * s + (FH - s * H) / 2;
    w *= s;
    h *= s;
  } else {
    const double s = FH / H;
    x *= s;
    y *= s;
    w *= s;
    h *= s;
    if (W / H < FW / FH) x += (FW - s * W) / 2;  // relatively wider: bands left and right
  }
  y += statusBarHeight();
  return engine::Rect(float(x), float(y), float(w), float(h));
}
