// The player-data singleton: the sign-in answer.
#include "GameUser.h"

#include <utility>

#include "Classes/foundation/MyUserDefault.h"

GameUser* GameUser::getInstance() {
  static GameUser* instance = [] {
    auto* user = new GameUser();  // never destroyed, like the app's other singletons
    user->autoAlignmentMoved = MyUserDefault::getInstance()->getBoolForKey("autoAlignmentMoved", false);
    user->userId = MyUserDefault::getInstance()->getStringForKey("userId", "");
    return user;
  }();
  return instance;
}

void GameUser::onSignInGoogle(bool ok, const std::string& email) {
  if (!email.empty()) signInEmail = email;
  if (!signInCallback) return;
  std::function<void(bool)> callback = std::exchange(signInCallback, nullptr);
  callback(ok);
}
