// GameUser: the sign-in to the platform's game-services account and the backup flow: confirmation,
// cover image, the document composed from the exported preferences and the database, the upload,
// and the completion or failure popup.
#include "GameUser.h"

#include <utility>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyBaseScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/PlayScene.h"
#include "engine/base/Object.h"
#include "engine/core/Runtime.h"
#include "engine/json/JsonValue.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {

// Runs the backup as a chain of callbacks: button 1 of the popup starts the sign-in, its answer
// starts backupGoogleP, and that leads through the cover file and the exported text to the upload.
// The loading overlay is captured by one lambda after another, so whichever step ends the chain
// can stop it. A failed step answers false instead of continuing, and the flow then ends in
// backupFailed. Answers pass through a zero delay before they touch popups or the overlay.
constexpr const char* kSignInFailure =
    "Googleアカウントの認証に失敗しました。\nログイン情報を確認し、\nはじめからやり直してください。";
constexpr const char* kUploadFailure =
    "プレイデータは\n正しくバックアップできませんでした。\n "
    "\n通信が不安定な場合は、電話の良い環境で\nもう一度やり直してください。";
constexpr const char* kFailureTitle = "バックアップに失敗しました";
constexpr const char* kCoverSheet = "02_Common.plist";
constexpr const char* kCoverFrame = "info_icon";
constexpr const char* kCoverFile = "cover.png";
constexpr float kFailureTitleFontSize = 18;

using Overlay = engine::Ref<LoadingScene>;

void setLabelText(engine::Node* root, int tag, const std::string& text) {
  // A missing tag or a node that is no text label gives null in the cast, and the text is then
  // dropped silently.
  if (auto* label = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(root, tag))) label->setText(text);
}

void stopOverlay(const Overlay& overlay) {
  if (overlay) overlay->stopAnimation();
}

// The six-digit code of the registered id; an unregistered player gets the code of 0.
std::string userCode(const std::string& userId) {
  // atoi gives 0 for an empty text, which is where the code of 0 comes from.
  return MyHelpers::createNumberFromNumber(std::atoi(userId.c_str()));
}

void showBackupComplete() {
  PopupMenuCCB* popup = PopupMenuCCB::createLayer("PopupBackupComplete.ccbi");
  if (popup == nullptr) return;
  setLabelText(popup, 11, userCode(GameUser::getInstance()->userId));
  MyHelpers::changeLabelsLineHeight(MyHelpers::findByTagAll(popup, 10), 1.5f);
  MyHelpers::addPopupLayer(engine::Runtime::instance().runningScene(), popup);
}

// Step 5: the upload's answer, on the game thread.
void onBackupAnswer(const Overlay& overlay, bool ok) {
  MyHelpers::log("Google+ onbackup callback %d", ok ? 1 : 0);
  MyHelpers::delay(0, [overlay, ok] {
    stopOverlay(overlay);
    if (ok) {
      showBackupComplete();
    } else {
      GameUser::getInstance()->backupFailed(LocalizedString(kUploadFailure));
    }
  });
}

// Step 2: the sign-in answer.
void onBackupSignIn(const Overlay& overlay, bool ok) {
  MyHelpers::delay(0, [overlay, ok] {
    if (!ok) {
      stopOverlay(overlay);
      GameUser::getInstance()->backupFailed(LocalizedString(kSignInFailure));
      return;
    }
    // The overlay keeps running here; on this path it is onBackupAnswer that stops it.
    GameUser::getInstance()->backupGoogleP([overlay](bool uploaded) { onBackupAnswer(overlay, uploaded); });
  });
}

}  // namespace

void GameUser::startBackupFlow() {
  PopupMenuCCB* popup = PopupMenuCCB::createLayer("PopupBackup.ccbi");
  if (popup == nullptr) return;
  popup->callback = [](int tag) {
    if (tag == 0) {
      Sound::getInstance()->playSE(Constant::SE::OK_L);
      return;
    }
    if (tag != 1) return;
    // The scene is read when the button is pressed, not when the popup was built, so the overlay
    // goes onto whatever scene runs then.
    engine::Scene* running = engine::Runtime::instance().runningScene();
    Overlay overlay(LoadingScene::createLayer());
    if (overlay && running != nullptr) overlay->startAnimation(running);
    // If the platform never answers, onAppEnterForeground calls this callback with false 10
    // seconds after the app's return, which also takes the overlay down.
    GameUser::getInstance()->signInGoogle([overlay](bool ok) { onBackupSignIn(overlay, ok); });
  };
  MyHelpers::addPopupLayer(engine::Runtime::instance().runningScene(), popup);
}

void GameUser::signInGoogle(std::function<void(bool ok)> callback) {
  // A callback still waiting is dropped uncalled: its flow never continues.
  signInCallback = std::move(callback);
  // The callback is stored first, so that it is already in place however soon the answer comes.
  MyOSService::signInGoogle();
}

void GameUser::signOutGoogle() {
  MyOSService::signOutGoogle();
}

// The callback is called without a test on the failure paths, so it must not be empty.
void GameUser::backupGoogleP(std::function<void(bool ok)> callback) {
  engine::FrameAtlas::instance().addSheet(kCoverSheet);
  engine::Sprite* cover = MyHelpers::createSprite(kCoverFrame);
  if (cover == nullptr) {
    MyHelpers::log("backup: the cover picture \"%s\" is missing", kCoverFrame);
    callback(false);
    return;
  }
  MyHelpers::saveTextureFile(cover, kCoverFile, [callback](const std::string& path) {
    // An empty path is taken as a cover that could not be saved, and nothing is exported.
    if (path.empty()) {
      callback(false);
      return;
    }
    MyHelpers::log("Google+ backup %s", path.c_str());
    MyOSService::myUserDefault2json(
        [path, callback](bool ok, const std::string& text) { uploadBackupStep(ok, text, path, callback); });
  });
}

// Called from a lambda that captures no object, so it has to stay a static member. Each early
// return must answer false, or the overlay would never stop.
void GameUser::uploadBackupStep(bool ok, const std::string& text, const std::string& coverPath,
                                std::function<void(bool ok)> callback) {
  (void)ok;  // only the text decides
  if (text == "NG") {
    callback(false);
    return;
  }
  picojson::value document;
  if (!engine::parseJsonValue(text, document, "the exported preferences", engine::JsonTop::Object)) {
    callback(false);
    return;
  }
  // Has to run before serialize() below, so that what it puts into the document is part of the
  // uploaded text.
  if (!PlayScene::addBackup(document)) {
    callback(false);
    return;
  }
  MyOSService::backupGoogle(coverPath, document.serialize(), std::move(callback));
}

// Shows the failure in the restore popup's layout, so the title in label 11 is replaced as well as
// the text in label 10.
void GameUser::backupFailed(const std::string& text) {
  PopupMenuCCB* popup = PopupMenuCCB::createLayer("PopupRestoreFail.ccbi");
  if (popup != nullptr) {
    popup->callback = [](int) {};
    setLabelText(popup, 10, text);
    MyHelpers::changeLabelsLineHeight(MyHelpers::findByTagAll(popup, 10), 1.5f);
    if (auto* title = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(popup, 11))) {
      title->setText(LocalizedString(kFailureTitle));
      title->setFontSize(kFailureTitleFontSize);
    }
    MyHelpers::addPopupLayer(MyHelpers::sceneToMyBaseScene(engine::Runtime::instance().runningScene()),
                             popup);
  }
  // Runs even when the popup could not be created: after any failure the next attempt starts with
  // a fresh sign-in.
  signOutGoogle();
}
