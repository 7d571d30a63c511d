// GameUser: the restore flow of a first start: the start dialog, the sign-in, the download of the
// backup document, the transfer code, the nickname of that id for confirmation, the app parameters,
// the apply and the play screen; every failure shows one popup and offers the start dialog again.
#include "GameUser.h"

#include <cstdlib>
#include <utility>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/PopupRestoreId.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/PlayScene.h"
#include "engine/base/Object.h"
#include "engine/core/Runtime.h"
#include "engine/scene/TextLabel.h"

std::function<void(bool again)> GameUser::sRestoreFlowCallback;

namespace {

constexpr const char* kSignInFailure =
    "Googleアカウントの認証に失敗しました。\nログイン情報を確認し、\nはじめからやり直してください。";
constexpr const char* kDownloadFailure =
    "プレイデータを正しく引き継ぐことが\nできませんでした。\n "
    "\n通信が不安定な場合は電波の良い環境で\nもう一度やり直してください。";
constexpr const char* kLaterFailure =
    "プレイデータを正しく引き継ぐことが\nできませんでした。\nもう一度はじめからやり直してください。";
constexpr const char* kConfirmFormat =
    "下記のプレイデータを移行します。\n間違いありませんか？\n "
    "\nプレイデータのID\n%s\nあなたのニックネーム\n%s";

using Overlay = engine::Ref<LoadingScene>;

engine::Scene* running() {
  return engine::Runtime::instance().runningScene();
}

void setLabelText(engine::Node* root, int tag, const std::string& text) {
  if (auto* label = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(root, tag))) label->setText(text);
}

void queue(PopupMenuCCB* popup, float lineHeight) {
  MyHelpers::changeLabelsLineHeight(MyHelpers::findByTagAll(popup, 10), lineHeight);
  MyHelpers::addPopupLayer(running(), popup);
}

void fail(const std::string& text, const Overlay& overlay) {
  GameUser::getInstance()->restoreFailed(text, overlay.get());
}

void overlayOnTop(const Overlay& overlay) {
  if (overlay) overlay->restorePause();
}

// Step 7: the app parameters are in; the document is applied and play starts from the completion.
void onAppParams(const Overlay& overlay, bool ok) {
  if (!ok) return fail(LocalizedString(kLaterFailure), overlay);
  // NOTE: the apply replaces the player data object; only the new instance is used after it.
  if (!GameUser::getInstance()->applyRestoreJson()) return fail(LocalizedString(kLaterFailure), overlay);
  if (overlay) overlay->stopAnimation();
  GameUser::getInstance()->postRestoreOK();
  PopupMenuCCB* popup = PopupMenuCCB::createLayer("PopupRestoreComplete.ccbi");
  GameUser::sRestoreFlowCallback = nullptr;
  if (popup == nullptr) return;
  popup->callback = [](int) {
    if (engine::Scene* play = PlayScene::createScene()) MyHelpers::replaceScene(play);
  };
  queue(popup, 1.5f);
}

// Step 5: the profile of the stored id; its nickname is shown for confirmation.
void onProfile(const Overlay& overlay, const std::string& code, bool ok, const picojson::object& profile) {
  if (!ok) return fail(LocalizedString(kLaterFailure), overlay);
  auto nickname = profile.find("nickname");
  const std::string name = nickname != profile.end() && nickname->second.is<std::string>()
                               ? nickname->second.get<std::string>()
                               : "";
  PopupMenuCCB* popup = PopupMenuCCB::createLayer("PopupRestoreConfirm.ccbi");
  if (popup == nullptr) return fail(LocalizedString(kLaterFailure), overlay);
  setLabelText(popup, 10,
               MyHelpers::formatString(LocalizedString(kConfirmFormat), code.c_str(), name.c_str()));
  popup->callback = [overlay](int tag) {
    if (tag != 1) return fail(LocalizedString(kLaterFailure), overlay);
    overlayOnTop(overlay);
    GameUser::getInstance()->loadAppParams([overlay](bool loaded) { onAppParams(overlay, loaded); });
  };
  queue(popup, 1.7f);
}

