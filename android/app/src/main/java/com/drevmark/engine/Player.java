package com.drevmark.engine;

import android.app.Activity;

/**
 * What the game's native code reads over the bridge: the activity that starts choosers and pages, and the
 * screen's safe insets.
 */
public final class Player {
    /** Set by the activity when it is created; the bridge's `currentActivity`. */
    public static Activity currentActivity;

    /**
     * Pixels at the left, top, right and bottom edges that a display cut-out or the system's bars take, as
     * "L,T,R,B"; the activity keeps it current and the game lays its interface out inside the rest.
     */
    public static volatile String safeInsets = "0,0,0,0";

    private Player() {}
}
