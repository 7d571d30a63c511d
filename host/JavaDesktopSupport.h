// Internals of the desktop Java side shared by its source files (not for other parts of the host).
#pragma once

#include <jni.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/jni/InProcessJava.h"
#include "engine/jni/JavaCall.h"
#include "host/JavaDesktop.h"

namespace host {

struct JavaDesktop::State {
  AlertAnswer alerts = AlertAnswer::Yes;
  std::string backupFile;
  mutable std::mutex lock;
  std::vector<std::string> links;
  std::map<int, WebView> webViews;
  /// Views whose load end was asked for before their page came: answered when it comes.
  std::set<int> loadEndWaiting;
  std::map<int, Notification> notifications;
  int backupNotices = 0;
  int nextHandle = 1;  // advert and web-view handles: never 0, which means none
};

namespace desktop {

using engine::JavaValue;
using Args = std::vector<JavaValue>;

inline constexpr const char* kTag = "JavaDesktop";
/// The account the desktop signs in with.
inline constexpr const char* kDesktopAccount = "player@desktop.invalid";

/// A String argument ("" for null), an int argument (0 otherwise), a boolean argument.
std::string text(const JavaValue& v);
int number(const JavaValue& v);
bool flag(const JavaValue& v);

/// A link without its query and fragment, which may carry ids that never go to a log.
std::string printable(const std::string& url);

/// The Java side as the queued answers see it: an answer that runs after it is gone does nothing.
using JavaHandle = std::weak_ptr<engine::InProcessJava>;

/// Runs the answer in the next frame, as the platform's UI thread would answer later.
void later(JavaHandle java, std::function<void(JNIEnv*)> answer);
/// Calls an (ok, text) export in the next frame with a Java string it then releases.
void answerWithText(JavaHandle java, void (*exportFn)(JNIEnv*, jclass, jboolean, jstring), bool ok,
                    std::string value);

/// The typed JSON of the engine's stored preferences whose keys start with one of the
/// comma-separated prefixes.
std::string preferencesJson(const std::string& prefixes);

/// define(method, handler) on the Java side.
inline auto definer(engine::InProcessJava& java) {
  return [&java](const engine::JavaMethod& m, engine::InProcessJava::Handler h) {
    java.define(m.classPath, m.name, m.signature, std::move(h));
  };
}

}  // namespace desktop
}  // namespace host
