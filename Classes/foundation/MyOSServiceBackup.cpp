// The platform calls of cloud backup and restore, direct preference writes, the backup agent,
// notifications and the picture picker.
#include "MyOSService.h"

#include <utility>

#include "Constant.h"
#include "MyOSServiceMethods.h"
#include "MyOSServiceState.h"
#include "MyUserDefault.h"
#include "engine/core/Clock.h"
#include "engine/jni/JavaCall.h"

using engine::JavaCall;

namespace {

// In seconds. After a notice at 100.0, one at 129.9 is dropped and one at 130.0 passes, because
// the comparison is strict.
constexpr double kBackupNoticeInterval = 30.0;

// The Java method takes a single string, so the prefixes "a" and "b" are sent as "a,b"; an empty
// list gives an empty string.
std::string joinedPrefixes() {
  std::string joined;
  for (const std::string& prefix : Constant::MY_USER_DEFAULT_KEY_PREFIX_LIST) {
    if (!joined.empty()) joined += ",";
    joined += prefix;
  }
  return joined;
}

}  // namespace

// The slot is filled before the Java call, so an answer that comes during the call finds its
// callback. A second request replaces a callback still waiting, which is then never called.
void MyOSService::backupGoogle(const std::string& first, const std::string& data, BackupCallback callback) {
  sBackupCallback = std::move(callback);
  JavaCall::callVoid(JavaMethods::backupGoogle, {first, data});
}

void MyOSService::restoreGoogle(RestoreCallback callback) {
  sRestoreCallback = std::move(callback);
  JavaCall::callVoid(JavaMethods::restoreGoogle);
}

// The answer comes back through answerString, which shares its entry with the version request and
// may have to recognise the export by its text.
void MyOSService::myUserDefault2json(StringCallback callback) {
  sStringCallback = std::move(callback);
  JavaCall::callVoid(JavaMethods::myUserDefault2json, {joinedPrefixes()});
}

void MyOSService::setUserDefaultsString(const std::string& key, const std::string& value, bool flag) {
  (void)flag;  // not used on this platform
  JavaCall::callVoid(JavaMethods::savePreferenceString, {key, value});
  // Comes after the write, so the hook and the backup agent are told only once the new value has
  // been handed to Java.
  backupDataChanged();
}

void MyOSService::setUserDefaultsBool(const std::string& key, bool value, bool flag) {
  (void)flag;
  JavaCall::callVoid(JavaMethods::savePreferenceBool, {key, value});
  backupDataChanged();
}

void MyOSService::backupDataChanged() {
  myosservice::State& s = myosservice::state();
  // The hook runs on every call, ahead of the interval test, so the 30-second limit holds back
  // only the Java notice.
  if (s.backupHook) s.backupHook();
  // NOTE: measured on the monotonic clock, so a device clock set back never silences the agent.
  const double now = engine::Clock::monotonic();
  // With no earlier notice the optional is empty and the first one passes at once.
  if (s.lastBackupNotice && now - *s.lastBackupNotice < kBackupNoticeInterval)
    return;                  // dropped, not postponed
  s.lastBackupNotice = now;  // stored even when the method is missing
  JavaCall::callVoid(JavaMethods::dataChanged);
}

void MyOSService::setBackupDataChangedHook(std::function<void()> hook) {
  myosservice::state().backupHook = std::move(hook);
}

void MyOSService::sendLocalNotification(float seconds, int id, const std::string& text) {
  JavaCall::callVoid(JavaMethods::sendLocalNotification, {seconds, id, text});
}

void MyOSService::cancelAllLocalNotification(int first, int last) {
  JavaCall::callVoid(JavaMethods::cancelAllLocalNotification, {first, last});
}

void MyOSService::imagePicker(engine::Size size, ImagePickerCallback callback) {
  sImagePickerCallbackFunc = std::move(callback);
  // The Java side takes whole numbers, so fractions are cut off: a width of 99.9 is sent as 99.
  JavaCall::callVoid(JavaMethods::imagePicker, {static_cast<int>(size.width), static_cast<int>(size.height)});
}

void MyOSService::uploadRankingImageFile(const std::string& first, const std::string& second) {
  JavaCall::callVoid(JavaMethods::uploadRankingImageFile, {first, second});
}

std::optional<bool> MyOSService::isExistKeyMyUserDefault(const std::string& key) {
  // The optional is handed on as it is, so a missing answer stays distinct from false.
  return JavaCall::callBool(JavaMethods::isExistKeyMyUserDefault, {key});
}

void MyOSService::connectPreferenceKeyLookup() {
  MyUserDefault::setExistKeyLookup(&MyOSService::isExistKeyMyUserDefault);
}
