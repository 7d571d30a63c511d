// OS services the native side calls (links, the game service, web views, backup, notifications,
// the picker, the log), and the native methods through which the Java side answers and reports.
package jp.co.tarvello.util;

public final class OSServiceHelpers {
    private OSServiceHelpers() {}

    public static boolean openURL(String url) { StandIn.record("openURL", url); return true; }
    public static void signInGoogle() { StandIn.record("signInGoogle"); }
    public static void signOutGoogle() { StandIn.record("signOutGoogle"); }
    public static void startLeaderBoardActivity(String first, String second) {
        StandIn.record("startLeaderBoardActivity", first, second);
    }
    public static void startLeaderBoardActivityAndRegisterScore(String first, String second) {
        StandIn.record("startLeaderBoardActivityAndRegisterScore", first, second);
    }
    public static void showGoogleLeaderBoard(String id) { StandIn.record("showGoogleLeaderBoard", id); }
    public static void showGoogleAchivement() { StandIn.record("showGoogleAchivement"); }
    public static void postToGoogleLeaderBoard(String id, int score) {
        StandIn.record("postToGoogleLeaderBoard", id, score);
    }
    public static void postToGoogleLeaderBoard(String id, long score) {
        StandIn.record("postToGoogleLeaderBoard", id, score);
    }
    public static void incrementAchievementItem(String id, int steps) {
        StandIn.record("incrementAchievementItem", id, steps);
    }
    public static void unlockAchievementItem(String id) { StandIn.record("unlockAchievementItem", id); }
    public static int createWebView(String url, int x, int y, int w, int h, boolean flag, boolean hasFilter) {
        StandIn.record("createWebView", url, x, y, w, h, flag, hasFilter);
        return StandIn.newHandle();
    }
    public static void setWebViewLoadEnd(int id) { StandIn.record("setWebViewLoadEnd", id); }
    public static void removeFromSuperview(int id) { StandIn.record("removeFromSuperview", id); }
    public static void setWebViewUserAgent(String agent) { StandIn.record("setWebViewUserAgent", agent); }
    public static void backupGoogle(String coverPath, String document) {
        StandIn.record("backupGoogle", coverPath, document.length());
    }
    public static void restoreGoogle() { StandIn.record("restoreGoogle"); }
    /** Answers at once through stringCallback with the matching preferences as JSON. */
    public static void myUserDefault2json(String prefixes) {
        StandIn.record("myUserDefault2json", prefixes);
        stringCallback(true, StandIn.preferencesAsJson(prefixes));
    }
    public static void sendLocalNotification(float seconds, int id, String text) {
        StandIn.record("sendLocalNotification", seconds, id, text);
    }
    public static void cancelAllLocalNotification(int first, int last) {
        StandIn.record("cancelAllLocalNotification", first, last);
    }
    public static void imagePicker(int width, int height) { StandIn.record("imagePicker", width, height); }
    public static void uploadRankingImageFile(String userId, String path) {
        StandIn.record("uploadRankingImageFile", userId.isEmpty() ? "" : "(id)", path);
    }
    public static int getAndroidOSVersion() { StandIn.record("getAndroidOSVersion"); return 21; }
    public static void onStartedApp() { StandIn.record("onStartedApp"); }
    public static void log(String text) { StandIn.record("log", text); }
    public static boolean isExistKeyMyUserDefault(String key) {
        StandIn.record("isExistKeyMyUserDefault", key);
        return StandIn.hasPreference(key);
    }

    // ---- Answers to earlier requests ----
    public static native void showReviewCallback(boolean ok);
    public static native void showAlertCallback(boolean ok);
    public static native void imagePickerCallback(boolean ok, String path);
    public static native void afterBackup(boolean ok);
    public static native void afterRestore(boolean ok, String data);
    public static native void stringCallback(boolean ok, String text);
    public static native void afterSignIn(boolean ok, String email);
    public static native void webViewLoadEndNative(int viewId, boolean ok);

    // ---- Events ----
    public static native boolean onBackKeyDown();
    public static native void sendActiveController();
    public static native void sendDeactiveController();
    public static native void afterInterstitialPresent();
    public static native void afterInterstitialDismiss();
    public static native void openedURL(String url);
    public static native void setUrlPlayStart(boolean flag);

    // ---- Questions answered at once ----
    public static native boolean shouldOverrideUrlLoadingNative(int viewId, String url);
    public static native boolean isExistScene();
    public static native String getAppliIdNative();
}
