// State shared by the MyOSService source files (not for other classes).
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "MyOSService.h"

namespace myosservice {

struct State {
  std::string appVersion;                  // empty until the platform answered
  int statusBarHeight = -1;                // -1 until asked
  std::optional<bool> oldDevice;           // asked once per run
  std::optional<double> lastBackupNotice;  // monotonic seconds of the last notice that passed
  bool versionRequestInProgress = false;   // inside the getAppVersionVoid call
  bool urlPlayStart = false;
  std::function<void()> backupHook;
  std::map<PlatformEvent, std::function<void()>> eventHandlers;
};

/// Game-thread state.
State& state();

/// The standing web-view slots, read from the platform's threads: always under webViewLock().
std::mutex& webViewLock();
MyOSService::WebViewFilter& webViewFilter();
MyOSService::WebViewLoadEndCallback& webViewLoadEnd();

/// The log tag of the bridge's own lines.
inline constexpr const char* kTag = "MyOSService";

}  // namespace myosservice
