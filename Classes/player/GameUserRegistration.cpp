// GameUser: the user id, its registration with the web service and the steps that follow it.
#include "GameUser.h"

#include <cmath>
#include <utility>
#include <vector>

#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/menus/ErrorScene.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/json/JsonTree.h"
#include "engine/log/Log.h"
#include "engine/net/UrlPolicy.h"
#include "engine/scene/Node.h"

namespace {

constexpr const char* kTag = "GameUser";
// An id longer than this is no id the service issues; taking it would only bloat every request.
constexpr size_t kMaxUserIdLength = 128;

using Answer = std::function<void(bool)>;

// The registration on its way: at most one for the whole run, whichever object sent it, so a second
// tap, a second caller or a re-created player object never registers a second account.
bool gRegistering = false;
std::vector<Answer> gWaiting;

void answerAll(const std::vector<Answer>& answers, bool ok) {
  for (const Answer& answer : answers) {
    if (answer) answer(ok);
  }
}

// The reply's "userId": a string, or a whole number written as its decimal text; else empty.
std::string replyUserId(const engine::JsonNode* root) {
  const engine::JsonNode* id = engine::jsonChild(root, "userId");
  if (id == nullptr) return std::string();
  if (id->type() == engine::JsonType::String) return id->stringValue();
  const double number = id->doubleValue();
  if (id->type() == engine::JsonType::Number && number >= 0 && number < 9.0e15 &&
      std::floor(number) == number) {
    return MyHelpers::formatString("%lld", static_cast<long long>(number));
  }
  return std::string();
}

bool acceptableUserId(const std::string& id) {
  if (id.empty() || id.size() > kMaxUserIdLength) return false;
  for (unsigned char c : id) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

engine::Node* runningScene() {
  return engine::Runtime::instance().runningScene();
}

void openFirstGame() {
  PlayScene::firstFlow = 1;
  PlayScene::gameId = Constant::GAME_ID_SOLITAIRE;
  const std::vector<int>& kinds = Games::getGames();
  PlayScene::gameId2 = kinds.empty() ? 0 : kinds.front();
  engine::Scene* play = PlayScene::createScene();
  if (play == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "no play screen for the first game");
    return;
  }
  MyHelpers::replaceScene(play);
}

void showParametersError() {
  if (ErrorScene* error = ErrorScene::layOverLoading()) error->onLoad();
}

}  // namespace

std::string GameUser::userIdDigest(const std::string& id) {
  return MyHelpers::createMD5(id + Constant::USER_ID_DIGEST_SALT);
}

bool GameUser::isRegistering() {
  return gRegistering;
}

void GameUser::regUser(const std::string& nickname, const std::string& country,
                       std::function<void(bool ok)> callback) {
  MyUserDefault* prefs = MyUserDefault::getInstance();
  prefs->setBoolForKey("need.tutorial", true);
  prefs->synchronize();
  if (!userId.empty()) {
    // Registered before: only the steps after the registration are tried again.
    engine::log(engine::LogPriority::Info, kTag,
                "already registered; the steps after the registration run again");
    // NOTE: not through a delay: the popup that asks pauses the running scene's actions.
    afterRegistration({std::move(callback)});
    return;
  }
  if (gRegistering) {
    engine::log(engine::LogPriority::Info, kTag, "a registration is on its way; waiting for its answer");
    gWaiting.push_back(std::move(callback));
    return;
  }
  MyHelpers::RequestFields fields;
  fields.push_back({"app_id", Constant::WAPI::APPLI_ID});
  fields.push_back({"nickname", nickname});
  if (!country.empty()) fields.push_back({"contry", country});
  gRegistering = true;
  gWaiting = {std::move(callback)};
  MyHelpers::postRequest(Constant::WAPI::BASE_URL_SECURE + Constant::WAPI::WAPI_REG_USER, {}, fields,
                         MyHelpers::TreeReply(onRegistrationReply));
}

void GameUser::onRegistrationReply(int status, const engine::JsonNode* root) {
  gRegistering = false;
  std::vector<Answer> waiting = std::exchange(gWaiting, {});
  if (!MyHelpers::isReplySuccess(status, root, {0})) {
    engine::logf(engine::LogPriority::Warn, kTag, "registration failed (status %d, ret %d)", status,
                 engine::jsonGetInt(root, "ret", -1));
    answerAll(waiting, false);
    return;
  }
  // The player data may have been made anew meanwhile: the answer belongs to the live object.
  GameUser* user = getInstance();
  std::string id = replyUserId(root);
  if (!id.empty() && !acceptableUserId(id)) {
    engine::log(engine::LogPriority::Warn, kTag,
                "registration reply holds no usable user id; nothing stored");
    id.clear();
  }
  user->userId = id;
  if (id.empty()) {
    engine::log(engine::LogPriority::Warn, kTag, "registration reply without a user id");
    answerAll(waiting, false);
    return;
  }
  engine::addLogSecret(id);
  engine::addLogSecret(MyHelpers::urlEncode(id));
  MyUserDefault* prefs = MyUserDefault::getInstance();
  prefs->setStringForKey("userId", id);
  prefs->setStringForKey("digit", userIdDigest(id));
  prefs->synchronize();
  engine::log(engine::LogPriority::Info, kTag, "registered");
  user->afterRegUser();
  user->afterRegistration(std::move(waiting));
}

void GameUser::afterRegistration(std::vector<std::function<void(bool)>> answers) {
  const uint64_t generation = mGeneration;
  getOwnItems([generation, answers = std::move(answers)](bool ok, const std::map<int, GameItem>&) {
    if (!ok) {
      engine::log(engine::LogPriority::Warn, kTag, "own items not available after the registration");
      answerAll(answers, false);
      return;
    }
    answerAll(answers, true);
    if (!isLive(generation)) return;
    GameUser* user = getInstance();
    user->ownItemsUnavailable = false;
    user->loadAppParams([generation](bool applied) {
      if (applied) {
        if (LoadingScene* overlay = LoadingScene::findInstance(runningScene())) overlay->stopAnimation();
        openFirstGame();
        return;
      }
      showParametersError();
      if (isLive(generation) && getInstance()->life < 0) getInstance()->life = 0;
    });
  });
}

void GameUser::afterRegUser() {
  MyOSService::setUserDefaultsString(Constant::RANKING::USER_ID_KEY, userId, true);
  MyOSService::setUserDefaultsBool(Constant::RANKING::AGREE_KEY, true, true);
  MyOSService::backupDataChanged();
}

void GameUser::restoreUser() {
  loadUserId();
  MyOSService::setUserDefaultsString(Constant::RANKING::USER_ID_KEY, userId, true);
  MyOSService::setUserDefaultsBool(Constant::RANKING::AGREE_KEY, true, true);
  life = 0;
  MyOSService::backupDataChanged();
}
