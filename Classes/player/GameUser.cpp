// The player-data singleton: the sign-in answer.
#include "GameUser.h"

#include <utility>

GameUser* GameUser::getInstance() {
  static GameUser* instance = new GameUser();  // never destroyed, like the app's other singletons
  return instance;
}

void GameUser::onSignInGoogle(bool ok, const std::string& email) {
  if (!email.empty()) signInEmail = email;
  if (!signInCallback) return;
  std::function<void(bool)> callback = std::exchange(signInCallback, nullptr);
  callback(ok);
}
