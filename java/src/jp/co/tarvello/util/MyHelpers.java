// App services the native side calls: alerts and review dialogs, support mail, direct preference
// writes, the app version and the status bar.
package jp.co.tarvello.util;

public final class MyHelpers {
    /** The version the stand-in reports. */
    public static final String VERSION = "1.0.0";

    private MyHelpers() {}

    public static void showAlert(String title, String message, String yes, String no) {
        StandIn.record("showAlert", title, message, yes, no);
    }
    public static void showReviewAlert(String url) { StandIn.record("showReviewAlert", url); }
    public static void showSupportReviewAlert(String url) { StandIn.record("showSupportReviewAlert", url); }
    public static void openSupportMail() { StandIn.record("openSupportMail"); }
    public static void savePreference(String key, String value) {
        StandIn.record("savePreference", key, "(text)");
        StandIn.putPreference(key, value);
    }
    public static void savePreference(String key, boolean value) {
        StandIn.record("savePreference", key, value);
        StandIn.putPreference(key, value);
    }
    /** Answers inside the call, as the platform may. */
    public static void getAppVersionVoid() {
        StandIn.record("getAppVersionVoid");
        OSServiceHelpers.stringCallback(true, VERSION);
    }
    public static int getStatusbarHeight() { StandIn.record("getStatusbarHeight"); return 0; }
    public static void setStatusbarVisible(boolean visible) { StandIn.record("setStatusbarVisible", visible); }
}
