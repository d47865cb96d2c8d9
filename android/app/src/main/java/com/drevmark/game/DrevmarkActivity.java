package com.drevmark.game;

import android.os.Bundle;

import com.drevmark.engine.Player;

import org.libsdl.app.SDLActivity;

/** The game's only activity: SDL's, loading libSDL2.so and the game's libmain.so. */
public class DrevmarkActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        Player.currentActivity = this;
    }

    @Override
    protected void onDestroy() {
        if (Player.currentActivity == this) Player.currentActivity = null;
        super.onDestroy();
    }
}
