// Screen views and campaign events for Google Analytics.
package jp.co.tarvello.util;

public final class GoogleAnalyticsServiceHelpers {
    private GoogleAnalyticsServiceHelpers() {}

    public static void sendEvent(String category, String action, String label) {
        StandIn.record("sendEvent", category, action, label);
    }
    public static void sendScreenName(String name) { StandIn.record("sendScreenName", name); }
}
