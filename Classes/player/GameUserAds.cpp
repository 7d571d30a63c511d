// GameUser: the advert settings' answer to the play screen, whether a result gets a full-screen advert.
#include "GameUser.h"

#include <climits>

#include "Classes/foundation/MyUserDefault.h"

namespace {
constexpr const char* kPassKey = "ad.interstitial.pass";
}  // namespace

bool GameUser::checkInterstitialAd() {
  const float p = interstitialPercentage;
  if (!(p > 0)) return false;
  // NOTE: a tiny share would overflow an int; the count is kept in range instead.
  const float n = 100.0f / p - 1.0f;
  const int every = n >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(n);
  MyUserDefault* store = MyUserDefault::getInstance();
  const int passed = store->getIntegerForKey(kPassKey, 0) + 1;
  if (every < passed) {
    store->setIntegerForKey(kPassKey, 0);
    return true;
  }
  store->setIntegerForKey(kPassKey, passed);
  return false;
}
