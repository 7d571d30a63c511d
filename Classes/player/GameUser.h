// The player's data between runs and during a run: the user id, lives, design lists and unlocks,
// advert settings, campaigns, reminder texts and the pending sign-in. Almost every member mirrors a
// preference, so the object is rebuilt from the store whenever it is made.
//
//   GameUser.cpp         the singleton, construction from the store, re-creation, the sign-in answer
//   GameUserApp.cpp      the app's background and foreground steps
//   GameUserAdverts.cpp  the advert-settings digest and the interstitial rule
//   GameUserUnlocks.cpp  the design unlocks earned by total clears and by sharing
//   GameUserDownloads.cpp the download lists of the app parameters and the thumbnail sheet
//   GameUserParams.cpp   the app-parameter document: fetch and application
//   GameUserLives.cpp    lives, their recovery by server time, the reminder notifications
//   GameUserMessages.cpp server messages and the forced update check
//   GameUserStamp.cpp    the daily check, the daily badge calendar and the network-error popup
//   GameUserRegistration.cpp  the user id and the one registration with the web service
//   GameUserServerTime.cpp    the service's clock
//   GameUserRanking.cpp       posting to and fetching the online ranking boards
//   GameUserProfile.cpp       the ranking profile and its cached picture
#pragma once

#include <picojson.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class LoadingScene;

