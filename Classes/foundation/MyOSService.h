// The game's door to the platform: static calls of the Java side, and the callback slots that
// carry its later answers back (filled by a request, answered on the game thread).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

class MyBaseScene;

namespace engine {
class Scene;
}

/// What the Java side reports that a later part of the app handles (music, full-screen adverts).
enum class PlatformEvent { StopMusic, InterstitialPresented, InterstitialDismissed };

/// Static operations only. Every call follows one procedure: look up the static Java method;
/// when it is missing, do nothing and return the default (false, 0, ""); a request that
/// expects an answer stores its callback in its slot before the call. Callers are on the
/// game thread, apart from log(), which any thread may use.
class MyOSService {
 public:
  using AlertCallback = std::function<void(bool yes)>;
  using ImagePickerCallback = std::function<void(bool ok, const std::string& path)>;
  using BackupCallback = std::function<void(bool ok)>;
  using RestoreCallback = std::function<void(bool ok, const std::string& data)>;
  using StringCallback = std::function<void(bool ok, const std::string& text)>;
  using WebViewFilter = std::function<bool(unsigned long viewId, const std::string& url)>;
  using WebViewLoadEndCallback = std::function<void(unsigned long viewId, bool ok)>;

  // ---- One-shot slots (game thread only): a request replaces, an answer takes out ----
  static AlertCallback sAlertCallbackFunc;
  static ImagePickerCallback sImagePickerCallbackFunc;
  static BackupCallback sBackupCallback;
  static RestoreCallback sRestoreCallback;
  /// The preference export's answer.
  static StringCallback sStringCallback;
  /// The app version's answer. NOTE: apart from the export's slot, so asking for the version
  /// never drops a waiting export.
  static StringCallback sVersionCallback;

  // ---- Dialogs and links (MyOSService.cpp) ----
  /// A native two-button alert; `callback` gets true for the yes button.
  static void showAlert(const std::string& title, const std::string& message, const std::string& yes,
                        const std::string& no, AlertCallback callback);
  /// A one-button alert: "" as the yes text, `button` as the no text; a waiting alert callback is dropped.
  static void showAlert(const std::string& title, const std::string& message, const std::string& button);
  /// showAlert with "Yes" and "No".
  static void confirm(const std::string& title, const std::string& message, AlertCallback callback);
  static void showReviewAlert(const std::string& url, AlertCallback callback);
  /// Leaves the alert slot alone.
  static void showSupportReviewAlert(const std::string& url);
  /// Stores the callback in the alert slot, then the one-argument call.
  static void showSupportReviewAlert(const std::string& url, AlertCallback callback);
  static void openSupportMail();
  /// True when the platform opened it (false when it lacks the method).
  static bool openURL(const std::string& url);
  static bool openRecommendPage();
  /// Shares on network 1 Twitter, 2 Facebook, 3 LINE; `link` may be null. A true answer sets
  /// the preference "shared".
  static void postSNS(int kind, const std::string& text, const std::optional<std::string>& link);
  static void postSNS(int kind, const std::string& text);
  static void postMail(const std::string& subject, const std::string& body, const std::string& link);

  // ---- OS game service (MyOSServiceGames.cpp) ----
  static void signInGoogle();
  static void signOutGoogle();
  /// Sends first as "%d" and second as "%d" when above 0, else "".
  static void showWorldRanking(int first, int second);
  static void showWorldRankingAndRegisterScore(int first, const std::string& second);
  static void showOSLeaderBoard(const std::string& id);
  static void showOSAchivementList();
  static void postScoreToOSRanking(const std::string& id, int score);
  /// Posts whole milliseconds, truncated.
  static void postScoreToOSRanking(const std::string& id, double seconds);
  static void postScoreToOSRanking(const std::string& id, long long score);
  /// Incremental: percent ≥ 0.1 sends (int)(percent × 10) steps; else percent ≥ 100 unlocks.
  static void reportOSAchievementItem(const std::string& id, double percent, bool incremental);
  static bool isExisyOSRanking() { return true; }

