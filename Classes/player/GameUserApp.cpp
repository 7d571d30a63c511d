// GameUser: what the app's background and foreground steps ask of the player data.
#include "GameUser.h"

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "engine/log/Log.h"

namespace {

// A sign-in the platform never answered is given up this long after the app returns.
constexpr float kSignInGiveUpSeconds = 10;

}  // namespace

void GameUser::onAppEnterForeground() {
  sPrevRestoreCheckSec = 0;
  if (!signInCallback) return;
  // A restore may replace this object before the delay ends: the closure then finds another
  // generation and leaves the new object's callback alone.
  const uint64_t generation = mGeneration;
  MyHelpers::delay(kSignInGiveUpSeconds, [generation] {
    if (!isLive(generation)) return;
    GameUser* user = getInstance();
    if (!user->signInCallback) return;
    std::function<void(bool)> waiting = std::move(user->signInCallback);
    user->signInCallback = nullptr;
    waiting(false);
  });
}
