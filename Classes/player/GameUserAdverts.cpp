// GameUser: the advert-settings digest and the rule that decides which results get a full-screen advert.
#include "GameUser.h"

#include <climits>
#include <cmath>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "GameUserPrefs.h"

namespace {

constexpr const char* kPassKey = "ad.interstitial.pass";

// A float truncated toward zero into the int range (a NaN gives 0): the cast alone would be undefined
// for a huge value from a hand-edited store or a server.
int clampToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

std::string GameUser::createAdMD5() const {
  const std::string text =
      MyHelpers::formatString("%d_%d_", bannerUse ? 1 : 0, clampToInt(interstitialPercentage + 0.5f));
  return MyHelpers::createMD5(text + Constant::ADVERT_DIGEST_SALT);
}

bool GameUser::checkInterstitialAd() {
  const float percentage = interstitialPercentage;
  if (!(percentage > 0)) return false;
  const int between = clampToInt(100.0f / percentage - 1.0f);
  MyUserDefault* prefs = MyUserDefault::getInstance();
  const int stored = player_prefs::readInt(kPassKey, 0);
  const int passed = stored < INT_MAX ? stored + 1 : INT_MAX;
  if (between < passed) {
    prefs->setIntegerForKey(kPassKey, 0);
    return true;
  }
  prefs->setIntegerForKey(kPassKey, passed);
  return false;
}
