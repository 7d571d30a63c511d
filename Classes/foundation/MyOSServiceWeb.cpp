// The platform calls of web views, their standing slots, and design-to-native rectangles.
#include "MyOSService.h"

#include <optional>
#include <utility>

#include "MyOSServiceMethods.h"
#include "MyOSServiceState.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/jni/JavaCall.h"
#include "engine/log/Log.h"

using engine::JavaCall;

namespace {

// Java is asked once and the answer kept, so a later change of the bar's height is not noticed
// until resetState. A missing answer is stored as 0 and not asked for again.
int statusBarHeight() {
  myosservice::State& s = myosservice::state();
  if (s.statusBarHeight < 0)
    s.statusBarHeight = JavaCall::callInt(JavaMethods::getStatusbarHeight).value_or(0);
  return s.statusBarHeight;
}

}  // namespace

int MyOSService::createWebView(const std::string& url, engine::Vec2 position, engine::Size size, bool flag,
                               WebViewFilter filter) {
  // Read before the move below, since a moved-from std::function may hold anything.
  const bool hasFilter = static_cast<bool>(filter);
  // The filter is in place before the view exists, so its first page can already be checked. There
  // is one slot for all web views: a new view replaces the filter of earlier ones.
  setWebViewCallbackFunc(std::move(filter));
  const engine::Rect r = convertScenePointSize2NativeRect(position, size);
  return JavaCall::callInt(JavaMethods::createWebView,
                           {url, static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                            static_cast<int>(r.size.width), static_cast<int>(r.size.height), flag, hasFilter})
      .value_or(0);
}

int MyOSService::createWebView(const std::string& url, engine::Vec2 position, engine::Size size) {
  // The null filter also empties the shared slot, so a filter set for an earlier view stops
  // working.
  return createWebView(url, position, size, false, nullptr);
}

void MyOSService::setWebViewLoadEndCallback(int viewId, WebViewLoadEndCallback callback) {
  // Stored before Java is told to report, so an early load end finds it. The slot is shared by all
  // views; the callback tells them apart by the id it receives.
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
    // The old filter is swapped out and destroyed on return. If a capture's destructor used this
    // slot while the mutex was held, it would deadlock.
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
  const engine::View* view = runtime.view();
  // Empty without a view or when the view cannot place the rectangle; both take the unscaled path
  // below.
  std::optional<engine::Rect> placed = view ? view->designRectToFrame(position, size) : std::nullopt;
  if (!placed) {
    engine::log(engine::LogPriority::Warn, myosservice::kTag,
                "no view size yet; native rectangle left unscaled");
    // Design y counts up from the bottom and native y down from the top. With a window 960 high, a
    // height of 100 and y of 50, top is 810; a status bar of 40 makes it 850.
    const double top = double(runtime.windowSize().height) - size.height - position.y;
    return engine::Rect(position.x, float(top + statusBarHeight()), size.width, size.height);
  }
  // Native views are placed in the window, which begins above the status bar.
  placed->origin.y += static_cast<float>(statusBarHeight());
  return *placed;
}
