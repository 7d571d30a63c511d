// Native adverts laid over the game view; every handle is an int that is never 0.
package jp.co.tarvello.util;

public final class AdServiceHelpers {
    private AdServiceHelpers() {}

    public static int createAd(String unit, int x, int y, int w, int h) {
        StandIn.record("createAd", unit, x, y, w, h);
        return StandIn.newHandle();
    }
    public static int createMyCorpAd(String unit, int x, int y, int w, int h, int designWidth) {
        StandIn.record("createMyCorpAd", unit, x, y, w, h, designWidth);
        return StandIn.newHandle();
    }
    public static void moveAd(int handle, int x, int y, int w, int h) { StandIn.record("moveAd", handle, x, y, w, h); }
    public static void showAd(int handle, boolean visible) { StandIn.record("showAd", handle, visible); }
    public static void removeAd(int handle) { StandIn.record("removeAd", handle); }
    public static int startWall() { StandIn.record("startWall"); return StandIn.newHandle(); }
    public static void showWall(int handle) { StandIn.record("showWall", handle); }
    public static void showInterstitial(boolean flag) { StandIn.record("showInterstitial", flag); }
    public static void setBannerAdUse(boolean use) { StandIn.record("setBannerAdUse", use); }
    public static int createRectangleAd() { StandIn.record("createRectangleAd"); return StandIn.newHandle(); }
    public static void showRectangleAd(int handle, int x, int y, int w, int h) {
        StandIn.record("showRectangleAd", handle, x, y, w, h);
    }
    public static int createIconAdAdd(String unit, int x, int y, int w, int h, int count, int flag) {
        StandIn.record("createIconAdAdd", unit, x, y, w, h, count, flag);
        return StandIn.newHandle();
    }
    public static int createIconAdWall(String unit, int x, int y, int w, int h) {
        StandIn.record("createIconAdWall", unit, x, y, w, h);
        return StandIn.newHandle();
    }

    /** The advert side asks the game to stop its music. */
    public static native void stopBGM();
}
