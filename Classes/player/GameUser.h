// The player's data and online account; so far only the sign-in answer of the platform.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

/// The player-data singleton.
class GameUser {
 public:
  /// The one instance, created on first use.
  static GameUser* getInstance();

  /// The platform's sign-in answer (game thread): a non-empty address becomes signInEmail
  /// (never logged); the waiting callback, if any, is taken out and called with ok.
  void onSignInGoogle(bool ok, const std::string& email);

  // ---- App background and foreground (GameUserApp.cpp) ----
  /// The app pauses; nothing to do.
  void saveOnToBackground() {}
  /// Cancels the reminder notifications 1 to 10 (planning new ones comes with the app parameters).
  void scheduleUnuseNotification();
  /// Every return to the front: the restore check may run again at once, and a sign-in callback
  /// still waiting is answered with false 10 s later.
  void onAppEnterForeground();
  /// The daily check against the web service (not built yet: logged only).
  void tryDailyPresentItem(engine::Node* node, bool refresh);
  /// Grants and shows design unlocks earned by sharing (not built yet: nothing to grant).
  void popupUnlocked();
  // ---- Advert settings (GameUserAds.cpp) ----
  /// Whether the result being shown now gets a full-screen advert: one result in
  /// (100 / interstitialPercentage) does, counted in the preference "ad.interstitial.pass".
  bool checkInterstitialAd();
  /// Banner adverts are shown ("ad.banner").
  bool bannerUse = true;
  /// The share of results, in percent, that get a full-screen advert; 0 or less: none ("ad.interstitial").
  float interstitialPercentage = 0;

  /// Seconds of the last restore check; 0 lets the next one run.
  double lastRestoreCheckTime = 0;

  /// The one callback waiting for the sign-in answer; empty when none waits.
  std::function<void(bool ok)> signInCallback;
  /// The signed-in account's address; empty until a sign-in answered one.
  std::string signInEmail;
  /// The first automatic move to a foundation has happened (the preference "autoAlignmentMoved",
  /// read when the instance is made); the column games ask about automatic moves only before it.
  bool autoAlignmentMoved = false;

 private:
  GameUser() = default;
};
