// The player's data between runs and during a run: the user id, lives, design lists and unlocks,
// advert settings, campaigns, reminder texts and the pending sign-in. Almost every member mirrors a
// preference, so the object is rebuilt from the store whenever it is made.
//
//   GameUser.cpp         the singleton, construction from the store, re-creation, the sign-in answer
//   GameUserApp.cpp      the app's background and foreground steps
//   GameUserAdverts.cpp  the advert-settings digest and the interstitial rule
//   GameUserUnlocks.cpp  the design unlocks earned by total clears
#pragma once

#include <picojson.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

/// The player-data singleton.
class GameUser {
 public:
  /// An own item; the second field is its key in ownItems.
  struct GameItem {
    int kind = 0;
    int itemId = 0;
    int count = 0;
    int value = 0;
  };
  /// A reminder shown `hour` hours after the app leaves the foreground.
  struct NotificationItem {
    float hour = 0;
    std::string ja;
    std::string en;
  };
  /// A downloadable background; bottomLeft when the document's "trim" is "bottom_left".
  struct DownloadBackgroundItem {
    static const std::string BOTTOM_LEFT;
    int unlock = 0;
    std::string url;
    bool bottomLeft = true;
  };
  /// A design campaign: whether it runs, its key and the server names of its top pictures.
  struct Campaign {
    bool campaign = false;
    std::string campaignKey;
    std::string topLogo;
    std::string topBg;
    std::string topBtnCp;
  };
  /// (unlock threshold in total clears, url) of a downloadable card front or back.
  using DownloadItem = std::pair<int, std::string>;

  /// The one instance, created from the preference store on first use.
  static GameUser* getInstance();
  /// Destroys the instance and answers a new one rebuilt from the store (after a restore); a sign-in
  /// callback of the old object is dropped with it.
  static GameUser* restart();
  /// Releases the members; stores nothing and cancels nothing.
  virtual ~GameUser();
  GameUser(const GameUser&) = delete;
  GameUser& operator=(const GameUser&) = delete;

  /// Accepts the stored "userId" only when "digit" is its digest; changes no preference.
  void loadUserId();
  /// The platform's sign-in answer (game thread): a non-empty address becomes signInEmail
  /// (never logged); the waiting callback, if any, is taken out and called with ok.
  void onSignInGoogle(bool ok, const std::string& email);
  /// Sets "user.image.prevTime" to 0, so the next profile picture request downloads it again.
  void removeUserProfileCache();

  // ---- Screens' hooks that have nothing to do in this app ----
  void updateLifePanel(engine::Node* node) { (void)node; }
  void updateCancelLifePanel(engine::Node* node) { (void)node; }
  void scheduleLifeNotification() {}
  void executeDailyPresentItem() {}

  // ---- App background and foreground (GameUserApp.cpp) ----
  /// The app pauses; nothing to do.
  void saveOnToBackground() {}
  /// Cancels the reminder notifications 1 to 10 (planning new ones comes with the app parameters).
  void scheduleUnuseNotification();
  /// Every return to the front: sPrevRestoreCheckSec goes to 0, and a sign-in callback still waiting
  /// is answered with false 10 s later, unless this object was replaced meanwhile.
  void onAppEnterForeground();
  // ---- First run (GameUserFirstRun.cpp) ----
  /// Starts the restore flow of a first start; `callback` answers false to go on without a restore,
  /// true to offer it again. The flow is not built yet: it logs so and answers false at once.
  void startRestoreFlow(std::function<void(bool again)> callback);

  /// The daily check against the web service (not built yet: logged only).
  void tryDailyPresentItem(engine::Node* node, bool refresh);
  /// Grants and shows design unlocks earned by sharing (not built yet: nothing to grant).
  void popupUnlocked();

  // ---- App-parameter loaders of the design lists and the campaign ----
  /// Applies the "download" object of the app-parameter document; a null value changes nothing
  /// (GameUserDownloads.cpp).
  void loadDownloads(const picojson::value& download);
  /// Applies the "campaign" object of the app-parameter document; a null value changes nothing
  /// (GameUserCampaign.cpp).
  void loadCampaign(const picojson::value& campaign);

