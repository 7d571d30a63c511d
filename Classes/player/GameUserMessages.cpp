// GameUser: the service's news messages, shown once per revision, and the forced update notice for
// an app older than the document's minimum version.
#include "GameUser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/menus/MessageScene.h"
#include "GameUserDocument.h"
#include "GameUserPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {

// Turns the version and message parts of the service's document into MessageScene popups.
// checkVersionAndMessage compares dotted versions and, when the app is too old, puts up a forced
// popup and returns true, at which applyAppParams stops. loadMessage copies the message's values,
// compares its revision with the one stored under "message.key." plus its name, and shows the
// popup at once or after the picture's download. showMessage writes that stored revision, so the
// two share it through the preferences.
constexpr const char* kMessageImage = "messageImage.png";

bool onAndroid() {
  return engine::Device::platform() == engine::Platform::Android;
}

// The numbers of a dotted version text; a part that does not start with digits counts as 0.
std::vector<long> versionNumbers(const std::string& text) {
  std::vector<long> numbers;
  for (const std::string& part : MyHelpers::splitString(text, ".")) {
    // An empty part is swapped for 'x', which is no digit, so part[0] is never read from it and it
    // counts as 0. strtol stops at the first non-digit: "7b" gives 7, while "b7" and "-7" give 0.
    numbers.push_back(std::isdigit(static_cast<unsigned char>(part.empty() ? 'x' : part[0]))
                          ? std::strtol(part.c_str(), nullptr, 10)
                          : 0);
  }
  return numbers;
}

