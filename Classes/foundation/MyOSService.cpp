// The platform calls of dialogs, links and sharing, and the slots' storage.
#include "MyOSService.h"

#include <utility>

#include "Constant.h"
#include "MyOSServiceMethods.h"
#include "MyOSServiceState.h"
#include "MyUserDefault.h"
#include "engine/jni/JavaCall.h"

using engine::JavaCall;

// One slot per kind of answer for the whole app. Both alert forms, the review alert, the support
// review alert with a callback and postSNS() share sAlertCallbackFunc, so starting one while
// another waits drops the earlier callback uncalled.
MyOSService::AlertCallback MyOSService::sAlertCallbackFunc;
MyOSService::ImagePickerCallback MyOSService::sImagePickerCallbackFunc;
MyOSService::BackupCallback MyOSService::sBackupCallback;
MyOSService::RestoreCallback MyOSService::sRestoreCallback;
MyOSService::StringCallback MyOSService::sStringCallback;
MyOSService::StringCallback MyOSService::sVersionCallback;

namespace myosservice {

// Built on the first call and the same object ever after, so code in other files can use it
// without depending on the order in which globals are initialised.
State& state() {
  static State s;
  return s;
}

std::mutex& webViewLock() {
  static std::mutex m;
  return m;
}

// Hands out the slot itself, empty until a filter is assigned; the accessor does not take
// webViewLock().
MyOSService::WebViewFilter& webViewFilter() {
  static MyOSService::WebViewFilter filter;
  return filter;
}

MyOSService::WebViewLoadEndCallback& webViewLoadEnd() {
  static MyOSService::WebViewLoadEndCallback callback;
  return callback;
}

}  // namespace myosservice

void MyOSService::showAlert(const std::string& title, const std::string& message, const std::string& yes,
                            const std::string& no, AlertCallback callback) {
  // Stored before the Java call, so that an answer arriving during the call already finds it.
  sAlertCallbackFunc = std::move(callback);
  JavaCall::callVoid(JavaMethods::showAlert, {title, message, yes, no});
}

void MyOSService::showAlert(const std::string& title, const std::string& message, const std::string& button) {
  // A callback that does nothing, not an empty one: it replaces any waiting callback, and the
  // answer finds a filled slot instead of being logged as unexpected.
  showAlert(title, message, "", button, [](bool) {});
}

void MyOSService::confirm(const std::string& title, const std::string& message, AlertCallback callback) {
  showAlert(title, message, "Yes", "No", std::move(callback));
}

void MyOSService::showReviewAlert(const std::string& url, AlertCallback callback) {
  sAlertCallbackFunc = std::move(callback);
  JavaCall::callVoid(JavaMethods::showReviewAlert, {url});
}

void MyOSService::showSupportReviewAlert(const std::string& url) {
  JavaCall::callVoid(JavaMethods::showSupportReviewAlert, {url});
}

void MyOSService::showSupportReviewAlert(const std::string& url, AlertCallback callback) {
  sAlertCallbackFunc = std::move(callback);
  // The one-argument form leaves the slot alone, so the callback just stored survives it.
  showSupportReviewAlert(url);
}

void MyOSService::openSupportMail() {
  JavaCall::callVoid(JavaMethods::openSupportMail);
}

bool MyOSService::openURL(const std::string& url) {
  return JavaCall::callBool(JavaMethods::openURL, {url}).value_or(false);
}

bool MyOSService::openRecommendPage() {
  return openURL(Constant::APPSTORE_ACCOUNT_URL);
}

void MyOSService::postSNS(int kind, const std::string& text, const std::optional<std::string>& link) {
  // Sharing takes over the alert slot. A false answer returns early and leaves "shared" as it was,
  // so one completed share is not undone by a later cancelled one.
  sAlertCallbackFunc = [](bool ok) {
    if (!ok) return;
    MyUserDefault::getInstance()->setBoolForKey("shared", true);
    MyOSService::log("SNSシェアが完了しました。");
  };
  JavaCall::callVoid(JavaMethods::postSNS, {kind, text, link});
}

void MyOSService::postSNS(int kind, const std::string& text) {
  // Passes no link at all, which is kept distinct from an empty string up to the Java call.
  postSNS(kind, text, std::nullopt);
}

void MyOSService::postMail(const std::string& subject, const std::string& body, const std::string& link) {
  JavaCall::callVoid(JavaMethods::postMail, {subject, body, link});
}