  // ---- Campaign pictures (GameUserCampaign.cpp) ----
  /// (url, writable path) of the campaign's top logo, background and button, each when named.
  static std::vector<std::pair<std::string, std::string>> createCampaignDownloadList(
      const Campaign& campaign);
  /// The writable path of campaign picture 1 (background), 2 (logo) or 3 (button); "" otherwise.
  static std::string getTopCampaignFile(int number);
  /// Fetches the front of campaignDownloadList on the next frame; an empty list promotes.
  void campaignNextDownload();
  /// The pending campaign becomes the current one, downloaded, and is stored.
  void campaignDownloadSuccess();
  /// Stores the current campaign's six preferences and synchronises the store.
  void saveCampaign();

  // ---- Adverts (GameUserAdverts.cpp) ----
  /// Lower-case hex MD5 of "<banner 0|1>_<rounded percentage>_" and the advert salt.
  std::string createAdMD5() const;
  /// Whether the result now being shown gets a full-screen advert: one result in N + 1 with
  /// N = 100 / interstitialPercentage - 1; never at 0 % or less. Counts "ad.interstitial.pass".
  bool checkInterstitialAd();

  // ---- Design unlocks (GameUserUnlocks.cpp) ----
  /// After a clear with the new total clear count: every list entry whose threshold equals `count`
  /// unlocks the next design of its kind (while any is locked) and queues a toast on `node`.
  void unlockCheck(engine::Node* node, int count);

  // ---- Members, in the stored data's order ----
  std::vector<DownloadItem> downloadCards;
  std::vector<DownloadItem> downloadCardBacks;
  std::vector<DownloadBackgroundItem> downloadBackgrounds;
  int unlockedCardCount = 0;
  int unlockedCardBackCount = 0;
  int unlockedBackgroundCount = 0;
  /// The first automatic move to a foundation has happened; the column games ask only before it.
  bool autoAlignmentMoved = false;
  /// The signed-in account's address; empty until a sign-in answered one. Never logged.
  std::string signInEmail;
  /// The restore document being applied; empty otherwise.
  picojson::object restoreJson;
  /// The registered user id; empty when unregistered. Never logged.
  std::string userId;
  std::map<int, GameItem> ownItems;
  /// (game id, value) pairs of the daily present.
  std::vector<std::pair<int, int>> dailyPresentRandom;
  int64_t lifeRecoverySec = 900;
  /// -1: not yet set.
  int life = -1;
  /// Server seconds since 1970 at which the running recovery period started; 0: none.
  int64_t lifeRecoveryStartTime = 0;
  /// Local clock when the server time was last synchronised (the clock at construction at first).
  double serverTimeSyncClock = 0;
  int maxLife = 10;
  int recoverMaxLife = 5;
  bool ownItemsUnavailable = true;
  /// Local clock of the last daily check that went to the server; 0: none.
  double lastDailyPresentTime = 0;
  std::string thumbnailUrl;
  bool thumbnailDownloading = false;
  /// Percent of results that get a full-screen advert; 0 or less: never.
  float interstitialPercentage = 0;
  bool bannerUse = true;
  std::vector<NotificationItem> unuseMessages;
  Campaign currentCampaign;
  bool campaignDownloaded = false;
  Campaign pendingCampaign;
  bool pendingCampaignDownloaded = false;
  std::string designThumbnailDate;
  /// (url, writable path) of the campaign files still to fetch.
  std::vector<std::pair<std::string, std::string>> campaignDownloadList;
  /// The help page's "backup:" asked for a backup; the next screen to enter starts it.
  bool backupRequested = false;
  /// The one callback waiting for the sign-in answer; empty when none waits.
  std::function<void(bool ok)> signInCallback;

  // ---- Statics ----
  /// Server date and time of the last server-time reply; empty until one came.
  static std::string sToday;
  static std::string sTime;
  /// Server date of the last daily check that went to the server.
  static std::string sPrevDay;
  /// Reset to 0 at every return to the foreground; read by nothing.
  static double sPrevRestoreCheckSec;
  /// Preference key of the cached profile picture's time.
  static constexpr const char* USER_IMAGE_PREV_TIME_KEY = "user.image.prevTime";

 private:
  GameUser();
  /// The construction steps after the defaults, in order.
  void loadLives();
  void loadAdvertSettings();
  void loadDesignLists();
  void loadReminders();
  void loadCampaign();
  /// Fetches the current campaign's pictures again when any is missing or broken.
  void repairCampaign();
  /// The next picture of the chain `chain`; answers of an older chain change nothing.
  void campaignFetchFront(uint64_t chain);

  /// Which object this is: a closure that outlives it compares this with the live instance's.
  uint64_t mGeneration = 0;
  /// Whether the object made in `generation` is still the singleton.
  static bool isLive(uint64_t generation);

  static GameUser* sInstance;
};
