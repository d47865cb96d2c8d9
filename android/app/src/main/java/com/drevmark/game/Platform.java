package com.drevmark.game;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.ClipData;
import android.content.ClipboardManager;
import android.content.Context;
import android.content.Intent;
import android.net.Uri;

import com.drevmark.engine.Player;

/**
 * The phone's side of the game's platform services, called from native code: the share chooser, opening
 * addresses and the clipboard. Each runs on the activity's UI thread, as Android requires.
 */
public final class Platform {
    private Platform() {}

    /**
     * The same rule as the desktop's (engine/core/Platform.cpp): http, https and the store's market scheme,
     * something after the colon, and no control characters anywhere.
     */
    public static boolean isOpenableUrl(String url) {
        if (url == null) return false;
        int colon = url.indexOf(':');
        if (colon <= 0 || colon + 1 >= url.length()) return false;
        String scheme = url.substring(0, colon).toLowerCase(java.util.Locale.ROOT);
        if (!scheme.equals("http") && !scheme.equals("https") && !scheme.equals("market")) return false;
        for (int i = 0; i < url.length(); ++i) {
            char c = url.charAt(i);
            if (c < 0x20 || c == 0x7f) return false;
        }
        return true;
    }

    /** Opens an allowed address in the app that handles it; false when refused or nothing handles it. */
    public static boolean openUrl(final String url) {
        final Activity activity = Player.currentActivity;
        if (activity == null || !isOpenableUrl(url)) return false;
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                try {
                    activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
                } catch (ActivityNotFoundException e) {
                    // No browser or store on the phone: nothing opens, as on a desktop without xdg-open.
                }
            }
        });
        return true;
    }

    /** The share chooser with the game's challenge text, as plain text with a subject. */
    public static boolean share(final String title, final String subject, final String text) {
        final Activity activity = Player.currentActivity;
        if (activity == null) return false;
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                Intent send = new Intent();
                send.setAction(Intent.ACTION_SEND);
                send.setType("text/plain");
                send.putExtra(Intent.EXTRA_SUBJECT, subject);
                send.putExtra(Intent.EXTRA_TEXT, text);
                activity.startActivity(Intent.createChooser(send, title));
            }
        });
        return true;
    }

    public static void setClipboardText(final String text) {
        final Activity activity = Player.currentActivity;
        if (activity == null) return;
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                ClipboardManager clipboard = (ClipboardManager) activity.getSystemService(Context.CLIPBOARD_SERVICE);
                if (clipboard != null) clipboard.setPrimaryClip(ClipData.newPlainText("Drevmark", text));
            }
        });
    }

    /** The clipboard's text; empty when it holds none. */
    public static String getClipboardText() {
        Activity activity = Player.currentActivity;
        if (activity == null) return "";
        ClipboardManager clipboard = (ClipboardManager) activity.getSystemService(Context.CLIPBOARD_SERVICE);
        if (clipboard == null || !clipboard.hasPrimaryClip()) return "";
        ClipData clip = clipboard.getPrimaryClip();
        if (clip == null || clip.getItemCount() == 0) return "";
        CharSequence text = clip.getItemAt(0).coerceToText(activity);
        return text == null ? "" : text.toString();
    }
}
