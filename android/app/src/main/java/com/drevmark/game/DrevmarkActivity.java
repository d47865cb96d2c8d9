package com.drevmark.game;

import android.os.Build;
import android.os.Bundle;
import android.view.DisplayCutout;
import android.view.WindowInsets;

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
        // The safe area: what the cut-out and the system's bars leave, read by the game each frame.
        getWindow().getDecorView().setOnApplyWindowInsetsListener((view, insets) -> {
            Player.safeInsets = safeInsets(insets);
            return view.onApplyWindowInsets(insets);
        });
    }

    @SuppressWarnings("deprecation")  // the per-side getters are what API 24 has
    private static String safeInsets(WindowInsets insets) {
        int left = insets.getSystemWindowInsetLeft(), top = insets.getSystemWindowInsetTop();
        int right = insets.getSystemWindowInsetRight(), bottom = insets.getSystemWindowInsetBottom();
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.P) {
            DisplayCutout cutout = insets.getDisplayCutout();
            if (cutout != null) {
                left = Math.max(left, cutout.getSafeInsetLeft());
                top = Math.max(top, cutout.getSafeInsetTop());
                right = Math.max(right, cutout.getSafeInsetRight());
                bottom = Math.max(bottom, cutout.getSafeInsetBottom());
            }
        }
        return left + "," + top + "," + right + "," + bottom;
    }

    @Override
    protected void onDestroy() {
        if (Player.currentActivity == this) Player.currentActivity = null;
        super.onDestroy();
    }
}
