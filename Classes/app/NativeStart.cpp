// The native start hook.
#include "NativeStart.h"

#include <utility>

#include "AppLifecycle.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyOSService.h"
#include "engine/jni/Jni.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/storage/AtomicFile.h"

namespace {

// The one application object; the engine keeps it as its shared application for the whole run,
// so it is never deleted.
void createAppLifecycle() {
  if (engine::PlatformApplication::shared() != nullptr) {
    engine::log(engine::LogPriority::Info, "main", "the application object exists already");
    return;
  }
  new AppLifecycle();
}

std::function<void()>& applicationFactory() {
  static std::function<void()> factory = createAppLifecycle;
  return factory;
}

// Every root, key and id is read from the settings file packaged with the app, before anything that
// uses them exists. A host that read its own settings file first keeps it.
void loadSettingsOnce() {
  if (Constant::settingsRead()) {
    engine::log(engine::LogPriority::Debug, "main", "settings were read already");
    return;
  }
  Constant::loadPackagedSettings();
}

}  // namespace

void nativeStartHook(JNIEnv* env) {
  engine::log(engine::LogPriority::Debug, "main", "native start");
  if (env != nullptr && engine::Jni::vm() == nullptr) {
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) == JNI_OK) engine::Jni::setVm(vm);
  }
  MyOSService::connectPreferenceKeyLookup();
  // What a write killed in an earlier run left behind; nothing writes there yet.
  engine::storage::removeStaleTemporaryFiles(engine::Files::instance().writablePath());
  loadSettingsOnce();
  const std::function<void()>& factory = applicationFactory();
  if (!factory) {
    engine::log(engine::LogPriority::Info, "main", "no application object to create");
    return;
  }
  factory();
}

void setApplicationFactory(std::function<void()> factory) {
  applicationFactory() = std::move(factory);
}

void resetApplicationFactory() {
  applicationFactory() = createAppLifecycle;
}
