// The app's own analytics.
package jp.co.tarvello.util;

public final class AnalyzeServiceHelpers {
    private AnalyzeServiceHelpers() {}

    public static void addEventPlayGame(int gameId, int stage, int extra) {
        StandIn.record("addEventPlayGame", gameId, stage, extra);
    }
    public static void save() { StandIn.record("save"); }
    public static void activeEventIf0() { StandIn.record("activeEventIf0"); }
    public static void addEventViewChange(String view) { StandIn.record("addEventViewChange", view); }
    public static void addEventButton(String view, String button) { StandIn.record("addEventButton", view, button); }
    public static void addEventAppForeground() { StandIn.record("addEventAppForeground"); }
}
