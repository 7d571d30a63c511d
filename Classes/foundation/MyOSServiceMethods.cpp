// The lists of Java methods, for the contract checks against a Java side.
#include "MyOSServiceMethods.h"

namespace JavaMethods {

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. It is kept by hand: a new Java call made by the game has to be added here as well, or the
// contract checks will not cover it.
const std::vector<JavaMethod>& calledByTheGame() {
  static const std::vector<JavaMethod> methods = {
      openURL,
      signInGoogle,
      signOutGoogle,
      startLeaderBoardActivity,
      showGoogleLeaderBoard,
      showGoogleAchivement,
      postToGoogleLeaderBoard,
      incrementAchievementItem,
      unlockAchievementItem,
      createWebView,
      setWebViewLoadEnd,
      removeFromSuperview,
      setWebViewUserAgent,
      backupGoogle,
      restoreGoogle,
      myUserDefault2json,
      sendLocalNotification,
      cancelAllLocalNotification,
      imagePicker,
      uploadRankingImageFile,
      getAndroidOSVersion,
      onStartedApp,
      log,
      isExistKeyMyUserDefault,
      showAlert,
      showReviewAlert,
      showSupportReviewAlert,
      openSupportMail,
      savePreferenceString,
      savePreferenceBool,
      getAppVersionVoid,
      getStatusbarHeight,
      postSNS,
      postMail,
      dataChanged,
      createAd,
      createMyCorpAd,
      moveAd,
      showAd,
      removeAd,
      startWall,
      showWall,
      showInterstitial,
      setBannerAdUse,
      createRectangleAd,
      showRectangleAd,
      addEventPlayGame,
      analyzeSave,
      sendEvent,
      sendScreenName,
  };
  return methods;
}

const std::vector<JavaMethod>& all() {
  static const std::vector<JavaMethod> methods = [] {
    // This is a copy, so the insert below leaves the run-time list unchanged. A method belongs in
    // one of the two places only, or it would appear twice here.
    std::vector<JavaMethod> list = calledByTheGame();
    // postToGoogleLeaderBoardLong has the same Java name as an entry of the first list, so only
    // the signature tells them apart.
    list.insert(list.end(), {startLeaderBoardActivityAndRegisterScore, postToGoogleLeaderBoardLong,
                             setStatusbarVisible, createIconAdAdd, createIconAdWall, activeEventIf0,
                             addEventViewChange, addEventButton, addEventAppForeground});
    return list;
  }();
  return methods;
}

}  // namespace JavaMethods
