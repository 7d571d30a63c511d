// Every static Java method the native side calls, by class path, name and JNI signature.
#pragma once

#include <vector>

#include "engine/jni/JavaCall.h"

namespace JavaMethods {

// JNI class paths use slashes instead of dots. A Java class that is moved or renamed needs the
// same change here, because the compiler cannot check these strings.
inline constexpr const char* OS_SERVICE = "jp/co/tarvello/util/OSServiceHelpers";
inline constexpr const char* MY_HELPERS = "jp/co/tarvello/util/MyHelpers";
inline constexpr const char* SNS = "jp/co/tarvello/util/SNSHelpers";
// The one class here that lies outside the util package.
inline constexpr const char* BACKUP_AGENT = "jp/co/tarvello/solitaire/manager/MyBackupAgent";
inline constexpr const char* AD_SERVICE = "jp/co/tarvello/util/AdServiceHelpers";
inline constexpr const char* ANALYZE = "jp/co/tarvello/util/AnalyzeServiceHelpers";
inline constexpr const char* GOOGLE_ANALYTICS = "jp/co/tarvello/util/GoogleAnalyticsServiceHelpers";

using engine::JavaMethod;

// ---- OS services ----
inline constexpr JavaMethod openURL{OS_SERVICE, "openURL", "(Ljava/lang/String;)Z"};
// In a signature the parentheses hold the argument types and the letter after them is the return
// type; "()V" takes nothing and returns nothing. Callers must pass arguments of the same number,
// order and type.
inline constexpr JavaMethod signInGoogle{OS_SERVICE, "signInGoogle", "()V"};
inline constexpr JavaMethod signOutGoogle{OS_SERVICE, "signOutGoogle", "()V"};
// Both arguments are strings, so showWorldRanking turns its numbers into text first.
inline constexpr JavaMethod startLeaderBoardActivity{OS_SERVICE, "startLeaderBoardActivity",
                                                     "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr JavaMethod startLeaderBoardActivityAndRegisterScore{
    OS_SERVICE, "startLeaderBoardActivityAndRegisterScore", "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr JavaMethod showGoogleLeaderBoard{OS_SERVICE, "showGoogleLeaderBoard",
                                                  "(Ljava/lang/String;)V"};
inline constexpr JavaMethod showGoogleAchivement{OS_SERVICE, "showGoogleAchivement", "()V"};
// "I" is a 32-bit int, used for plain scores and for times in milliseconds.
inline constexpr JavaMethod postToGoogleLeaderBoard{OS_SERVICE, "postToGoogleLeaderBoard",
                                                    "(Ljava/lang/String;I)V"};
// The same Java name as the entry above, with "J" for a 64-bit long. JNI finds a method by name
// and signature together, so the two constants reach different overloads.
inline constexpr JavaMethod postToGoogleLeaderBoardLong{OS_SERVICE, "postToGoogleLeaderBoard",
                                                        "(Ljava/lang/String;J)V"};
// The int is in tenths of a percent, as computed by reportOSAchievementItem.
inline constexpr JavaMethod incrementAchievementItem{OS_SERVICE, "incrementAchievementItem",
                                                     "(Ljava/lang/String;I)V"};
inline constexpr JavaMethod unlockAchievementItem{OS_SERVICE, "unlockAchievementItem",
                                                  "(Ljava/lang/String;)V"};
// After the address come x, y, width and height, then the caller's flag and whether a filter is
// set. The native wrapper turns a missing result into 0.
inline constexpr JavaMethod createWebView{OS_SERVICE, "createWebView", "(Ljava/lang/String;IIIIZZ)I"};
// The int is the view id. The load end itself is reported back through answerWebViewLoadEnd.
inline constexpr JavaMethod setWebViewLoadEnd{OS_SERVICE, "setWebViewLoadEnd", "(I)V"};
inline constexpr JavaMethod removeFromSuperview{OS_SERVICE, "removeFromSuperview", "(I)V"};
inline constexpr JavaMethod setWebViewUserAgent{OS_SERVICE, "setWebViewUserAgent", "(Ljava/lang/String;)V"};
inline constexpr JavaMethod backupGoogle{OS_SERVICE, "backupGoogle",
                                         "(Ljava/lang/String;Ljava/lang/String;)V"};
// Returns nothing: the restored data comes later through answerRestore.
inline constexpr JavaMethod restoreGoogle{OS_SERVICE, "restoreGoogle", "()V"};
// The string is the comma-joined list of key prefixes, and the JSON comes back through
// answerString.
inline constexpr JavaMethod myUserDefault2json{OS_SERVICE, "myUserDefault2json", "(Ljava/lang/String;)V"};
// "F" is a float, the delay in seconds, followed by the id and the text.
inline constexpr JavaMethod sendLocalNotification{OS_SERVICE, "sendLocalNotification",
                                                  "(FILjava/lang/String;)V"};
inline constexpr JavaMethod cancelAllLocalNotification{OS_SERVICE, "cancelAllLocalNotification", "(II)V"};
// Width and height, already cut to whole numbers by the caller.
inline constexpr JavaMethod imagePicker{OS_SERVICE, "imagePicker", "(II)V"};
inline constexpr JavaMethod uploadRankingImageFile{OS_SERVICE, "uploadRankingImageFile",
                                                   "(Ljava/lang/String;Ljava/lang/String;)V"};
// Callers replace a missing answer with 0, so an unknown system counts as older than API level 17.
inline constexpr JavaMethod getAndroidOSVersion{OS_SERVICE, "getAndroidOSVersion", "()I"};
inline constexpr JavaMethod onStartedApp{OS_SERVICE, "onStartedApp", "()V"};
// MyOSService::log checks whether this call succeeded and writes to the engine log if it did not.
inline constexpr JavaMethod log{OS_SERVICE, "log", "(Ljava/lang/String;)V"};
// "Z" is a boolean, so the result is read with callBool.
inline constexpr JavaMethod isExistKeyMyUserDefault{OS_SERVICE, "isExistKeyMyUserDefault",
                                                    "(Ljava/lang/String;)Z"};

// ---- App services ----
inline constexpr JavaMethod showAlert{
    MY_HELPERS, "showAlert", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr JavaMethod showReviewAlert{MY_HELPERS, "showReviewAlert", "(Ljava/lang/String;)V"};
inline constexpr JavaMethod showSupportReviewAlert{MY_HELPERS, "showSupportReviewAlert",
                                                   "(Ljava/lang/String;)V"};
inline constexpr JavaMethod openSupportMail{MY_HELPERS, "openSupportMail", "()V"};
// This and the next entry are overloads of one Java method, savePreference, told apart by the type
// of the value. The native constants need two names because variables cannot be overloaded.
inline constexpr JavaMethod savePreferenceString{MY_HELPERS, "savePreference",
                                                 "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr JavaMethod savePreferenceBool{MY_HELPERS, "savePreference", "(Ljava/lang/String;Z)V"};
// Returns nothing: the version arrives through answerString. getAppVersion can return it straight
// away only if that happens before this call ends.
inline constexpr JavaMethod getAppVersionVoid{MY_HELPERS, "getAppVersionVoid", "()V"};
// Asked through statusBarHeight, which keeps the answer for later rectangles.
inline constexpr JavaMethod getStatusbarHeight{MY_HELPERS, "getStatusbarHeight", "()I"};
inline constexpr JavaMethod setStatusbarVisible{MY_HELPERS, "setStatusbarVisible", "(Z)V"};

// ---- Social posting, backup agent ----
inline constexpr JavaMethod postSNS{SNS, "postSNS", "(ILjava/lang/String;Ljava/lang/String;)V"};
inline constexpr JavaMethod postMail{SNS, "postMail",
                                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
// Sent through backupDataChanged, which limits how often it goes out.
inline constexpr JavaMethod dataChanged{BACKUP_AGENT, "dataChanged", "()V"};

// ---- Adverts ----
inline constexpr JavaMethod createAd{AD_SERVICE, "createAd", "(Ljava/lang/String;IIII)I"};
// Takes one int more than createAd, five against four, so the argument lists are not
// interchangeable.
inline constexpr JavaMethod createMyCorpAd{AD_SERVICE, "createMyCorpAd", "(Ljava/lang/String;IIIII)I"};
inline constexpr JavaMethod moveAd{AD_SERVICE, "moveAd", "(IIIII)V"};
inline constexpr JavaMethod showAd{AD_SERVICE, "showAd", "(IZ)V"};
inline constexpr JavaMethod removeAd{AD_SERVICE, "removeAd", "(I)V"};
inline constexpr JavaMethod startWall{AD_SERVICE, "startWall", "()I"};
inline constexpr JavaMethod showWall{AD_SERVICE, "showWall", "(I)V"};
inline constexpr JavaMethod showInterstitial{AD_SERVICE, "showInterstitial", "(Z)V"};
inline constexpr JavaMethod setBannerAdUse{AD_SERVICE, "setBannerAdUse", "(Z)V"};
// Takes no arguments and returns an int; the five ints go to showRectangleAd instead.
inline constexpr JavaMethod createRectangleAd{AD_SERVICE, "createRectangleAd", "()I"};
inline constexpr JavaMethod showRectangleAd{AD_SERVICE, "showRectangleAd", "(IIIII)V"};
// Six ints follow the string here and four in createIconAdWall; both return an int.
inline constexpr JavaMethod createIconAdAdd{AD_SERVICE, "createIconAdAdd", "(Ljava/lang/String;IIIIII)I"};
inline constexpr JavaMethod createIconAdWall{AD_SERVICE, "createIconAdWall", "(Ljava/lang/String;IIII)I"};

// ---- Analytics ----
inline constexpr JavaMethod addEventPlayGame{ANALYZE, "addEventPlayGame", "(III)V"};
// The Java method is called "save"; only the native constant has the longer name.
inline constexpr JavaMethod analyzeSave{ANALYZE, "save", "()V"};
inline constexpr JavaMethod activeEventIf0{ANALYZE, "activeEventIf0", "()V"};
inline constexpr JavaMethod addEventViewChange{ANALYZE, "addEventViewChange", "(Ljava/lang/String;)V"};
inline constexpr JavaMethod addEventButton{ANALYZE, "addEventButton",
                                           "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr JavaMethod addEventAppForeground{ANALYZE, "addEventAppForeground", "()V"};
inline constexpr JavaMethod sendEvent{GOOGLE_ANALYTICS, "sendEvent",
                                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr JavaMethod sendScreenName{GOOGLE_ANALYTICS, "sendScreenName", "(Ljava/lang/String;)V"};

/// The methods the game reaches at run time: a Java side must provide every one.
const std::vector<JavaMethod>& calledByTheGame();
/// Those plus the ones only unused native wrappers reach (a Java side may leave these out).
const std::vector<JavaMethod>& all();

}  // namespace JavaMethods
