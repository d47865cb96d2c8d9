package android.app;

import android.content.Intent;
import java.util.ArrayList;
import java.util.List;

// A desktop stand-in for the activity: what it is asked to start is kept for the test to read back.
public class Activity {
    public static final List<Intent> started = new ArrayList<>();

    public void startActivity(Intent intent) {
        started.add(intent);
    }

    // The last chooser started, as "TITLE | ACTION TYPE EXTRAS" of the intent it offers; null when none was.
    public static String lastShared() {
        if (started.isEmpty()) return null;
        Intent chooser = started.get(started.size() - 1);
        Object offered = chooser.getExtra(Intent.EXTRA_INTENT);
        return chooser.getStringExtra(Intent.EXTRA_TITLE) + " | " + offered;
    }

    public static String startedCount() {
        return Integer.toString(started.size());
    }

    public static void reset() {
        started.clear();
    }
}
