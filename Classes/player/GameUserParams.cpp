// GameUser: the app-parameter document, fetched from the service and applied through the loaders
// of lives, design lists, adverts, reminders, campaign, messages and version.
#include "GameUser.h"

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "GameUserDocument.h"
#include "GameUserPrefs.h"
#include "engine/core/GameThread.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace {

// The solitaire game id: every daily present of this app is for it.
constexpr int kSolitaireGameId = 13;
constexpr float kAnswerDelay = 0.01f;
constexpr const char* kInitialMessageKey = "message.key.initialMessage";

// The callback always arrives through the game thread's delay, never from inside the reply.
void answerLater(const std::function<void(bool)>& callback, bool ok) {
  auto answer = [callback, ok] {
    if (callback) callback(ok);
  };
  engine::Scene* scene = engine::Runtime::instance().runningScene();
  if (scene != nullptr && scene->isPaused()) {
    // NOTE: the popup that waits for this answer (the nickname popup) pauses the running scene, whose
    // delayed calls would never run. The game thread's queue runs it at the next frame instead, which
    // is no sooner than the delay.
    engine::GameThread::post(std::move(answer));
    return;
  }
  MyHelpers::delay(kAnswerDelay, std::move(answer));
}

}  // namespace

void GameUser::loadAppParams(std::function<void(bool)> callback) {
  const std::string url = Constant::WAPI::DEAL_BASE_URL + Constant::WAPI::WAPI_LOAD_APP_PARAMS;
  const MyHelpers::RequestFields fields = {
      {"appli_id", Constant::WAPI::APPLI_ID},
      {"access_key", Constant::WAPI::ACCESS_KEY},
      {"user_id", userId},
  };
  MyHelpers::ValueReply reply = [callback](int status, const picojson::value& document) {
    if (status != 200 || !document.is<picojson::object>()) {
      engine::logf(engine::LogPriority::Warn, "GameUser", "app parameters: no usable reply (status %d)",
                   status);
      answerLater(callback, false);
      return;
    }
    // The live object takes the document, even when a restore replaced the one that asked.
    getInstance()->applyAppParams(document, callback);
  };
  MyHelpers::postRequest(url, {}, fields, reply);
}

void GameUser::applyAppParams(const picojson::value& document, const std::function<void(bool)>& callback) {
  dailyPresentRandom.clear();
  const picojson::value& presents = app_document::arrayMember(document, "dailyPresentRandom");
  if (presents.is<picojson::array>()) {
    for (const picojson::value& element : presents.get<picojson::array>()) {
      int value = 0;
      if (app_document::asInt(element, &value)) {
        dailyPresentRandom.emplace_back(kSolitaireGameId, value);
      } else {
        engine::log(engine::LogPriority::Warn, "GameUser",
                    "app parameters: a daily present is no number; skipped");
      }
    }
  }

  int initialLife = 0;
  const picojson::value& lives = app_document::objectMember(document, "life");
  if (lives.is<picojson::object>()) {
    lifeRecoverySec = app_document::readInt(lives, "recoverySec", 60);
    initialLife = app_document::readInt(lives, "initialLife", 5);
    maxLife = app_document::readInt(lives, "maxLife", 10);
    recoverMaxLife = app_document::readInt(lives, "recoverMaxLife", 5);
    MyUserDefault& prefs = *MyUserDefault::getInstance();
    prefs.setIntegerForKey("lifeRecoverySec", static_cast<int>(lifeRecoverySec));
    prefs.setIntegerForKey("maxLife", maxLife);
    prefs.setIntegerForKey("recoverMaxLife", recoverMaxLife);
  }

  loadDownloads(app_document::objectMember(document, "download"));
  loadAd(app_document::objectMember(document, "ad"));
  loadNotification(app_document::objectMember(document, "notification"));
  loadCampaign(app_document::objectMember(document, "campaign"));

  const picojson::value& initialMessage = app_document::objectMember(document, "initialMessage");
  const picojson::value& version = app_document::objectMember(document, "version");
  const picojson::value& message = app_document::objectMember(document, "message");
  if (player_prefs::readInt(kInitialMessageKey, 0) == 0) {
    // The first document on this device: its greeting, never the version check.
    MyUserDefault::getInstance()->setIntegerForKey(kInitialMessageKey, 1);
    if (initialMessage.is<picojson::null>()) {
      giveFirstLives(initialLife, callback);
      return;
    }
    loadMessage("initialMessage", initialMessage, {},
                [initialLife, callback](bool) { getInstance()->giveFirstLives(initialLife, callback); });
    return;
  }
  if (!version.is<picojson::null>() && checkVersionAndMessage(version, {})) return;
  if (!message.is<picojson::null>()) {
    loadMessage("message", message, {}, [callback](bool) { answerLater(callback, true); });
    return;
  }
  giveFirstLives(initialLife, callback);
}

void GameUser::giveFirstLives(int initialLife, const std::function<void(bool)>& callback) {
  if (life >= 0) {
    answerLater(callback, true);
    return;
  }
  if (life < recoverMaxLife) startLifeRecovery();
  bool applied = false;
  addLife([&applied](bool ok) { applied = ok; }, initialLife + 1);
  answerLater(callback, applied);
}