// Step 4: the typed code must be the stored id's own.
void onCode(const Overlay& overlay, const std::string& typed) {
  overlayOnTop(overlay);
  const picojson::object& document = GameUser::getInstance()->restoreJson;
  auto stored = document.find("userId");
  if (stored == document.end() || !stored->second.is<std::string>())
    return fail(LocalizedString(kLaterFailure), overlay);
  const std::string id = stored->second.get<std::string>();
  if (typed != MyHelpers::createNumberFromNumber(std::atoi(id.c_str()))) {
    // NOTE: neither the code nor the id is logged.
    MyHelpers::log("restore: the typed code is not the backup's");
    return fail(LocalizedString(kLaterFailure), overlay);
  }
  GameUser::getInstance()->getUserProfile(id, [overlay, typed](bool ok, const picojson::object& profile) {
    onProfile(overlay, typed, ok, profile);
  });
}

// Step 3: the document is downloaded (or not).
void onDownload(const Overlay& overlay, bool ok) {
  MyHelpers::log("Google+ onrestore callback %d", ok ? 1 : 0);
  MyHelpers::delay(0, [overlay, ok] {
    if (!ok) return fail(LocalizedString(kDownloadFailure), overlay);
    PopupRestoreId* input = PopupRestoreId::createLayer();
    if (input == nullptr) return fail(LocalizedString(kLaterFailure), overlay);
    input->callback = [overlay](const std::string& typed) { onCode(overlay, typed); };
    MyHelpers::addPopupLayer(running(), input);
  });
}

// Step 2: the sign-in answer.
void onSignIn(const Overlay& overlay, bool ok) {
  MyHelpers::delay(0, [overlay, ok] {
    if (!ok) return fail(LocalizedString(kSignInFailure), overlay);
    GameUser::getInstance()->restoreGoogleP("",
                                            [overlay](bool downloaded) { onDownload(overlay, downloaded); });
  });
}

}  // namespace

void GameUser::startRestoreFlow(std::function<void(bool again)> callback) {
  // A callback of an earlier flow still stored is dropped uncalled.
  sRestoreFlowCallback = std::move(callback);
  PopupMenuCCB* popup = PopupMenuCCB::createLayer("PopupStart.ccbi");
  if (popup == nullptr) {
    // Without its dialog the player starts afresh, the dialog's first answer.
    if (auto start = std::exchange(sRestoreFlowCallback, nullptr)) start(false);
    return;
  }
  popup->callback = [](int tag) {
    if (tag == 1) {
      if (auto start = std::exchange(sRestoreFlowCallback, nullptr)) start(false);
      return;
    }
    if (tag == 2) {
      Overlay overlay(LoadingScene::createLayer());
      if (overlay && running() != nullptr) overlay->startAnimation(running());
      getInstance()->signInGoogle([overlay](bool ok) { onSignIn(overlay, ok); });
      return;
    }
    Sound::getInstance()->playSE(Constant::SE::OK_S);
    engine::Runtime::instance().popScene();
  };
  queue(popup, 1.5f);
}

void GameUser::restoreGoogleP(const std::string& text, std::function<void(bool ok)> callback) {
  (void)text;  // not used
  MyOSService::restoreGoogle([callback = std::move(callback)](bool ok, const std::string& document) {
    parseRestoreText(ok, document, callback);
  });
}

void GameUser::restoreFailed(const std::string& text, LoadingScene* overlay) {
  if (overlay != nullptr) overlay->stopAnimation();
  PopupMenuCCB* popup = PopupMenuCCB::createLayer("PopupRestoreFail.ccbi");
  if (popup != nullptr) {
    setLabelText(popup, 10, text);
    // Answered, whatever the button: the start dialog of the flow current then is offered again.
    popup->callback = [](int) {
      if (auto again = std::exchange(sRestoreFlowCallback, nullptr)) again(true);
    };
    queue(popup, 1.5f);
  }
  signOutGoogle();
}

void GameUser::checkRestored(bool flag, std::function<void(bool ok)> callback) {
  (void)flag;  // not looked at
  if (callback) callback(true);
}
