// The Java side's answers and events, on the game thread: one-shot slots, the string-answer
// routing, the standing web-view slots and the platform events.
#include "MyOSService.h"

#include <utility>

#include "MyBaseScene.h"
#include "MyHelpers.h"
#include "MyOSServiceState.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace {

using myosservice::kTag;

// Takes the callback out of its slot, then calls it, so it may make a new request of its kind.
template <class Slot, class... Args>
void answerOneShot(Slot& slot, const char* what, Args&&... args) {
  // An empty slot means no request is waiting, as after a second answer to the same request or
  // after resetState. It is logged and dropped, since calling an empty std::function would throw.
  if (!slot) {
    engine::logf(engine::LogPriority::Info, kTag, "%s answer with no callback waiting; ignored", what);
    return;
  }
  // Emptying the slot after the call instead would wipe out any callback that this one had just
  // stored.
  Slot callback = std::exchange(slot, nullptr);
  callback(std::forward<Args>(args)...);
}

// The preference export answers a JSON object, or "NG" when it failed.
bool looksLikeExport(const std::string& text) {
  if (text == "NG") return true;
  // Leading blanks are skipped, so " {}" counts as an export and "1.2.0" does not. Empty or
  // all-blank text gives npos, which is tested before the index is used.
  size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string::npos && text[first] == '{';
}

const char* eventName(PlatformEvent event) {
  switch (event) {
    case PlatformEvent::StopMusic:
      return "music stop";
    case PlatformEvent::InterstitialPresented:
      return "full-screen advert opened";
    case PlatformEvent::InterstitialDismissed:
      return "full-screen advert closed";
  }
  return "event";
}

}  // namespace

void MyOSService::answerAlert(bool yes) {
  answerOneShot(sAlertCallbackFunc, "alert", yes);
}

void MyOSService::answerImagePicker(bool ok, const std::string& path) {
  answerOneShot(sImagePickerCallbackFunc, "image picker", ok, path);
}

void MyOSService::answerBackup(bool ok) {
  answerOneShot(sBackupCallback, "backup", ok);
}

void MyOSService::answerRestore(bool ok, const std::string& data) {
  answerOneShot(sRestoreCallback, "restore", ok, data);
}

// Version and export answers both arrive here, so the waiting slots decide the receiver. With
// neither waiting, the text goes to the string slot, where answerOneShot logs and ignores it.
void MyOSService::answerString(bool ok, const std::string& text) {
  const bool versionWaits = static_cast<bool>(sVersionCallback);
  const bool exportWaits = static_cast<bool>(sStringCallback);
  bool toVersion = versionWaits;
  // With both waiting, an answer arriving inside getAppVersion's own call goes to the version
  // whatever it says. Otherwise the text decides: "NG" or "{...}" goes to the export, "1.2.0" to
  // the version.
  if (versionWaits && exportWaits && !myosservice::state().versionRequestInProgress) {
    toVersion = !looksLikeExport(text);
  }
  if (toVersion) {
    answerOneShot(sVersionCallback, "version", ok, text);
    return;
  }
  answerOneShot(sStringCallback, "string", ok, text);
}

void MyOSService::answerWebViewLoadEnd(unsigned long viewId, bool ok) {
  WebViewLoadEndCallback callback;
  {
    std::lock_guard<std::mutex> guard(myosservice::webViewLock());
    // A copy is taken under the lock and called after it is released. A callback that replaces
    // this slot takes the same non-recursive mutex and would deadlock otherwise.
    callback = myosservice::webViewLoadEnd();
  }
  if (!callback) {
    engine::log(engine::LogPriority::Info, kTag, "web view load end with no callback; ignored");
    return;
  }
  callback(viewId, ok);
}

bool MyOSService::shouldOverrideUrlLoading(unsigned long viewId, const std::string& url) {
  WebViewFilter filter;
  {
    std::lock_guard<std::mutex> guard(myosservice::webViewLock());
    filter = myosservice::webViewFilter();
  }
  // NOTE: called outside the lock, so a filter may set or empty the slot itself.
  if (!filter) return false;
  // The filter's answer is inverted: true from the filter gives false here, the same result as
  // having no filter.
  return !filter(viewId, url);
}

void MyOSService::setUrlPlayStart(bool flag) {
  myosservice::state().urlPlayStart = flag;
}

bool MyOSService::isUrlPlayStart() {
  return myosservice::state().urlPlayStart;
}

MyBaseScene* MyOSService::topScreenLayer() {
  return MyHelpers::sceneToMyBaseScene(engine::Runtime::instance().runningScene());
}

void MyOSService::setPlatformEventHandler(PlatformEvent event, std::function<void()> handler) {
  // An empty handler removes the entry instead of being stored, so notifyPlatformEvent can call
  // what it finds without testing it.
  if (!handler) {
    myosservice::state().eventHandlers.erase(event);
    return;
  }
  myosservice::state().eventHandlers[event] = std::move(handler);
}

void MyOSService::notifyPlatformEvent(PlatformEvent event) {
  auto& handlers = myosservice::state().eventHandlers;
  auto it = handlers.find(event);
  if (it == handlers.end()) {
    engine::logf(engine::LogPriority::Info, kTag, "%s reported; nothing handles it yet", eventName(event));
    return;
  }
  std::function<void()> handler = it->second;  // a copy: the handler may replace itself
  handler();
}

void MyOSService::resetState() {
  sAlertCallbackFunc = nullptr;
  sImagePickerCallbackFunc = nullptr;
  sBackupCallback = nullptr;
  sRestoreCallback = nullptr;
  sStringCallback = nullptr;
  sVersionCallback = nullptr;
  setWebViewCallbackFunc(nullptr);
  setWebViewLoadEndCallbackFunc(nullptr);
  // Besides the handlers and the hook, this drops the cached version, status bar height and
  // old-device result, so the next use asks the platform again.
  myosservice::state() = myosservice::State();
}