// Negative, 0 or positive as a is older than, equal to or newer than b ("1.10" is newer than "1.9",
// "1.2" equals "1.2.0").
int compareVersions(const std::string& a, const std::string& b) {
  const std::vector<long> left = versionNumbers(a);
  const std::vector<long> right = versionNumbers(b);
  // The longer list sets the number of rounds and the shorter one is filled up with 0: "2.0"
  // against "2.0.1" ties twice, then 0 < 1 returns -1.
  const size_t count = std::max(left.size(), right.size());
  for (size_t i = 0; i < count; ++i) {
    const long x = i < left.size() ? left[i] : 0;
    const long y = i < right.size() ? right[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// Links from the service open outside the app only in the web and store schemes.
bool isOpenableLink(const std::string& link) {
  std::string lower = link;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* scheme : {"http://", "https://", "market://"}) {
    // rfind with position 0 can match only at the start, so a scheme further inside the link does
    // not count.
    if (lower.rfind(scheme, 0) == 0) return true;
  }
  return false;
}

void openLink(const std::string& link) {
  if (link.empty()) return;
  if (!isOpenableLink(link)) {
    engine::log(engine::LogPriority::Warn, "GameUser", "message link in an unknown scheme; not opened");
    return;
  }
  MyOSService::openURL(link);
}

// The message's values copied out of the JSON, so the download callback can keep them after
// loadMessage has returned.
struct MessageTexts {
  std::string title;
  std::string text;
  std::string imageUrl;
  std::string link;
  float imageScale = 1.0f;
  int revision = 1;
};

MessageTexts readMessage(const picojson::value& message) {
  const std::string language = engine::Device::languageCode();
  MessageTexts texts;
  texts.title = app_document::readString(message, "title_" + language, "");
  texts.text = app_document::readString(message, "text_" + language, "");
  texts.imageUrl = app_document::readString(message, "image", "");
  texts.link = app_document::readString(message, onAndroid() ? "urlAndroid" : "urlIOS", "");
  // "url" counts only where the platform's own link is empty.
  if (texts.link.empty()) texts.link = app_document::readString(message, "url", "");
  texts.imageScale = app_document::readFloat(message, "imageScale", 1.0f);
  // The default 1 lies above the 0 that loadMessage reads from an absent key, so a message without
  // a revision can show where none is stored.
  texts.revision = app_document::readInt(message, "revision", 1);
  return texts;
}

// Queues the built popup over the running scene and stores the revision as shown.
void showMessage(MessageScene* popup, const std::string& key, int revision) {
  MyHelpers::addPopupLayer(engine::Runtime::instance().runningScene(), popup);
  popup->onLoad();
  // Stored on showing, not on closing, so a popup still open already counts as seen.
  MyUserDefault::getInstance()->setIntegerForKey(key, revision);
}

MessageScene* buildMessage(const MessageTexts& texts, std::function<void(bool)> callback) {
  MessageScene* popup = MessageScene::createLayer();
  if (popup == nullptr) return nullptr;
  if (popup->titleLabel != nullptr) popup->titleLabel->setText(texts.title);
  if (popup->detailLabel != nullptr) popup->detailLabel->setText(texts.text);
  const std::string link = texts.link;
  // The answer decides only about the link; the caller's callback receives true either way. The
  // link is captured as a copy because texts is a reference that may be gone when the player
  // answers.
  popup->callback = [link, callback](bool ok) {
    if (ok) openLink(link);
    if (callback) callback(true);
  };
  return popup;
}

}  // namespace

bool GameUser::checkVersionAndMessage(const picojson::value& version,
                                      const std::vector<std::string>& headers) {
  (void)headers;
  // An absent minimum reads as empty and switches the check off. Minimum "1.10" with "1.9"
  // installed compares as 1 and leads to the popup; equal versions compare as 0 and return false.
  const std::string minimum =
      app_document::readString(version, onAndroid() ? "minVersionAndroid" : "minVersionIOS", "");
  const std::string installed = MyOSService::getAppVersion();
  // An unknown installed version never forces an update: the popup could not be left.
  if (minimum.empty() || installed.empty() || compareVersions(minimum, installed) <= 0) return false;
  MessageScene* popup = MessageScene::createLayer();
  if (popup == nullptr) return false;
  if (popup->titleLabel != nullptr) popup->titleLabel->setText("");
  if (popup->detailLabel != nullptr)
    popup->detailLabel->setText(
        app_document::readString(version, "text_" + engine::Device::languageCode(), ""));
  if (popup->image != nullptr) MyHelpers::replaceTexture("img_update", popup->image);
  popup->forced = true;
  popup->callback = [](bool) { MyOSService::openURL(Constant::APPSTORE_URL); };
  MyHelpers::addPopupLayer(engine::Runtime::instance().runningScene(), popup);
  popup->onLoad();
  return true;
}

void GameUser::loadMessage(const std::string& name, const picojson::value& message,
                           const std::vector<std::string>& headers, std::function<void(bool)> callback) {
  const MessageTexts texts = readMessage(message);
  const std::string key = "message.key." + name;
  // With revision 2 stored, a document's revision 2 answers at once and 3 goes on. A message with
  // neither title nor text in the device's language is passed over with nothing stored, so the
  // same revision can still show once it has a text.
  if (player_prefs::readInt(key, 0) >= texts.revision || (texts.title.empty() && texts.text.empty())) {
    if (callback) callback(true);
    return;
  }
  if (texts.imageUrl.empty()) {
    if (MessageScene* popup = buildMessage(texts, callback)) showMessage(popup, key, texts.revision);
    return;
  }
  const std::string path = MyHelpers::getWritablePath() + kMessageImage;
  // The lambda holds copies and no this, so it does not depend on the player object still
  // existing.
  MyHelpers::download(texts.imageUrl, headers, {}, path, [texts, key, path, callback](int status, bool ok) {
    (void)status;
    MessageScene* popup = buildMessage(texts, callback);
    if (popup == nullptr) return;
    // The cache may still hold an earlier message's picture under the same path.
    engine::TextureStore::instance().remove(path);
    if (popup->image != nullptr) {
      if (ok && MyHelpers::addTextureCache(path)) {
        MyHelpers::replaceTexture(path, popup->image);
        // An imageScale of 1.0 becomes 0.5 on an old device.
        const float scale = MyOSService::isOldDevice() ? texts.imageScale / 2 : texts.imageScale;
        popup->image->setScale(scale);
      } else {
        // A failed picture does not hold back the message: it shows without one, and its revision
        // is stored all the same.
        popup->image->setVisible(false);
      }
    }
    showMessage(popup, key, texts.revision);
  });
}
