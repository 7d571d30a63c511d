// Calls every native method of the Java side by its Java name, as the platform would, and lists
// what went wrong: an export the native library lacks, or a synchronous answer that is off.
package contract;

import java.util.ArrayList;
import java.util.List;

import jp.co.tarvello.util.AdServiceHelpers;
import jp.co.tarvello.util.OSServiceHelpers;

public final class ExportCheck {
    private ExportCheck() {}

    interface Call {
        void run();
    }

    private static void attempt(List<String> problems, String name, Call call) {
        try {
            call.run();
        } catch (UnsatisfiedLinkError e) {
            problems.add("missing export " + name + ": " + e.getMessage());
        } catch (RuntimeException e) {
            problems.add(name + " threw " + e);
        }
    }

    private static void expect(List<String> problems, String what, boolean ok) {
        if (!ok) problems.add(what);
    }

    /** Loads the native library for the classes of this class loader, as the app's start does. */
    public static void load(String path) {
        System.load(path);
    }

    /** One line per problem; empty when every export is there and answers as it should. */
    public static String problems() {
        List<String> p = new ArrayList<>();
        attempt(p, "AdServiceHelpers.stopBGM", AdServiceHelpers::stopBGM);
        attempt(p, "OSServiceHelpers.showReviewCallback", () -> OSServiceHelpers.showReviewCallback(true));
        attempt(p, "OSServiceHelpers.showAlertCallback", () -> OSServiceHelpers.showAlertCallback(false));
        attempt(p, "OSServiceHelpers.imagePickerCallback",
                () -> OSServiceHelpers.imagePickerCallback(true, "/tmp/picked.png"));
        attempt(p, "OSServiceHelpers.afterBackup", () -> OSServiceHelpers.afterBackup(true));
        attempt(p, "OSServiceHelpers.afterRestore", () -> OSServiceHelpers.afterRestore(false, null));
        attempt(p, "OSServiceHelpers.stringCallback", () -> OSServiceHelpers.stringCallback(true, "{\"k\":\"\uD83C\uDCA1\"}"));
        attempt(p, "OSServiceHelpers.afterSignIn", () -> OSServiceHelpers.afterSignIn(true, "player@example.com"));
        attempt(p, "OSServiceHelpers.webViewLoadEndNative", () -> OSServiceHelpers.webViewLoadEndNative(1, true));
        attempt(p, "OSServiceHelpers.onBackKeyDown",
                () -> expect(p, "onBackKeyDown must take the key", OSServiceHelpers.onBackKeyDown()));
        attempt(p, "OSServiceHelpers.sendActiveController", OSServiceHelpers::sendActiveController);
        attempt(p, "OSServiceHelpers.sendDeactiveController", OSServiceHelpers::sendDeactiveController);
        attempt(p, "OSServiceHelpers.afterInterstitialPresent", OSServiceHelpers::afterInterstitialPresent);
        attempt(p, "OSServiceHelpers.afterInterstitialDismiss", OSServiceHelpers::afterInterstitialDismiss);
        attempt(p, "OSServiceHelpers.openedURL", () -> OSServiceHelpers.openedURL("solitaire://start?g=5&d=12"));
        attempt(p, "OSServiceHelpers.setUrlPlayStart", () -> OSServiceHelpers.setUrlPlayStart(true));
        attempt(p, "OSServiceHelpers.shouldOverrideUrlLoadingNative",
                () -> expect(p, "with no filter a web view loads the link itself",
                             !OSServiceHelpers.shouldOverrideUrlLoadingNative(1, "https://example.com/")));
        attempt(p, "OSServiceHelpers.isExistScene",
                () -> expect(p, "no scene runs before the app starts one", !OSServiceHelpers.isExistScene()));
        attempt(p, "OSServiceHelpers.getAppliIdNative",
                () -> expect(p, "the application id must be 49", "49".equals(OSServiceHelpers.getAppliIdNative())));
        return String.join("\n", p);
    }
}