namespace engine {
class JsonNode;
class Node;
class Scene;
}  // namespace engine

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

  // ---- Identity and registration (GameUserRegistration.cpp) ----
  /// The digest stored as "digit" beside the user id.
  static std::string userIdDigest(const std::string& id);
  /// Registers the player once, then fetches the own items and the app parameters and opens the first
  /// game. `callback` answers once: false when the registration or the own items failed, true when
  /// both succeeded. With a user id already held, nothing is registered again: the follow-up runs.
  /// A call while a registration is on its way waits for that one's answer.
  void regUser(const std::string& nickname, const std::string& country,
               std::function<void(bool ok)> callback);
  /// Hands the user id to the Java side's ranking pages and tells the backup agent.
  void afterRegUser();
  /// After a restore wrote "userId" and "digit": takes them up and tells the Java side.
  void restoreUser();
  /// Nothing to send in this app.
  void localUserInfoToCloud() {}
  /// True while a registration request is on its way (for whichever object sent it).
  static bool isRegistering();

  // ---- Server time (GameUserServerTime.cpp) ----
  /// Asks the service for its date and time; without a user id nothing is sent and the callback is
  /// never called.
  void updateServerTime(std::function<void(bool ok)> callback);
  /// Takes "date" and "time" of a reply (each empty when missing) and the local clock.
  void updateServerTime(const engine::JsonNode* reply);
  using OwnItemsCallback = std::function<void(bool ok, const std::map<int, GameItem>& items)>;

  // ---- Online ranking (GameUserRanking.cpp) ----
  /// (status 200 and a JSON body, the body's tree or null); the tree lives only during the call.
  using RankingCallback = std::function<void(bool ok, const engine::JsonNode* reply)>;
  /// Posts a result to a board; key, value and value2 of 0 or less are not sent.
  void registRanking(int board, double score, RankingCallback callback, int key, int value, int value2);
  /// Fetches a board; hasBest says the player holds a result there.
  void getRanking(int board, RankingCallback callback, int key, bool hasBest);
  /// The board's URL for this player and device language.
  std::string rankingUrl(int board, int key) const;
  /// The score as the board takes it: "%f" of the float when it has a fraction, else "%d".
  static std::string rankingScoreText(double score);
  /// True for a picture path under the ranking root that cannot leave it (it begins with "/").
  static bool isRankingImagePath(const std::string& path);

  // ---- Ranking profile (GameUserProfile.cpp) ----
  using ProfileCallback = std::function<void(bool ok, const picojson::object& profile)>;
  using ProfileImageCallback = std::function<void(bool ok, const std::string& nickname,
                                                  const std::string& country, const std::string& imagePath)>;
  /// Reads the profile of any user id: (true, "user"/"User") when it is there.
  void getUserProfile(const std::string& id, ProfileCallback callback);
  /// Edits the player's nickname and country ("---" when empty); a success makes the cache stale.
  void updateUserProfile(const std::string& nickname, const std::string& country,
                         std::function<void(bool ok)> callback);
  /// The player's nickname, country and picture path, from the cache while it is under an hour old.
  void getUserProfileImage(ProfileImageCallback callback);
  static constexpr const char* USER_IMAGE_FILE = "userImage.png";
  /// Renames a downloaded picture over the target when it decodes; else removes it, and the target
  /// stays as it was. True when the target now holds the new picture.
  static bool takeDownloadedImage(const std::string& downloaded, const std::string& target);

  // ---- Screens' hooks that have nothing to do in this app ----
  void updateLifePanel(engine::Node* node) { (void)node; }
  void updateCancelLifePanel(engine::Node* node) { (void)node; }
  void scheduleLifeNotification() {}
  void executeDailyPresentItem() {}

  // ---- App background and foreground (GameUserApp.cpp) ----
  /// The app pauses; nothing to do.
  void saveOnToBackground() {}
  /// Cancels the reminder notifications 1 to 10, then, when notifications are on, plans one per
  /// reminder text (at most ten), `hour` hours ahead, in the device's language.
  void scheduleUnuseNotification();
  /// Every return to the front: sPrevRestoreCheckSec goes to 0, and a sign-in callback still waiting
  /// is answered with false 10 s later, unless this object was replaced meanwhile.
  void onAppEnterForeground();
  // ---- The restore flow of a first start (GameUserRestore.cpp) ----
  /// Shows the start dialog and runs the flow the player chooses; `callback` answers false to go on
  /// without a restore, true to offer the dialog again. A callback still stored is dropped uncalled.
  void startRestoreFlow(std::function<void(bool again)> callback);
  /// Downloads the stored document into restoreJson; the callback gets the outcome (text unused).
  void restoreGoogleP(const std::string& text, std::function<void(bool ok)> callback);
  /// Stops the overlay, shows the failure popup with that (localised) text and signs out at once;
  /// the popup's answer offers the start dialog again.
  void restoreFailed(const std::string& text, LoadingScene* overlay);
  /// Calls the callback with true when one is given; the flag is not looked at.
  void checkRestored(bool flag, std::function<void(bool ok)> callback);
  /// The top screen's callback of the restore flow now running; empty when none runs.
  static std::function<void(bool again)> sRestoreFlowCallback;

  // ---- Daily check (GameUserStamp.cpp) ----
  /// Once per server day (or every 4 hours): refreshes the app parameters and, on the first opening
  /// of a local day, stamps it and shows the daily badge calendar. `node` is not used.
  void tryDailyPresentItem(engine::Node* node, bool refreshServerTime);
  /// The network-error popup on the scene 0.2 s later, when a popup may be added there.
  static void addErrorPopup(engine::Scene* scene);

  // ---- App-parameter document (GameUserParams.cpp) ----
  /// Fetches the document and applies it; the callback gets true once applied, false when no
  /// usable reply came, always 0.01 s later. It is never called while a forced update is shown.
  void loadAppParams(std::function<void(bool ok)> callback);

  // ---- Lives and reminders (GameUserLives.cpp) ----
  /// Adds n lives (n may be negative) within 0 and maxLife; the callback says whether it applied.
  void addLife(const std::function<void(bool applied)>& callback, int n);
  /// Starts a recovery period at the last synced server time.
  void startLifeRecovery();
  /// No period runs any more.
  void endLifeRecovery();
  /// The server time now, in seconds since 1970: the last sync advanced by the local clock.
  int64_t getNow() const;
  /// Grants the lives that came back since the running period began.
  void checkLifeRecovery();
  /// Seconds until the next life comes back; 0 when none is recovering.
  int getRecoveryLifeSec() const;
  /// The same as updateServerTime.
  void updateLife(std::function<void(bool ok)> callback);
  /// Refreshes the server time of a registered player with a life, which runs the recovery check;
  /// the callback is never called.
  void recoveryLife(std::function<void(bool ok)> callback);
  /// Applies the "notification" object of the app-parameter document; a null value changes nothing.
  void loadNotification(const picojson::value& notification);

  // ---- Messages and version (GameUserMessages.cpp) ----
  /// Shows the forced update popup when the installed version is older than the document's
  /// minimum for this platform; answers whether it did. The headers are not used.
  bool checkVersionAndMessage(const picojson::value& version, const std::vector<std::string>& headers);
  /// Shows the message stored under "message.key.<name>" when its revision is new; the callback
  /// gets true once answered, or at once when it is not due.
  void loadMessage(const std::string& name, const picojson::value& message,
                   const std::vector<std::string>& headers, std::function<void(bool ok)> callback);
  /// After a successful share ("shared"): unlocks every downloadable design and queues
  /// "PopupUnlock.ccbi" on the running scene, while any design is still locked (GameUserUnlocks.cpp).
  void popupUnlocked();

  // ---- Sign-in and backup (GameUserBackup.cpp) ----
  /// Shows the backup confirmation; the sign-in, cover, export, upload and the final popup follow the
  /// player's answer.
  void startBackupFlow();
  /// Waits for the platform's sign-in answer with `callback` (replacing, uncalled, one still waiting).
  void signInGoogle(std::function<void(bool ok)> callback);
  void signOutGoogle();
  /// Saves the cover picture "cover.png", then exports the preferences and uploads the document;
  /// `callback` gets the outcome.
  void backupGoogleP(std::function<void(bool ok)> callback);
  /// The failure popup with that (localised) text; then signs out.
  void backupFailed(const std::string& text);
  /// The export's answer: "NG" or a text that is not an object fails at once; otherwise the clear
  /// records are added and the document goes to the platform with the cover.
  static void uploadBackupStep(bool ok, const std::string& text, const std::string& coverPath,
                               std::function<void(bool ok)> callback);

  // ---- The backup document read back and applied (GameUserRestoreDocument.cpp) ----
  /// The platform's download answer: fills restoreJson from an object text and answers true; false
  /// (restoreJson unchanged) when the download failed or the text is not an object.
  static void parseRestoreText(bool ok, const std::string& text, std::function<void(bool ok)> callback);
  /// Whether every member of a document may be restored: a key of the exported prefixes or the clear
  /// records, with the type the app stores under it; logs the first refused key (never a value).
  static bool isRestorableDocument(const picojson::object& document);
  /// Applies restoreJson to the database and the preference store, all of it or (after a refusal
  /// or failure) none of it; re-creates the player data and the options. After true this object is
  /// gone: the caller must not touch it.
  bool applyRestoreJson();
  /// At start, before the player data is read: completes a restore that was cut off after it began
  /// to write, so the data is never half old and half restored. Answers whether one was completed.
  static bool finishPendingRestore();
  /// Does nothing; called after a successful apply.
  void postRestoreOK() {}

  // ---- App-parameter loaders of the design lists and the campaign ----
  /// Applies the "download" object of the app-parameter document; a null value changes nothing
  /// (GameUserDownloads.cpp).
  void loadDownloads(const picojson::value& download);
  /// Applies the "campaign" object of the app-parameter document; a null value changes nothing
  /// (GameUserCampaign.cpp).
  void loadCampaign(const picojson::value& campaign);

  // ---- Own items (GameUserItems.cpp) ----
  using OwnItems = std::map<int, GameItem>;
  /// With a user id: refreshes the server time and, whatever it answers, calls back (true, empty).
  /// Without one: marks the items unavailable and calls back (false, empty) at once.
  void getOwnItems(std::function<void(bool ok, const OwnItems& items)> callback);
  /// callback(true), unless the items are unavailable (then the callback is not called).
  void saveOwnItem(std::function<void(bool ok)> callback);
  /// The same as saveOwnItem; the item is not looked at.
  void useOwnItem(const GameItem& item, std::function<void(bool ok)> callback);
  /// callback(the items are available); the items are not stored.
  void addOwnItems(const OwnItems& items, std::function<void(bool ok)> callback);
  /// "%d_%d_%d_%d," for every item of ownItems, in key order.
  std::string itemsToString() const;
  /// Reads a text form: four integers with any one character between them, pieces split at ",";
  /// an unreadable piece is skipped, a later piece with the same key wins.
  static OwnItems stringToItems(const std::string& text);

  /// The answer of a ranking request, as the deal information reads it.
  using RankingReply = RankingCallback;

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
  /// Applies the "ad" object of the app-parameter document; a null value changes nothing.
  void loadAd(const picojson::value& ad);
  /// Lower-case hex MD5 of "<banner 0|1>_<rounded percentage>_" and the advert salt.
  std::string createAdMD5() const;
  /// Whether the result now being shown gets a full-screen advert: one result in N + 1 with
  /// N = 100 / interstitialPercentage - 1; never at 0 % or less. Counts "ad.interstitial.pass".
  bool checkInterstitialAd();

  // ---- Design unlocks (GameUserUnlocks.cpp) ----
  /// After a clear with the new total clear count: every list entry whose threshold equals `count`
  /// unlocks the next design of its kind (while any is locked) and queues a toast on `node`.
  void unlockCheck(engine::Node* node, int count);
  /// Sets each unlocked count to the length of its list and stores the three counts.
  void unlockAllContents();
  /// True while a downloadable design of any kind is still locked.
  bool existsNoUnlockedContents() const;

  // ---- Design lists and the thumbnail sheet (GameUserDownloads.cpp) ----
  /// Fetches the thumbnail sheet from thumbnailUrl, one fetch at a time; a success with a date
  /// stores it as designThumbnailDate.
  void downloadThumbnail(const std::string& date);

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
  /// Local clock of the last return to the foreground (set by the application); the server time
  /// stands still from then until the next sync.
  static double sAppActiveTime;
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

  /// The registration's answer, for whichever object is live when it arrives.
  static void onRegistrationReply(int status, const engine::JsonNode* root);
  /// The steps after a registration: own items, then the app parameters and the first game.
  void afterRegistration(std::vector<std::function<void(bool)>> answers);

  /// Which object this is: a closure that outlives it compares this with the live instance's.
  uint64_t mGeneration = 0;
  /// Whether the object made in `generation` is still the singleton.
  static bool isLive(uint64_t generation);
  /// The document's steps after a usable reply (GameUserParams.cpp).
  void applyAppParams(const picojson::value& document, const std::function<void(bool)>& callback);
  /// The first life count of step 9, then the callback.
  void giveFirstLives(int initialLife, const std::function<void(bool)>& callback);
  /// The daily check's steps once the document has been applied (GameUserStamp.cpp).
  void finishDailyCheck(bool ok);
  /// The server time of the last sync, without the local advance.
  int64_t syncedServerTime() const;

  static GameUser* sInstance;
};
