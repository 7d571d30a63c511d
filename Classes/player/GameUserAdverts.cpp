// GameUser: the advert-settings digest and the rule that decides which results get a full-screen advert.
#include "GameUser.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "Classes/foundation/AdService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "GameUserDocument.h"
#include "GameUserPrefs.h"
#include "engine/log/Log.h"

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

// The service's words for "banners on", in any letter case.
bool isOn(std::string word) {
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return word == "on" || word == "1" || word == "yes" || word == "true";
}

}  // namespace

void GameUser::loadAd(const picojson::value& ad) {
  if (ad.is<picojson::null>()) return;
  MyUserDefault* prefs = MyUserDefault::getInstance();
  const picojson::value& interstitial = app_document::objectMember(ad, "interstitial");
  if (interstitial.is<picojson::object>()) {
    // A share outside 0 to 100 means nothing more than its bound, and a tiny positive one would
    // overflow the count of results between adverts.
    interstitialPercentage = std::clamp(app_document::readFloat(interstitial, "percentage", 0), 0.0f, 100.0f);
    prefs->setFloatForKey("ad.interstitial", interstitialPercentage);
  }
  const picojson::value& banner = app_document::objectMember(ad, "banner");
  if (banner.is<picojson::object>()) {
    const picojson::value& use = app_document::member(banner, "use");
    if (use.is<std::string>()) {
      bannerUse = isOn(use.get<std::string>());
      prefs->setBoolForKey("ad.banner", bannerUse);
      AdService::setBannerAdUse(bannerUse);
    } else {
      // Without a word the service did not say: the banner setting stays as it is.
      engine::log(engine::LogPriority::Warn, "GameUser",
                  "app parameters: the banner has no \"use\" text; unchanged");
    }
  }
  prefs->setStringForKey("ad.digit", createAdMD5());
}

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
