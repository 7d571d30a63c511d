// GameUser: the lives that come back with time.
#include "GameUser.h"

void GameUser::checkLifeRecovery() {
  // This app grants no lives over time yet: nothing comes back.
}
