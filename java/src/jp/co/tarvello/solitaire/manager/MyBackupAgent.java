// The cloud backup agent: told when stored data changed.
package jp.co.tarvello.solitaire.manager;

import jp.co.tarvello.util.StandIn;

public final class MyBackupAgent {
    private MyBackupAgent() {}

    public static void dataChanged() { StandIn.record("dataChanged"); }
}
