// The desktop answers of the Java side. Requests that the phone answers later are answered in the
// next frame through the same exports the phone's Java side calls; the version is answered
// inside its call, as the phone may.
#include "host/JavaDesktop.h"

#include <picojson.h>

#include <algorithm>
#include <utility>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "engine/core/GameThread.h"
#include "engine/jni/InProcessJava.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "host/JavaDesktopSupport.h"

namespace host {

using engine::JavaMethod;
using namespace desktop;

namespace desktop {

std::string text(const JavaValue& v) {
  const std::string* s = std::get_if<std::string>(&v);
  return s != nullptr ? *s : std::string();
}

int number(const JavaValue& v) {
  const int32_t* i = std::get_if<int32_t>(&v);
  return i != nullptr ? *i : 0;
}

bool flag(const JavaValue& v) {
  const bool* b = std::get_if<bool>(&v);
  return b != nullptr && *b;
}

std::string printable(const std::string& url) {
  const size_t cut = url.find_first_of("?#");
  return cut == std::string::npos ? url : url.substr(0, cut) + " (query left out)";
}

void later(JavaHandle java, std::function<void(JNIEnv*)> answer) {
  engine::GameThread::post([java = std::move(java), answer = std::move(answer)] {
    // NOTE: the desktop may be gone by the next frame; its late answers then reach nobody.
    std::shared_ptr<engine::InProcessJava> alive = java.lock();
    if (alive) answer(alive->env());
  });
}

void answerWithText(JavaHandle java, void (*exportFn)(JNIEnv*, jclass, jboolean, jstring), bool ok,
                    std::string value) {
  later(java, [java, exportFn, ok, value](JNIEnv* env) {
    std::shared_ptr<engine::InProcessJava> alive = java.lock();
    if (!alive) return;
    jstring s = alive->newStringUtf8(value);
    exportFn(env, nullptr, ok ? JNI_TRUE : JNI_FALSE, s);
    env->DeleteLocalRef(s);
  });
}

namespace {

picojson::value storedValue(const engine::KeyValueStore& store, const std::string& key) {
  using T = engine::KeyValueStore::EntryType;
  switch (store.typeOf(key)) {
    case T::Bool:
      return picojson::value(store.getBool(key));
    case T::Int:
      return picojson::value(static_cast<double>(store.getInt(key)));
    case T::Float:
      return picojson::value(static_cast<double>(store.getFloat(key)));
    case T::Double:
      return picojson::value(store.getDouble(key));
    case T::String:
      return picojson::value(store.getString(key));
    case T::None:
      return picojson::value();
  }
  return picojson::value();
}

// The prefixes of a comma list; empty pieces are dropped, since an empty prefix matches every key.
std::vector<std::string> splitPrefixes(const std::string& prefixes) {
  std::vector<std::string> out = MyHelpers::splitString(prefixes, ",");
  out.erase(std::remove(out.begin(), out.end(), std::string()), out.end());
  return out;
}

}  // namespace

std::string preferencesJson(const std::string& prefixes) {
  const std::vector<std::string> wanted = splitPrefixes(prefixes);
  const engine::KeyValueStore& store = engine::KeyValueStore::instance();
  picojson::object out;
  for (const std::string& key : store.keys()) {
    for (const std::string& p : wanted) {
      if (key.compare(0, p.size(), p) != 0) continue;
      out[key] = storedValue(store, key);
      break;
    }
  }
  return picojson::value(out).serialize();
}

}  // namespace desktop

JavaDesktop::JavaDesktop(AlertAnswer alerts, std::string backupFile)
    : mState(std::make_shared<State>()), mJava(std::make_shared<engine::InProcessJava>()) {
  // NOTE: every call would stay in memory for the whole run, log lines and the backup document with it.
  mJava->setCallRecording(engine::JavaCallRecording::Off);
  mState->alerts = alerts;
  mState->backupFile = std::move(backupFile);
  defineQuiet();
  defineDialogs();
  defineOsServices();
  defineWebViews();
  defineBackup();
  definePreferences();
  defineAdverts();
}

JavaDesktop::~JavaDesktop() = default;

void JavaDesktop::install() {
  mJava->install();
}

engine::InProcessJava& JavaDesktop::java() {
  return *mJava;
}

std::vector<std::string> JavaDesktop::openedLinks() const {
  std::lock_guard<std::mutex> guard(mState->lock);
  return mState->links;
}

std::vector<JavaDesktop::WebView> JavaDesktop::webViews() const {
  std::lock_guard<std::mutex> guard(mState->lock);
  std::vector<WebView> out;
  for (const auto& [id, view] : mState->webViews) out.push_back(view);
  return out;
}

std::vector<JavaDesktop::Notification> JavaDesktop::notifications() const {
  std::lock_guard<std::mutex> guard(mState->lock);
  std::vector<Notification> out;
  for (const auto& [id, n] : mState->notifications) out.push_back(n);
  return out;
}

int JavaDesktop::backupNotices() const {
  std::lock_guard<std::mutex> guard(mState->lock);
  return mState->backupNotices;
}

// Every method answers its default (true, 1, nothing) unless a topic below gives it more to do.
void JavaDesktop::defineQuiet() {
  for (const JavaMethod& m : JavaMethods::all()) {
    const char kind = std::string(m.signature).back();
    JavaValue answer = kind == 'Z' ? JavaValue(true) : kind == 'I' ? JavaValue(int32_t{1}) : JavaValue();
    mJava->define(m.classPath, m.name, m.signature, [answer](const Args&) { return answer; });
  }
  auto define = definer(*mJava);
  define(JavaMethods::getStatusbarHeight, [](const Args&) { return JavaValue(int32_t{0}); });
  define(JavaMethods::getAndroidOSVersion, [](const Args&) { return JavaValue(int32_t{21}); });
  define(JavaMethods::log, [](const Args& a) {
    engine::log(engine::LogPriority::Debug, "MyHelpers", text(a[0]));
    return JavaValue();
  });
  define(JavaMethods::dataChanged, [this](const Args&) {
    std::lock_guard<std::mutex> guard(mState->lock);
    ++mState->backupNotices;
    return JavaValue();
  });
}

}  // namespace host
