package com.drevmark.engine;

import android.app.Activity;

// The engine's player class as the phone has it: the activity the game runs in.
public class Player {
    public static Activity currentActivity = new Activity();
}
