// The player-data singleton: construction from the preference store, re-creation, the sign-in answer.
#include "GameUser.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "Classes/foundation/AdService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "GameUserPrefs.h"
#include "engine/log/Log.h"
#include "engine/net/UrlPolicy.h"

const std::string GameUser::DownloadBackgroundItem::BOTTOM_LEFT = "bottom_left";

std::string GameUser::sToday;
std::string GameUser::sTime;
std::string GameUser::sPrevDay;
double GameUser::sPrevRestoreCheckSec = 0;
GameUser* GameUser::sInstance = nullptr;

namespace {

constexpr int kFirstReminder = 1;
constexpr int kLastReminder = 10;

// Counts the objects made, so a closure can tell its object from a later one at the same address.
uint64_t gGenerations = 0;

std::string indexed(const char* pattern, int index) {
  return MyHelpers::formatString(pattern, index);
}

}  // namespace

GameUser* GameUser::getInstance() {
  if (sInstance == nullptr) sInstance = new GameUser();
  return sInstance;
}

GameUser* GameUser::restart() {
  GameUser* old = std::exchange(sInstance, nullptr);
  delete old;
  return getInstance();
}

bool GameUser::isLive(uint64_t generation) {
  return sInstance != nullptr && sInstance->mGeneration == generation;
}

GameUser::~GameUser() = default;

GameUser::GameUser() : mGeneration(++gGenerations) {
  loadUserId();
  loadLives();
  designThumbnailDate = player_prefs::readString("designThumbnailDate", "");
  unlockedCardCount = player_prefs::readInt("unlockedCardCount", 0);
  unlockedCardBackCount = player_prefs::readInt("unlockedCardBackCount", 0);
  unlockedBackgroundCount = player_prefs::readInt("unlockedBackgroundCount", 0);
  thumbnailUrl = player_prefs::readString("thumbnail.url", "");
  loadAdvertSettings();
  AdService::setBannerAdUse(bannerUse);
  loadDesignLists();
  loadReminders();
  loadCampaign();
  autoAlignmentMoved = player_prefs::readBool("autoAlignmentMoved", false);
  // The stored life stays above a lowered maximum until the next life change writes it.
  if (maxLife < life) life = maxLife;
  MyOSService::cancelAllLocalNotification(kFirstReminder, kLastReminder);
  repairCampaign();
}

void GameUser::loadUserId() {
  const std::string stored = player_prefs::readString("userId", "");
  if (stored.empty()) {
    userId.clear();
    return;
  }
  const std::string digit = player_prefs::readString("digit", "");
  if (digit.empty() || digit != userIdDigest(stored)) return;
  userId = stored;
  // The id fills a path segment of the ranking requests; their log lines must not show it.
  engine::addLogSecret(userId);
  engine::addLogSecret(MyHelpers::urlEncode(userId));
}

void GameUser::loadLives() {
  life = player_prefs::readInt("life", -1);
  maxLife = player_prefs::readInt("maxLife", 10);
  recoverMaxLife = player_prefs::readInt("recoverMaxLife", 5);
  lifeRecoverySec = player_prefs::readInt("lifeRecoverySec", 900);
  const double start = player_prefs::readDouble("lifeRecoveryStartTime", 0);
  // A start outside the 64-bit range is no real time: it reads as no running period.
  lifeRecoveryStartTime = std::isfinite(start) && std::fabs(start) < 9.0e18 ? static_cast<int64_t>(start) : 0;
  serverTimeSyncClock = MyHelpers::getCurrentTime();
}

void GameUser::loadAdvertSettings() {
  interstitialPercentage = player_prefs::readFloat("ad.interstitial", 0);
  bannerUse = player_prefs::readBool("ad.banner", true);
  if (createAdMD5() == player_prefs::readString("ad.digit", "")) return;
  // Values that do not match their digest were not written by the app: the safe settings hold
  // until the next advert document; the stored values are left for it to replace.
  bannerUse = true;
  interstitialPercentage = 0;
  lastDailyPresentTime = 0;
  MyUserDefault::getInstance()->setStringForKey("daily.present.day", "");
}

void GameUser::loadDesignLists() {
  auto readPairs = [](const char* unlockKey, const char* urlKey, std::vector<DownloadItem>& list) {
    for (int n = 0;; ++n) {
      const int unlock = player_prefs::readInt(indexed(unlockKey, n), -1);
      if (unlock < 0) return;
      list.emplace_back(unlock, player_prefs::readString(indexed(urlKey, n), ""));
    }
  };
  readPairs("card.unlock.%d", "card.url.%d", downloadCards);
  readPairs("cardBack.unlock.%d", "cardBack.url.%d", downloadCardBacks);
  for (int n = 0;; ++n) {
    DownloadBackgroundItem item;
    item.unlock = player_prefs::readInt(indexed("background.unlock.%d", n), -1);
    if (item.unlock < 0) break;
    item.url = player_prefs::readString(indexed("background.url.%d", n), "");
    item.bottomLeft = player_prefs::readBool(indexed("background.bottomLeft.%d", n), true);
    downloadBackgrounds.push_back(std::move(item));
  }
}

void GameUser::loadReminders() {
  for (int n = 0;; ++n) {
    NotificationItem item;
    item.hour = player_prefs::readFloat(indexed("unuseMessage.hour.%d", n), -1);
    // Also stops at a NaN hour, which is not "at least 0".
    if (!(item.hour >= 0)) return;
    item.ja = player_prefs::readString(indexed("unuseMessage.ja.%d", n), "");
    item.en = player_prefs::readString(indexed("unuseMessage.en.%d", n), "");
    unuseMessages.push_back(std::move(item));
  }
}

void GameUser::loadCampaign() {
  currentCampaign.campaign = player_prefs::readBool("campaign.campaign", false);
  campaignDownloaded = player_prefs::readBool("campaign.downloaded", false);
  currentCampaign.campaignKey = player_prefs::readString("campaign.campaignKey", "");
  currentCampaign.topLogo = player_prefs::readString("campaign.topLogo", "");
  currentCampaign.topBg = player_prefs::readString("campaign.topBg", "");
  currentCampaign.topBtnCp = player_prefs::readString("campaign.topBtnCp", "");
}

void GameUser::removeUserProfileCache() {
  MyUserDefault::getInstance()->setDoubleForKey(USER_IMAGE_PREV_TIME_KEY, 0.0);
}

void GameUser::onSignInGoogle(bool ok, const std::string& email) {
  if (!email.empty()) signInEmail = email;
  if (!signInCallback) return;
  std::function<void(bool)> callback = std::exchange(signInCallback, nullptr);
  callback(ok);
}
