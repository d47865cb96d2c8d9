package android.content;

import java.io.Serializable;
import java.util.LinkedHashMap;
import java.util.Map;

// A desktop stand-in with the phone's signatures for what the game calls when it shares. Its overloads of
// putExtra are there for the bridge to choose among, as it must on the phone.
public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
    public static final String EXTRA_INTENT = "android.intent.extra.INTENT";
    public static final String EXTRA_TITLE = "android.intent.extra.TITLE";

    // Which putExtra the last call reached.
    public static String lastPutExtra;

    private String action;
    private String type;
    private final Map<String, Object> extras = new LinkedHashMap<>();

    public Intent() {}

    public Intent(String action) {
        this.action = action;
    }

    public Intent setAction(String action) {
        this.action = action;
        return this;
    }

    public Intent setType(String type) {
        this.type = type;
        return this;
    }

    public Intent putExtra(String name, String value) {
        lastPutExtra = "String";
        extras.put(name, value);
        return this;
    }

    public Intent putExtra(String name, CharSequence value) {
        lastPutExtra = "CharSequence";
        extras.put(name, value);
        return this;
    }

    public Intent putExtra(String name, Serializable value) {
        lastPutExtra = "Serializable";
        extras.put(name, value);
        return this;
    }

    public Intent putExtra(String name, int value) {
        lastPutExtra = "int";
        extras.put(name, value);
        return this;
    }

    public Intent putExtra(String name, boolean value) {
        lastPutExtra = "boolean";
        extras.put(name, value);
        return this;
    }

    public String getAction() {
        return action;
    }

    public String getType() {
        return type;
    }

    public String getStringExtra(String name) {
        Object value = extras.get(name);
        return value == null ? null : value.toString();
    }

    public Object getExtra(String name) {
        return extras.get(name);
    }

    public static Intent createChooser(Intent target, CharSequence title) {
        Intent chooser = new Intent(ACTION_CHOOSER);
        chooser.extras.put(EXTRA_INTENT, target);
        chooser.extras.put(EXTRA_TITLE, title);
        return chooser;
    }

    @Override
    public String toString() {
        StringBuilder out = new StringBuilder();
        out.append(action).append(' ').append(type);
        for (Map.Entry<String, Object> e : extras.entrySet())
            out.append(' ').append(e.getKey()).append('=').append(e.getValue());
        return out.toString();
    }
}
