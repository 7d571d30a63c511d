// The platform side stand-in until the native bridge exists: the backup notice is only observable.
#include "MyOSService.h"

#include <utility>

#include "engine/log/Log.h"

namespace {

std::function<void()>& backupHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void MyOSService::backupDataChanged() {
  if (backupHook()) backupHook()();
}

void MyOSService::log(const std::string& text) {
  engine::log(engine::LogPriority::Debug, "MyHelpers", text);
}

void MyOSService::setBackupDataChangedHook(std::function<void()> hook) {
  backupHook() = std::move(hook);
}
