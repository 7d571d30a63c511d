// What the stand-in Java side keeps between calls: a record of every static call the native
// side made, and the preference store that the preference methods share.
package jp.co.tarvello.util;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public final class StandIn {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Object> preferences = new HashMap<>();
    private static int nextHandle = 1;

    private StandIn() {}

    /** Notes one call as "name(arg, arg)"; strings in quotes, null as null. */
    public static synchronized void record(String name, Object... args) {
        StringBuilder line = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(", ");
            Object a = args[i];
            line.append(a instanceof String ? "\"" + a + "\"" : String.valueOf(a));
        }
        calls.add(line.append(')').toString());
    }

    /** Every call noted so far, oldest first. */
    public static synchronized String[] calls() {
        return calls.toArray(new String[0]);
    }

    public static synchronized void clear() {
        calls.clear();
    }

    /** A new advert or web-view handle: never 0, which means none. */
    public static synchronized int newHandle() {
        return nextHandle++;
    }

    static synchronized void putPreference(String key, Object value) {
        preferences.put(key, value);
    }

    static synchronized boolean hasPreference(String key) {
        return preferences.containsKey(key);
    }

    /** The preferences whose keys start with one of the comma-separated prefixes, as JSON. */
    static synchronized String preferencesAsJson(String prefixes) {
        String[] wanted = prefixes == null ? new String[0] : prefixes.split(",");
        StringBuilder json = new StringBuilder("{");
        for (Map.Entry<String, Object> e : new java.util.TreeMap<>(preferences).entrySet()) {
            boolean match = false;
            for (String p : wanted) match |= !p.isEmpty() && e.getKey().startsWith(p);
            if (!match) continue;
            if (json.length() > 1) json.append(',');
            json.append(quote(e.getKey())).append(':');
            Object v = e.getValue();
            json.append(v instanceof String ? quote((String) v) : String.valueOf(v));
        }
        return json.append('}').toString();
    }

    private static String quote(String s) {
        StringBuilder out = new StringBuilder("\"");
        for (char c : s.toCharArray()) {
            if (c == '"' || c == '\\') out.append('\\').append(c);
            else if (c < 0x20) out.append(String.format("\\u%04x", (int) c));
            else out.append(c);
        }
        return out.append('"').toString();
    }
}
