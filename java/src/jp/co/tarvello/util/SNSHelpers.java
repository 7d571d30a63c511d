// Social posting and mail.
package jp.co.tarvello.util;

public final class SNSHelpers {
    private SNSHelpers() {}

    /** kind 1 Twitter, 2 Facebook, 3 LINE; link may be null. */
    public static void postSNS(int kind, String text, String link) { StandIn.record("postSNS", kind, text, link); }
    public static void postMail(String subject, String body, String link) {
        StandIn.record("postMail", subject, body, link);
    }
}