  // ---- Web views (MyOSServiceWeb.cpp) ----
  /// Puts `filter` in the standing filter slot, then opens a web view over the native pixel
  /// rectangle of the design rectangle; the view id, 0 when none.
  static int createWebView(const std::string& url, engine::Vec2 position, engine::Size size, bool flag,
                           WebViewFilter filter);
  static int createWebView(const std::string& url, engine::Vec2 position, engine::Size size);
  /// Puts `callback` in the standing load-end slot, then asks for the view's load end.
  static void setWebViewLoadEndCallback(int viewId, WebViewLoadEndCallback callback);
  static void removeFromSuperview(int viewId);
  static void setWebViewUserAgent(const std::string& agent);
  static void setbackGroundColor(int viewId, engine::Color4B colour) { (void)viewId, (void)colour; }
  /// The standing slots; every screen that opens a web view empties both through these when it leaves.
  static void setWebViewCallbackFunc(WebViewFilter filter);
  static void setWebViewLoadEndCallbackFunc(WebViewLoadEndCallback callback);
  static bool hasWebViewCallbackFunc();
  /// The design rectangle (lower-left corner, size, in points) as the native view's pixel
  /// rectangle (origin top left), show-all placement and status bar included; not truncated.
  static engine::Rect convertScenePointSize2NativeRect(engine::Vec2 position, engine::Size size);

  // ---- Backup, restore, preferences, notifications, pictures (MyOSServiceBackup.cpp) ----
  static void backupGoogle(const std::string& first, const std::string& data, BackupCallback callback);
  static void restoreGoogle(RestoreCallback callback);
  /// Asks for the JSON of the preferences under the backup prefixes ("NG" on failure).
  static void myUserDefault2json(StringCallback callback);
  /// Writes the platform preference directly, then notifies the backup agent (also when missing).
  static void setUserDefaultsString(const std::string& key, const std::string& value, bool flag);
  static void setUserDefaultsBool(const std::string& key, bool value, bool flag);
  /// Tells the backup agent that stored data changed, at most once per 30 s of the monotonic clock.
  static void backupDataChanged();
  /// Test seam: called at every backupDataChanged() (before the throttle); empty removes it.
  static void setBackupDataChangedHook(std::function<void()> hook);
  static void sendLocalNotification(float seconds, int id, const std::string& text);
  static void cancelAllLocalNotification(int first, int last);
  static void imagePicker(engine::Size size, ImagePickerCallback callback);
  static void uploadRankingImageFile(const std::string& first, const std::string& second);
  /// Whether the platform preference store holds the key; nullopt when it lacks the method.
  static std::optional<bool> isExistKeyMyUserDefault(const std::string& key);
  /// Makes MyUserDefault::isExistKey ask the platform through isExistKeyMyUserDefault.
  static void connectPreferenceKeyLookup();

  // ---- Device and app (MyOSServiceDevice.cpp) ----
  /// The cached version text; asks the platform while it is empty (the answer may come during
  /// the call). Empty means unknown.
  static std::string getAppVersion();
  /// Frame width ≤ 540 or API level < 17; asked once per run.
  static bool isOldDevice();
  static void onStartedApp();
  /// The platform log; without the Java method, the engine log (debug, tag "MyHelpers"). Any thread.
  static void log(const std::string& text);
  static bool isGameViewActive() { return true; }
  static bool isGameViewControllerActive() { return true; }
  static bool isOtherAudioPlaying() { return false; }
  static int getOSVersion() { return 15; }
  static bool isUseRetinaImages();
  static void showStatusbar(bool visible);
  static void setStatusBarBlack(bool black) { (void)black; }
  static void setCategoryAmbient() {}
  static std::string getWritablePath();
  static std::vector<std::string> getDirFiles(const std::string& path);

  // ---- Answers and events from the Java side (MyOSServiceAnswers.cpp), game thread ----
  /// One-shot answers: take the callback out, then call it; an empty slot is logged and ignored.
  static void answerAlert(bool yes);
  static void answerImagePicker(bool ok, const std::string& path);
  static void answerBackup(bool ok);
  static void answerRestore(bool ok, const std::string& data);
  /// A string answer goes to the version request while one is being made or is the only one
  /// waiting, else to the export; with both waiting, a JSON object or "NG" is the export's.
  static void answerString(bool ok, const std::string& text);
  /// The standing load-end slot with (id, ok), when it holds a callback.
  static void answerWebViewLoadEnd(unsigned long viewId, bool ok);
  /// The filter's decision for a link, on the caller's thread: true when the web view must not
  /// load it itself (the filter declined), false without a filter.
  static bool shouldOverrideUrlLoading(unsigned long viewId, const std::string& url);

  static void setUrlPlayStart(bool flag);
  static bool isUrlPlayStart();

  /// The screen layer of the running scene, stepping past a popup or loading overlay on top
  /// (MyHelpers::sceneToMyBaseScene); null when there is none.
  static MyBaseScene* topScreenLayer();
  /// Who handles music stops and full-screen advert news; unhandled events are logged.
  static void setPlatformEventHandler(PlatformEvent event, std::function<void()> handler);
  static void notifyPlatformEvent(PlatformEvent event);

  /// A fresh run: slots, caches, flags, throttle and seams back to their start (tests).
  static void resetState();

 private:
  MyOSService() = delete;
};
