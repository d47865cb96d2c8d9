package com.drevmark.engine;

import android.app.Activity;

/** What the game's native code reads over the bridge: the activity that starts choosers and pages. */
public final class Player {
    /** Set by the activity when it is created; the bridge's `currentActivity`. */
    public static Activity currentActivity;

    private Player() {}
}
